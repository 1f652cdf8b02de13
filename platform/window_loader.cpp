// window_loader.cpp - finds and loads the window module (plexida-sdl.so) the first time a
// window is wanted.
//
// Only the module links SDL2, so a run that never opens a window (--headless, --check,
// --version, no display) maps none of SDL2's display and sound libraries and starts quickly,
// and a machine without SDL2 still runs everything headless.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend.h"

#ifndef PLX_INSTALL_LIBDIR
#define PLX_INSTALL_LIBDIR "lib"
#endif
#ifndef PLX_INSTALL_FULL_LIBDIR
#define PLX_INSTALL_FULL_LIBDIR "/usr/local/lib"
#endif

namespace {

constexpr const char* kModuleName = "plexida-sdl.so";
constexpr const char* kNeedsSdl = "a window needs SDL2 (Debian package libsdl2-2.0-0) and plexida's "
                                  "window module plexida-sdl.so";

const WindowHost kHost = {displayRequestQuit, displayQuitRequested, displayPresentIfDirty,
                          displayOptions, displaySetLastError, displayMarkDirty};

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The places to look, in order (see backend.h). A name without '/' is the loader's own search.
std::vector<std::string> candidates() {
    if (const char* named = std::getenv("PLEXIDA_WINDOW_MODULE"); named != nullptr && *named)
        return {named};
    std::vector<std::string> dirs;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&loadWindowBackend), &info) != 0 && info.dli_fname &&
        std::strchr(info.dli_fname, '/'))
        dirs.push_back(directoryOf(info.dli_fname));
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = '\0';
        std::string dir = directoryOf(exe);
        if (dirs.empty() || dirs.front() != dir) dirs.push_back(dir);
    }
    std::vector<std::string> paths;
    for (const std::string& dir : dirs) {
        paths.push_back(dir + "/" + kModuleName);
        paths.push_back(dir + "/plexida/" + kModuleName);
        paths.push_back(dir + "/../" PLX_INSTALL_LIBDIR "/plexida/" + kModuleName);
    }
    paths.push_back(kModuleName);
    paths.push_back(std::string(PLX_INSTALL_FULL_LIBDIR "/plexida/") + kModuleName);
    return paths;
}

// Opens one candidate: the module's backend, or nullptr. `found` tells whether the file was
// there at all (a module that is there but cannot be loaded ends the search with its reason).
const Backend* open(const std::string& path, bool& found, std::string& error) {
    bool bareName = path.find('/') == std::string::npos;
    found = !bareName && access(path.c_str(), F_OK) == 0;
    if (!bareName && !found) return nullptr;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        // By bare name, a message about the module itself means it is not on the loader's
        // path; any other (a library it needs) means it was found but cannot be loaded.
        if (bareName && (why == nullptr || std::strncmp(why, kModuleName, std::strlen(kModuleName)) == 0))
            return nullptr;
        found = true;
        error = std::string(kNeedsSdl) + ": " + (why ? why : "it cannot be loaded");
        return nullptr;
    }
    found = true;
    auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
    const Backend* backend =
        entry ? entry(kWindowModuleVersion, sizeof(Backend), sizeof(BackendOptions),
                      sizeof(WindowHost), &kHost)
              : nullptr;
    if (backend == nullptr) {
        error = std::string(kNeedsSdl) + ": " + path + " belongs to another version of plexida";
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
        for (const std::string& path : candidates()) {
            bool found = false;
            backend = open(path, found, failure);
            if (backend != nullptr || found) break;
        }
        if (backend == nullptr && failure.empty()) failure = std::string(kNeedsSdl) + ", which was not found";
    }
    error = failure;
    return backend;
}
