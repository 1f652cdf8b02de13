// entry.cpp - the web player's side of the page: run a lesson's text, report, hand over input
// and pixels. Built with emscripten only (tools/build-web.sh); web/shell.html is the page.
//
// A lesson runs exactly as `plexida LESSON.plx` would: its text is written to a file in the
// module's in-memory file system and handed to the same loader, run driver and error report as
// on the desktop, so the report is the text of plxerror.txt. While it runs, its waits give the
// thread back to the page (see platform/browser.cpp); plxWebRun therefore returns to
// JavaScript as a promise (Asyncify) and the page starts one run at a time.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/browser.h"
#include "platform/display.h"
#include "runtime/interpreter.h"
#include "runtime/run_driver.h"

namespace {

constexpr const char* kLessonDir = "/lessons/";
constexpr size_t kMaxNameBytes = 100;

std::string report;   // the error report of the last run, "" when it compiled and ran cleanly
bool running = false;

// A file name for the lesson from the name the page gives (the chosen file's name): its last
// path part, printable ASCII without separators, ".plx" when it has no extension.
std::string lessonFileName(const std::string& given) {
    std::string base = given.substr(given.find_last_of("/\\") + 1);
    std::string name;
    for (char c : base) {
        auto b = static_cast<unsigned char>(c);
        if (name.size() >= kMaxNameBytes) break;
        name += b > 32 && b < 127 && c != ':' ? c : '_';
    }
    if (name.empty() || name == "." || name == "..") name = "lesson.plx";
    if (name.find('.') == std::string::npos) name += ".plx";
    return name;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    if (in) all << in.rdbuf();
    return all.str();
}

// Puts the screen as the lesson left it back (the closing logo covered it).
void showFinalPicture() {
    const std::vector<uint8_t>& saved = displaySnapshotImage();
    uint8_t* screen = displayScreen();
    int width = 0, height = 0, bits = 0;
    displayInfo(width, height, bits);
    if (!screen || saved.size() != size_t(4 + width * height * 2)) return;
    std::memcpy(screen, saved.data(), saved.size());
    displayMarkDirty();
    displayPresent();
}

}  // namespace

extern "C" {

// Runs a lesson: `text` of `length` bytes, `name` the file name it came from. Returns the
// result of the desktop program's loader: 0 when it ran to its end (or was left with Exit, or
// stopped by the page), -1 / -2 for compilation errors, else the packed run-time error.
// Only one run at a time: a call while a lesson runs returns 1 at once.
EMSCRIPTEN_KEEPALIVE int plxWebRun(const char* text, int length, const char* name, double speed) {
    if (running) return 1;
    running = true;
    report.clear();
    mkdir(kLessonDir, 0755);
    std::string path = kLessonDir + lessonFileName(name ? name : "");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text, length > 0 ? length : 0);
    }
    browserSetSpeed(speed);
    BackendOptions options;
    std::string error;
    displayConfigure(options, error);

    std::istringstream in;
    std::ostringstream out, err;
    Console console{in, out, err};
    std::vector<int32_t> codes(1), lines(1);
    int32_t result = runScriptFile(path, codes, lines, console, runScript, false);
    if (result == -1 || result == -2) {
        report = readWholeFile(reportPath(path));
        if (report.empty()) report = out.str();  // the file could not be written
    } else if (result != 0) {
        report = out.str();  // the run-time error line
    }
    std::remove(path.c_str());
    std::remove(reportPath(path).c_str());
    showFinalPicture();
    running = false;
    return result;
}

// The report of the last run (see plxWebRun), as bytes of the script's character set.
EMSCRIPTEN_KEEPALIVE const char* plxWebReport() { return report.c_str(); }
EMSCRIPTEN_KEEPALIVE int plxWebReportLength() { return int(report.size()); }

EMSCRIPTEN_KEEPALIVE void plxWebKey(int first, int second) { browserKey(first, second); }
EMSCRIPTEN_KEEPALIVE void plxWebMouseDown(int x, int y, int button) { browserMouseDown(x, y, button); }
EMSCRIPTEN_KEEPALIVE void plxWebMouseUp(int x, int y, int button) { browserMouseUp(x, y, button); }
EMSCRIPTEN_KEEPALIVE void plxWebMouseMove(int x, int y) { browserMouseMove(x, y); }
EMSCRIPTEN_KEEPALIVE void plxWebMouseLeave() { browserMouseLeave(); }
EMSCRIPTEN_KEEPALIVE void plxWebWheel(int steps) { browserWheel(steps); }

// The whole framebuffer as RGBA bytes; the size through plxWebWidth / plxWebHeight.
EMSCRIPTEN_KEEPALIVE const uint32_t* plxWebPixels() {
    int width = 0, height = 0;
    return browserPixelsRgba(width, height);
}
EMSCRIPTEN_KEEPALIVE int plxWebWidth() {
    int width = 0, height = 0, bits = 0;
    displayInfo(width, height, bits);
    return width;
}
EMSCRIPTEN_KEEPALIVE int plxWebHeight() {
    int width = 0, height = 0, bits = 0;
    displayInfo(width, height, bits);
    return height;
}

// For measuring: runs a lesson on the headless display (virtual clock, the timed events of the
// input-file format) as the native benchmarks do, and returns the real milliseconds per frame
// shown, or -1 when it does not compile or a lesson is running.
EMSCRIPTEN_KEEPALIVE double plxWebMeasureHeadless(const char* text, const char* events) {
    if (running || !text || !events) return -1;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string error;
    if (!displayResetHeadless(events, error)) return -1;
    RunContext context;
    std::vector<int32_t> codes, errorLines;
    if (compileScript(lines, context, codes, errorLines) != 0) return -1;
    createObjectStores(context);
    double start = emscripten_get_now();
    runMainProgram(context);
    double ms = emscripten_get_now() - start;
    int frames = displayFrameCount();
    displayShutdown();
    return frames > 0 ? ms / frames : -1;
}

}  // extern "C"
