// runtime.cpp - benchmarks of the interpreter on the headless display (virtual time, real work).
//
//   BM_DragPass500     an INTERACTION whose body rebuilds a 500-object construction while a
//                      point is dragged: real time per drag pass at 640 x 480 (goal < 2 ms)
//   BM_SlowLessonFrame a lesson run wholly at SLOW pace: real time per frame shown
//                      (goal < 1 ms)
//   BM_NestedCalls10   a chain of 10 nested CALLs: peak heap in use while the innermost one
//                      waits (counter peak_MB), against the main program alone (base_MB)
//   BM_TrailFrames/N   an ANIMATION tracing 14 points for N frames: real time per frame
//                      (goal: the same for 1,000 and 16,000 frames, i.e. linear in frames)
// Each iteration is one whole run; the counters give the figure per pass or frame.
#include <malloc.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/display.h"
#include "runtime/interpreter.h"
#include "runtime/run_driver.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Compiles and runs a script on a fresh headless display; returns the real seconds taken by
// the main program and the frames it showed.
double runOnce(const std::vector<std::string>& lines, const std::string& events, int& frames,
               double maxSeconds = 600) {
    std::string error;
    displayResetHeadless(events, error, maxSeconds);
    RunContext context;
    std::vector<int32_t> codes, errorLines;
    if (compileScript(lines, context, codes, errorLines) != 0) return 0;
    createObjectStores(context);
    auto start = Clock::now();
    runMainProgram(context);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    frames = displayFrameCount();
    return seconds;
}

// ---- 1. Dragging with a 500-object construction -------------------------------------------------

// 100 rounds of five objects built from the dragged point A: a line, a perpendicular bisector,
// a crossing, a circle and a midpoint.
std::string dragScript() {
    std::ostringstream s;
    s << "IPOINT A, 320, 230\n";
    for (int i = 0; i < 100; ++i) s << "IPOINT Q" << i << ", " << 20 + 6 * i << ", " << 30 + 4 * i << "\n";
    s << "CALL drag\nEND\nINTERACTION drag\nCLICKABLE A\n";
    for (int i = 0; i < 100; ++i) {
        s << "l" << i << " = LINE A, Q" << i << "\n";
        s << "m" << i << " = MIDLINE A, Q" << i << "\n";
        s << "X" << i << " = CROSS l" << i << ", m" << i << "\n";
        s << "k" << i << " = CIRCLE X" << i << ", A\n";
        s << "M" << i << " = MIDDLE A, Q" << i << "\n";
    }
    s << "REPEAT\n";
    return s.str();
}

// Press on A at 3 s, move one pixel every 2 ms for 1000 moves, release, Esc.
std::string dragEvents(int& moves) {
    std::ostringstream e;
    e << "3000 down 320 230\n";
    moves = 1000;
    for (int i = 1; i <= moves; ++i) e << 3000 + 2 * i << " move " << 320 + (i % 200) << " " << 230 + (i % 100) << "\n";
    e << 3000 + 2 * moves + 10 << " up\n" << 3000 + 2 * moves + 100 << " key Esc\n";
    return e.str();
}

void BM_DragPass500(benchmark::State& state) {
    std::vector<std::string> lines = splitLines(dragScript());
    int moves = 0;
    std::string events = dragEvents(moves);
    double seconds = 0;
    int64_t passes = 0;
    for (auto _ : state) {
        int frames = 0;
        seconds += runOnce(lines, events, frames);
        passes += frames;  // one frame per drag pass (plus a handful before and after)
    }
    state.counters["passes"] = double(passes) / double(state.iterations());
    state.counters["ms_per_pass"] = passes > 0 ? seconds * 1000.0 / double(passes) : 0;
}
BENCHMARK(BM_DragPass500)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- 2. A lesson at SLOW pace -------------------------------------------------------------------

const char* const kSlowLesson = R"(POINT A, 80, 330
POINT B, 360, 360
POINT C, 230, 120
CALL lesson, SLOW
END
CONSTRUCTION lesson
c = LINE A, B
a = LINE B, C
b = LINE C, A
mc = MIDLINE A, B
ma = MIDLINE B, C
O = CROSS mc, ma
k = CIRCLE O, A
p = LINEPOLAR C, c, 0
q = LINEPOLAR C, c, 90
r = LINEPOLAR C, c, 30
t1, t2 = TANGENT A, k
REPEAT
)";

void BM_SlowLessonFrame(benchmark::State& state) {
    std::vector<std::string> lines = splitLines(kSlowLesson);
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        int shown = 0;
        seconds += runOnce(lines, "", shown);
        frames += shown;
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["ms_per_frame"] = frames > 0 ? seconds * 1000.0 / double(frames) : 0;
}
BENCHMARK(BM_SlowLessonFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- 3. Memory of nested calls ------------------------------------------------------------------

size_t heapInUse() { return mallinfo2().uordblks; }

struct PeakHeap {
    size_t peak = 0;
};

void samplePeak(const uint8_t*, double, void* user) {
    auto* p = static_cast<PeakHeap*>(user);
    size_t now = heapInUse();
    if (now > p->peak) p->peak = now;
}

std::string nestedScript(int depth) {
    std::ostringstream s;
    s << "POINT A, 100, 100\n";
    if (depth > 0) s << "CALL p1, FAST\n";
    s << "WAIT 100\nEND\n";
    for (int i = 1; i <= depth; ++i) {
        s << "CONSTRUCTION p" << i << "\nPOINT A, " << 100 + i << ", 100\n";
        if (i < depth) s << "CALL p" << i + 1 << "\n";
        if (i == depth) s << "WAITALWAYS 100\n";
        s << "REPEAT\n";
    }
    return s.str();
}

double peakMegabytes(int depth) {
    std::vector<std::string> lines = splitLines(nestedScript(depth));
    PeakHeap peak;
    size_t before = heapInUse();
    peak.peak = before;
    displaySetFrameHook(samplePeak, &peak);
    int frames = 0;
    runOnce(lines, "", frames);
    displaySetFrameHook(nullptr, nullptr);
    return double(peak.peak - before) / (1024.0 * 1024.0);
}

void BM_NestedCalls10(benchmark::State& state) {
    double base = 0, nested = 0;
    for (auto _ : state) {
        base = peakMegabytes(0);
        nested = peakMegabytes(10);
    }
    state.counters["base_MB"] = base;
    state.counters["peak_MB"] = nested;
    state.counters["per_level_MB"] = (nested - base) / 10.0;
}
BENCHMARK(BM_NestedCalls10)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- 4. Long trails -------------------------------------------------------------------------------

std::string trailScript(int frames) {
    std::ostringstream s;
    for (int i = 1; i <= 14; ++i) s << "IPOINT P" << i << ", " << 20 + 40 * i << ", 100\n";
    s << "FRAMESPEED 1\nCALL walk\nEND\nANIMATION walk\nTRACE P1";
    for (int i = 2; i <= 14; ++i) s << ", P" << i;
    s << "\n";
    for (int i = 1; i <= 14; ++i) s << "STEP P" << i << ", 0.02, 0.02\n";
    s << "REPEAT " << frames << "\n";
    return s.str();
}

void BM_TrailFrames(benchmark::State& state) {
    int frames = int(state.range(0));
    std::vector<std::string> lines = splitLines(trailScript(frames));
    double seconds = 0;
    for (auto _ : state) {
        int shown = 0;
        seconds += runOnce(lines, "", shown);
    }
    state.counters["us_per_frame"] = seconds * 1e6 / double(frames) / double(state.iterations());
}
BENCHMARK(BM_TrailFrames)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
