// script_runner.cpp - the in-process lesson runner of the runtime tests (see script_runner.h).
#include "tests/runtime/script_runner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "drawing/raster.h"
#include "host/host.h"
#include "platform/display.h"
#include "runtime/interpreter.h"

namespace scripttest {

namespace fs = std::filesystem;

namespace {

// Splits on any run of whitespace, so leading, trailing and doubled spaces give no empty words; a
// blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Base 0 lets strtoll take decimal, a leading 0x as hex or a leading 0 as octal. The whole string
// must be consumed, so "12px" and "" both fail.
bool toInt(const std::string& s, int64_t& v) {
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 0);
    return end != s.c_str() && *end == '\0';
}

// As toInt: succeeds only when strtod consumes every character, so "1.5s" fails.
bool toDouble(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end != s.c_str() && *end == '\0';
}

// Reads hex, but the string must also be exactly six characters, so "FF0000" gives 0xFF0000 while
// "FF00" or "1FF0000" fail.
bool toColour(const std::string& s, uint32_t& c) {
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str(), &end, 16);
    c = uint32_t(v);
    return end != s.c_str() && *end == '\0' && s.size() == 6;
}

// Skips the given number of words and returns everything after the single space that follows the
// last one, inner spacing kept. For example, restAfter("input 0 key Enter", 1) gives "0 key
// Enter". It gives "" when the line has no more words.
std::string restAfter(const std::string& line, size_t wordsToSkip) {
    size_t pos = 0;
    for (size_t i = 0; i < wordsToSkip; ++i) {
        pos = line.find_first_not_of(' ', pos);
        pos = line.find(' ', pos);
        if (pos == std::string::npos) return "";
    }
    return line.substr(pos + 1);
}

// "pixel WHEN X Y RRGGBB" checks one pixel. "count WHEN X0 Y0 X1 Y1 RRGGBB MIN [MAX]" counts
// matching pixels in an inclusive box. The caller has already ensured that w[1] exists.
bool parsePixel(const std::vector<std::string>& w, const std::string& line, PixelCheck& p) {
    int64_t v[4] = {};
    p.line = line;
    p.when = w[1];
    if (w[0] == "pixel") {
        if (w.size() != 5 || !toInt(w[2], v[0]) || !toInt(w[3], v[1]) || !toColour(w[4], p.colour)) return false;
        p.x0 = p.x1 = int(v[0]);
        p.y0 = p.y1 = int(v[1]);
        return true;
    }
    if (w.size() < 8 || w.size() > 9) return false;
    for (int i = 0; i < 4; ++i) {
        if (!toInt(w[size_t(2 + i)], v[i])) return false;
    }
    // A max of -1 means no upper limit; checkPixels tests for p.max < 0.
    int64_t lo = 0, hi = -1;
    if (!toColour(w[6], p.colour) || !toInt(w[7], lo)) return false;
    if (w.size() == 9 && !toInt(w[8], hi)) return false;
    p.x0 = int(v[0]);
    p.y0 = int(v[1]);
    p.x1 = int(v[2]);
    p.y1 = int(v[3]);
    p.counting = true;
    p.min = int(lo);
    p.max = int(hi);
    return true;
}

// Takes one expectation line with the leading marker already removed. The first word picks the
// kind, an unknown keyword makes the line unreadable, and a blank line is accepted.
bool parseLine(const std::string& line, Expectations& e) {
    std::vector<std::string> w = words(line);
    if (w.empty()) return true;
    const std::string& k = w[0];
    int64_t a = 0, b = 0;
    double x = 0, y = 0;
    if (k == "input") {
        // The trailing newline makes successive input lines join into one multi-line input script
        // for the headless display. At least a time and an event word are required.
        e.input += restAfter(line, 1) + "\n";
        return w.size() >= 3;
    }
    if (k == "max-time") return w.size() == 2 && toDouble(w[1], e.maxTime);
    if (k == "result") {
        if (w.size() != 2 || !toInt(w[1], a)) return false;
        e.result = int32_t(a);
        return true;
    }
    if (k == "console-start") {
        e.consoleStart = restAfter(line, 1);
        return true;
    }
    if (k == "console") {
        e.console.push_back(restAfter(line, 1));
        return true;
    }
    // Object lines are kept as raw words and only compared after the run, by checkObject, once the
    // symbols exist.
    if (k == "point" || k == "circle" || k == "line") {
        e.objects.push_back(w);
        return w.size() >= 3;
    }
    if (k == "pixel" || k == "count") {
        PixelCheck p;
        if (w.size() < 2 || !parsePixel(w, line, p)) return false;
        e.pixels.push_back(p);
        return true;
    }
    if (k == "time") {
        if (w.size() != 3 || !toDouble(w[1], x) || !toDouble(w[2], y)) return false;
        e.timeMin = x;
        e.timeMax = y;
        return true;
    }
    if (k == "frames") {
        if (w.size() < 2 || !toInt(w[1], a) || (w.size() == 3 && !toInt(w[2], b))) return false;
        e.framesMin = int(a);
        // With a single number only a minimum applies; -1 leaves the maximum open.
        e.framesMax = w.size() == 3 ? int(b) : -1;
        return true;
    }
    if (k == "ended") {
        e.ended = true;
        return true;
    }
    return false;
}

// Keeps the frame on show at every time a pixel check names.
struct FrameCatcher {
    // The check times are in milliseconds. frames is keyed by the truncated integer millisecond
    // text, the same text as PixelCheck::when, so checkPixels can find the frame by that string.
    std::vector<double> times;
    std::map<std::string, std::vector<uint8_t>>* frames = nullptr;
};

// Runs for each frame shown and overwrites the saved frame for every time that has not yet passed
// by more than half a millisecond. What remains is the last frame shown by that time. For example,
// with frames at 0, 400 and 600 ms, a check at 500 keeps the 400 ms frame.
void catchFrame(const uint8_t* image, double seconds, void* user) {
    auto* catcher = static_cast<FrameCatcher*>(user);
    double ms = seconds * 1000.0;
    for (double t : catcher->times) {
        if (ms <= t + 0.5) {
            std::ostringstream key;
            key << int64_t(t);
            (*catcher->frames)[key.str()].assign(image, image + imageByteSize(image));
        }
    }
}

// The symbol row of a type lists names in store order, so the position of a name is its index in
// points, lines or circles; -1 means the name is absent.
int64_t findIndex(const RunContext& c, int type, const std::string& name) {
    const std::vector<std::string>& row = c.symbols.rows[size_t(type)];
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i] == name) return int64_t(i);
    }
    return -1;
}

// An absolute tolerance of 0.01 in both directions.
bool near(double a, double b) { return std::fabs(a - b) <= 0.01; }

// Returns "" on a match, otherwise a message with the actual values. Any keyword other than point
// or line is treated as a circle. "undefined" is judged by the x value alone.
std::string checkObject(const std::vector<std::string>& w, const RunContext& c) {
    int type = w[0] == "point" ? 1 : w[0] == "line" ? 2 : 3;
    int64_t i = findIndex(c, type, w[1]);
    std::string what = w[0] + " " + w[1];
    size_t size = type == 1 ? c.points.size() : type == 2 ? c.lines.size() : c.circles.size();
    if (i < 0 || size_t(i) >= size) return what + ": no such object";
    bool undefinedExpected = w.size() == 3 && w[2] == "undefined";
    std::vector<double> v;
    for (size_t k = 2; k < w.size() && !undefinedExpected; ++k) {
        double d = 0;
        if (!toDouble(w[k], d)) return what + ": bad number " + w[k];
        v.push_back(d);
    }
    std::ostringstream got;
    if (type == 1) {
        const Point& p = c.points[size_t(i)];
        got << p.x << " " << p.y;
        if (undefinedExpected) return p.x == PLX_UNDEFINED ? "" : what + " is " + got.str() + ", not undefined";
        if (v.size() == 2 && near(p.x, v[0]) && near(p.y, v[1])) return "";
    } else if (type == 2) {
        const Line& l = c.lines[size_t(i)];
        got << l.x << " " << l.y << " " << l.dx << " " << l.dy;
        if (undefinedExpected) return l.x == PLX_UNDEFINED ? "" : what + " is " + got.str() + ", not undefined";
        // A line matches when its base point is near the expected one and its direction is
        // parallel with the same sense, whatever its length. For example, a stored direction of
        // 2,0 matches an expected 5,0 (cross 0, dot 10), but not -1,0 (dot -2). A zero-length
        // direction never matches, because its dot is 0.
        if (v.size() == 4 && near(l.x, v[0]) && near(l.y, v[1])) {
            double cross = l.dx * v[3] - l.dy * v[2];
            double dot = l.dx * v[2] + l.dy * v[3];
            double scale = std::hypot(l.dx, l.dy) * std::hypot(v[2], v[3]);
            if (std::fabs(cross) <= 1e-6 * scale && dot > 0) return "";
        }
    } else {
        const Circle& k = c.circles[size_t(i)];
        got << k.x << " " << k.y << " " << k.radius;
        if (undefinedExpected) return k.x == PLX_UNDEFINED ? "" : what + " is " + got.str() + ", not undefined";
        if (v.size() == 3 && near(k.x, v[0]) && near(k.y, v[1]) && near(k.radius, v[2])) return "";
    }
    return what + " is " + got.str();
}

// Checks the end screen, or the frame caught for the named time. Pixels are compared as 5-6-5
// values, and pixels outside the image count as 0.
std::string checkPixels(const PixelCheck& p, const RunOutcome& run) {
    const std::vector<uint8_t>* image = &run.endScreen;
    if (p.when != "end") {
        auto it = run.frames.find(p.when);
        if (it == run.frames.end()) return p.line + ": no frame shown by then";
        image = &it->second;
    }
    uint16_t want = to565(p.colour);
    int count = 0;
    for (int y = p.y0; y <= p.y1; ++y) {
        for (int x = p.x0; x <= p.x1; ++x) count += pixelAt(*image, x, y) == want ? 1 : 0;
    }
    if (!p.counting) {
        // A single-pixel check has a one-pixel box, so a count of 1 means its one pixel has the
        // wanted colour.
        if (count == 1) return "";
        std::ostringstream got;
        got << std::hex << pixelAt(*image, p.x0, p.y0);
        return p.line + ": pixel is 0x" + got.str() + " (5-6-5)";
    }
    if (count >= p.min && (p.max < 0 || count <= p.max)) return "";
    return p.line + ": counted " + std::to_string(count);
}

}  // namespace

// An unreadable or missing file gives "". For parseExpectations that means no expectations. Binary
// mode keeps carriage returns, which parseExpectations strips.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sorted so that the parameterised lessons keep a stable order. std::filesystem throws when the
// folder is missing.
std::vector<std::string> scriptFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".plx") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Test names may hold only letters, digits and underscores, so "two-lines.plx" becomes
// "two_lines".
std::string scriptTestName(const std::string& path) {
    std::string name = fs::path(path).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// Returns 0 for a buffer shorter than the header, for coordinates outside the image, and for any
// image whose pixels are not two bytes. The low byte comes first.
uint16_t pixelAt(const std::vector<uint8_t>& image, int x, int y) {
    if (image.size() < size_t(kImageHeaderBytes)) return 0;
    const uint8_t* img = image.data();
    if (x < 0 || y < 0 || x >= imageWidth(img) || y >= imageHeight(img) || imageBytesPerPixel(img) != 2) return 0;
    const uint8_t* p = imageRow(img, y) + size_t(x) * 2;
    return uint16_t(p[0] | (p[1] << 8));
}

// Only lines beginning with '! are read, so the script text around them is skipped. The carriage
// return of CRLF files is removed first. Line numbers in the error count every line from 1, and
// parsing stops at the first unreadable line.
bool parseExpectations(const std::string& text, Expectations& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("'!", 0) != 0) continue;
        if (!parseLine(line.substr(2), out)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

RunOutcome runScriptInProcess(const std::string& path, const Expectations& expect) {
    RunOutcome outcome;
    std::string error;
    // The headless display must be reset with the input and the time limit before anything runs. A
    // result of -99 marks input that the display could not read.
    if (!displayResetHeadless(expect.input, error, expect.maxTime)) {
        outcome.console = "bad input: " + error;
        outcome.result = -99;
        return outcome;
    }
    FrameCatcher catcher;
    catcher.frames = &outcome.frames;
    for (const PixelCheck& p : expect.pixels) {
        if (p.when != "end") catcher.times.push_back(std::strtod(p.when.c_str(), nullptr));
    }
    // The hook points at the local catcher, so it is removed after the run, before catcher goes
    // out of scope.
    displaySetFrameHook(catchFrame, &catcher);

    // The host writes its report beside the script: run a copy in a scratch directory.
    fs::path dir = fs::temp_directory_path() / ("plx_rt_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path copy = dir / fs::path(path).filename();
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);

    // Compiling into outcome.context lets checkObject read the symbols and stores afterwards.
    // Stores are created only after a successful compile. displayPresent comes before the screen
    // is copied, so the end screen includes the last drawing.
    ScriptRunner runner = [&outcome](const std::vector<std::string>& lines, std::vector<int32_t>& codes,
                                     std::vector<int32_t>& errorLines) {
        int32_t result = compileScript(lines, outcome.context, codes, errorLines);
        outcome.result = result;
        if (result != 0) return result;
        createObjectStores(outcome.context);
        result = runMainProgram(outcome.context);
        outcome.result = result;
        displayPresent();
        if (const uint8_t* screen = displayScreen()) outcome.endScreen.assign(screen, screen + imageByteSize(screen));
        outcome.endMillis = displayTimer() * 1000.0;
        outcome.quit = displayQuitRequested();
        return result;
    };
    std::istringstream in;
    std::ostringstream out, err;
    Console console{in, out, err};
    // The vectors start with one zeroed entry each.
    std::vector<int32_t> codes(1, 0), lines(1, 0);
    runScriptFile(copy.string(), codes, lines, console, runner, false);
    displaySetFrameHook(nullptr, nullptr);
    outcome.console = out.str();
    outcome.frameCount = displayFrameCount();
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing.
    fs::remove_all(dir, ignored);
    return outcome;
}

// Applies every check and collects one message per failure, so an empty list means the run passed.
std::vector<std::string> checkExpectations(const Expectations& expect, const RunOutcome& run) {
    std::vector<std::string> failures;
    if (run.result != expect.result) failures.push_back("result " + std::to_string(run.result));
    std::string wantConsole;
    for (const std::string& l : expect.console) wantConsole += l + "\n";
    // A console-start line turns the console check into a prefix match and replaces the exact
    // comparison.
    if (!expect.consoleStart.empty()) {
        if (run.console.rfind(expect.consoleStart, 0) != 0) failures.push_back("console:\n" + run.console);
    } else if (run.console != wantConsole) failures.push_back("console:\n" + run.console + "expected:\n" + wantConsole);
    for (const auto& w : expect.objects) {
        std::string f = checkObject(w, run.context);
        if (!f.empty()) failures.push_back(f);
    }
    for (const PixelCheck& p : expect.pixels) {
        std::string f = checkPixels(p, run);
        if (!f.empty()) failures.push_back(f);
    }
    if (expect.timeMin >= 0 && (run.endMillis < expect.timeMin || run.endMillis > expect.timeMax)) {
        failures.push_back("ended at " + std::to_string(run.endMillis) + " ms");
    }
    if (expect.framesMin >= 0 &&
        (run.frameCount < expect.framesMin || (expect.framesMax >= 0 && run.frameCount > expect.framesMax))) {
        failures.push_back("frames shown: " + std::to_string(run.frameCount));
    }
    // quit set at the end means the time limit closed the window, not END.
    if (expect.ended && run.quit) failures.push_back("the run was ended by the time limit");
    return failures;
}

}  // namespace scripttest
