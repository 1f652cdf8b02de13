// window_loader.cpp - finds and loads the window module (plexida-sdl.so) the first time a
// window is wanted.
//
// Only the module links SDL2, so a run that never opens a window (--headless, --check,
// --version, no display) maps none of SDL2's display and sound libraries and starts quickly,
// and a machine without SDL2 still runs everything headless.
#include <dlfcn.h>

#include "platform/backend.h"
#include "platform/module_loader.h"

namespace {

constexpr const char* kModuleName = "plexida-sdl.so";
constexpr const char* kNeedsSdl = "a window needs SDL2 (Debian package libsdl2-2.0-0) and plexida's "
                                  "window module plexida-sdl.so";

const WindowHost kHost = {displayRequestQuit, displayQuitRequested, displayPresentIfDirty,
                          displayOptions, displaySetLastError, displayMarkDirty};

// The module's backend, or nullptr with the reason.
const Backend* openWindowModule(std::string& error) {
    std::string why;
    void* module = openPlexidaModule(kModuleName, "PLEXIDA_WINDOW_MODULE", why);
    if (module == nullptr) {
        error = std::string(kNeedsSdl) + (why.empty() ? ", which was not found" : ": " + why);
        return nullptr;
    }
    auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
    const Backend* backend =
        entry ? entry(kWindowModuleVersion, sizeof(Backend), sizeof(BackendOptions),
                      sizeof(WindowHost), &kHost)
              : nullptr;
    if (backend == nullptr) {
        error = std::string(kNeedsSdl) + ": the module found belongs to another version of plexida";
        dlclose(module);
    }
    return backend;
}

}  // namespace

const Backend* loadWindowBackend(std::string& error) {
    static bool tried = false;
    static const Backend* backend = nullptr;
    static std::string failure;
    if (!tried) {
        tried = true;
        backend = openWindowModule(failure);
    }
    error = failure;
    return backend;
}
