// module_loader.cpp - the search for plexida's modules (see module_loader.h).
#include "platform/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef PLX_INSTALL_LIBDIR
#define PLX_INSTALL_LIBDIR "lib"
#endif
#ifndef PLX_INSTALL_FULL_LIBDIR
#define PLX_INSTALL_FULL_LIBDIR "/usr/local/lib"
#endif

namespace {

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The places to look, in order. A name without '/' is the loader's own search.
std::vector<std::string> candidates(const std::string& name, const char* envVar) {
    if (const char* named = std::getenv(envVar); named != nullptr && *named) return {named};
    std::vector<std::string> dirs;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&openPlexidaModule), &info) != 0 && info.dli_fname &&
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
        paths.push_back(dir + "/" + name);
        paths.push_back(dir + "/plexida/" + name);
        paths.push_back(dir + "/../" PLX_INSTALL_LIBDIR "/plexida/" + name);
    }
    paths.push_back(name);
    paths.push_back(std::string(PLX_INSTALL_FULL_LIBDIR "/plexida/") + name);
    return paths;
}

// Opens one candidate. `found` tells whether the file was there at all.
void* open(const std::string& path, const std::string& name, bool& found, std::string& error) {
    bool bareName = path.find('/') == std::string::npos;
    found = !bareName && access(path.c_str(), F_OK) == 0;
    if (!bareName && !found) return nullptr;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr) {
        found = true;
        return module;
    }
    const char* why = dlerror();
    // By bare name, a message about the module itself means it is not on the loader's path;
    // any other (a library it needs) means it was found but cannot be loaded.
    if (bareName && (why == nullptr || std::strncmp(why, name.c_str(), name.size()) == 0))
        return nullptr;
    found = true;
    error = why ? why : "it cannot be loaded";
    return nullptr;
}

}  // namespace

void* openPlexidaModule(const char* fileName, const char* envVar, std::string& error) {
    error.clear();
    const std::string name = fileName;
    for (const std::string& path : candidates(name, envVar)) {
        bool found = false;
        void* module = open(path, name, found, error);
        if (module != nullptr || found) return module;
    }
    return nullptr;
}
