// window_module.cpp - the entry of the window module (plexida-sdl.so) and its way back into the
// program.
//
// The module is sdl_window.cpp plus this file. sdl_window.cpp calls display.cpp's hooks as
// ordinary functions; here they forward to the table the program hands over when it loads the
// module, so the module carries no copy of the display layer and its state.
#include "platform/backend.h"

namespace {

const WindowHost* host = nullptr;

}  // namespace

void displayRequestQuit() { host->requestQuit(); }
bool displayQuitRequested() { return host->quitRequested(); }
void displayPresentIfDirty() { host->presentIfDirty(); }
const BackendOptions& displayOptions() { return host->options(); }
void displaySetLastError(const std::string& error) { host->setLastError(error); }
void displayMarkDirty() { host->markDirty(); }

extern "C" __attribute__((visibility("default"))) const Backend* plexidaWindowModule(
    int version, size_t backendSize, size_t optionsSize, size_t hostSize, const WindowHost* table) {
    if (version != kWindowModuleVersion || backendSize != sizeof(Backend) ||
        optionsSize != sizeof(BackendOptions) || hostSize != sizeof(WindowHost) || table == nullptr)
        return nullptr;
    host = table;
    return &sdlBackend;
}
