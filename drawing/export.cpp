// export.cpp - writing the page's figure safely: the checks before a run, the temporary file
// beside the target, and the export module (plexida-export.so) that draws it with cairo.
#include "drawing/export.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "drawing/export_module.h"
#include "drawing/figure.h"
#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "drawing/text.h"
#include "platform/module_loader.h"

namespace {

// The targets and scale set by setRunExports and written by writeRunExports at the end of a run.
std::vector<std::string> runExportPaths;
int runExportScale = 1;
std::string runExportError;

// Takes the text from the last dot in lower case, or "" when the last path component has no dot:
// "out/Fig.SVG" gives ".svg" and "a.d/fig" gives "".
std::string lowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// "fig.png" gives ".", "/fig.png" gives "/" and "out/fig.png" gives "out".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A new temporary file beside `path`; -1 with errno set when none can be made.
int makeTempBeside(const std::string& path, std::string& tempPath) {
    // mkstemp replaces the six X's, so the temporary name shares the target's folder and the later
    // rename stays within one file system.
    tempPath = path + ".tmp-XXXXXX";
    std::vector<char> name(tempPath.begin(), tempPath.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return fd;
    tempPath.assign(name.data());
    // The finished file gets the permissions any new file gets, not mkstemp's private ones.
    const mode_t mask = umask(0);
    // umask can only be read by setting it, so it is set to 0 and restored at once.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return fd;
}

}  // namespace

bool exportFormatOf(const std::string& path, ExportFormat& format) {
    const std::string ext = lowerExtension(path);
    if (ext == ".svg") format = ExportFormat::Svg;
    else if (ext == ".pdf") format = ExportFormat::Pdf;
    else if (ext == ".png") format = ExportFormat::Png;
    else return false;
    return true;
}

// Checks a path before a run: a known extension, a loaded module, not a folder, and a folder where
// a temporary file can really be created. The probe file is removed again.
bool checkExportPath(const std::string& path, std::string& error) {
    ExportFormat format;
    if (!exportFormatOf(path, format)) {
        error = "cannot export to '" + path + "': the name must end in .svg, .pdf or .png";
        return false;
    }
    if (!exportAvailable()) {
        error = "cannot export to '" + path + "': " + exportUnavailableReason();
        return false;
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "cannot export to '" + path + "': it is a folder";
        return false;
    }
    std::string temp;
    int fd = makeTempBeside(path, temp);
    if (fd < 0) {
        error = "cannot export to '" + path + "': " + std::strerror(errno) + " (folder " +
                folderOf(path) + ")";
        return false;
    }
    close(fd);
    unlink(temp.c_str());
    return true;
}

void setRunExports(const std::vector<std::string>& paths, int scale) {
    runExportPaths = paths;
    // Recording of the figure is switched on only when there is something to export.
    runExportScale = std::clamp(scale, 1, kMaxExportScale);
    figureSetEnabled(!paths.empty());
}

std::string exportLastError() { return runExportError; }

// Writes the figure to every target, even after one fails, and joins the messages with newlines.
// It returns true when there are no targets or when all targets succeed.
bool writeRunExports() {
    std::string& error = runExportError;
    error.clear();
    if (runExportPaths.empty()) return true;
    FigureView figure = currentFigure();
    int w = figureWidth(), h = figureHeight();
    if (w <= 0 || h <= 0) {  // no page was ever opened: an empty page
        w = settings.viewWidth();
        h = settings.viewHeight();
        figure.clear();
    }
    bool ok = true;
    for (const std::string& path : runExportPaths) {
        std::string message;
        if (!writeFigure(figure, w, h, path, runExportScale, message)) {
            if (!error.empty()) error += '\n';
            error += message;
            ok = false;
        }
    }
    return ok;
}

// ---- The export module ---------------------------------------------------------------------

namespace {

#ifndef __EMSCRIPTEN__  // a web page has no files to export to
constexpr const char* kModuleName = "plexida-export.so";
constexpr const char* kNeedsCairo = "exporting needs cairo (Debian package libcairo2) and "
                                    "plexida's export module plexida-export.so";
const ExportHost kHost = {builtinFont, glyphWidth, fontLineHeight, pixelIndex};
#endif

struct LoadedModule {
    const ExportModule* module = nullptr;
    std::string failure;
};

// Loaded on first use; the outcome is kept.
const LoadedModule& exportModule() {
    // A function-local static, so the module is looked up once and later calls return the same
    // outcome, failure included.
    static const LoadedModule loaded = [] {
        LoadedModule result;
#ifdef __EMSCRIPTEN__
        result.failure = "a web page has no files to export to";
        return result;
#else
        std::string why;
        void* handle = openPlexidaModule(kModuleName, "PLEXIDA_EXPORT_MODULE", why);
        if (handle == nullptr) {
            result.failure = std::string(kNeedsCairo) + (why.empty() ? ", which was not found" : ": " + why);
            return result;
        }
        auto entry = reinterpret_cast<ExportModuleEntry>(dlsym(handle, kExportModuleEntry));
        // A missing entry symbol, or an entry that refuses this version or these struct sizes, is
        // reported as a module of another version, and the library is closed.
        result.module = entry ? entry(kExportModuleVersion, sizeof(ExportModule), sizeof(ExportHost), &kHost)
                              : nullptr;
        if (result.module == nullptr) {
            result.failure = std::string(kNeedsCairo) + ": the module found belongs to another version of plexida";
            dlclose(handle);
        }
        return result;
#endif
    }();
    return loaded;
}

}  // namespace

bool exportAvailable() { return exportModule().module != nullptr; }

std::string exportUnavailableReason() { return exportModule().failure; }

// Writes into a temporary file beside `path` and renames it over the target only when the module,
// the flush and the close all succeed, so the target is replaced only by a finished file.
bool writeFigure(const FigureView& figure, int width, int height, const std::string& path,
                 int scale, std::string& error) {
    ExportFormat format;
    if (!exportFormatOf(path, format)) {
        error = "cannot export to '" + path + "': the name must end in .svg, .pdf or .png";
        return false;
    }
    // Sizes below 1 are raised to 1, and the scale is kept within 1 .. kMaxExportScale.
    width = std::max(width, 1);
    height = std::max(height, 1);
    scale = std::clamp(scale, 1, kMaxExportScale);
    std::string temp;
    int fd = makeTempBeside(path, temp);
    FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        error = "cannot export to '" + path + "': " + std::strerror(errno);
        if (fd >= 0) close(fd);
        if (fd >= 0) unlink(temp.c_str());
        return false;
    }
    const ExportModule* module = exportModule().module;
    std::string why;
    bool ok = module != nullptr && module->write(figure, width, height, format, scale, file, why);
    if (module == nullptr) why = exportModule().failure;
    // errno is kept right after the write, so later calls cannot change it; the first failure's
    // errno is the one reported.
    int saved = errno;
    if (std::fflush(file) != 0 && ok) ok = false, saved = errno;
    if (std::fclose(file) != 0 && ok) ok = false, saved = errno;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false, saved = errno;
    if (!ok) {
        unlink(temp.c_str());
        // The module's own message comes before the system error text.
        error = "cannot export to '" + path + "': " + (why.empty() ? std::strerror(saved) : why);
        return false;
    }
    return true;
}

