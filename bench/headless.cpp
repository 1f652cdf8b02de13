// The headless path by part: compiling, running at FAST and writing the PNG of a lesson like
// the whole-process benchmark's (bench/whole_process.py) mix construction: per step a point,
// a line, a circle, circle-circle and line-circle crossings, a midpoint, a perpendicular
// bisector, an angle bisector and a tangent, built in a CONSTRUCTION called at FAST.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "runtime/run_driver.h"

namespace {

std::string xy(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f, %.2f", x, y);
    return text;
}

// A random walk of `steps` points over the 640 x 460 page, names reused modulo 4000.
std::vector<std::string> mixLesson(int steps) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> turn(0, 2 * M_PI), length(12, 48);
    auto n = [](int i) { return std::to_string(i % 4000); };
    std::vector<std::string> s = {"CALL build, FAST", "END", "CONSTRUCTION build"};
    double x = 320, y = 230;
    s.push_back("POINT P0, " + xy(x, y));
    s.push_back("CIRCLE c0, " + xy(x, y) + ", 40");
    s.push_back("IPOINT Q0, " + xy(x - 20, y + 20));
    for (int i = 1; i <= steps; ++i) {
        double a = turn(random), d = length(random);
        x = std::clamp(x + d * std::cos(a), 40.0, 600.0);
        y = std::clamp(y + d * std::sin(a), 40.0, 420.0);
        std::string p = "P" + n(i - 1), q = "P" + n(i), r = i >= 2 ? "P" + n(i - 2) : "Q0", k = n(i);
        s.push_back("POINT " + q + ", " + xy(x, y));
        s.push_back("l" + k + " = LINE " + p + ", " + q);
        s.push_back("CIRCLE c" + k + ", " + xy(x, y) + ", 40");
        s.push_back("X" + k + ", Y" + k + " = CROSS c" + n(i - 1) + ", c" + k);
        s.push_back("U" + k + ", V" + k + " = CROSS l" + k + ", c" + k);
        s.push_back("M" + k + " = MIDDLE " + p + ", " + q);
        s.push_back("m" + k + " = MIDLINE " + p + ", " + q);
        s.push_back("g" + k + " = ILINE " + p + ", " + r);
        s.push_back("b" + k + " = BISECTOR g" + k + ", l" + k);
        s.push_back("IPOINT T" + k + ", " + xy(x + 40 * std::cos(M_PI / 6), y - 20));
        s.push_back("t" + k + ", s" + k + " = TANGENT T" + k + ", c" + k);
    }
    s.push_back("REPEAT");
    return s;
}

void compileMix(benchmark::State& state) {
    std::vector<std::string> script = mixLesson(int(state.range(0)));
    ProgramStore program;
    SymbolTable symbols;
    std::vector<int32_t> counts, codes, lines;
    for (auto _ : state) {
        if (parseScript(script, program, codes, lines, symbols, counts) != 0)
            state.SkipWithError(errorMessage(codes.at(0)).c_str());
        benchmark::DoNotOptimize(program.cells.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(script.size()));
}

// The whole run as the program does it headless: compile, stores, run, snapshot left out.
void runMix(benchmark::State& state) {
    std::vector<std::string> script = mixLesson(int(state.range(0)));
    std::vector<int32_t> codes, lines;
    for (auto _ : state) {
        displayResetHeadless();
        if (runScript(script, codes, lines) != 0) state.SkipWithError("the lesson did not run");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(script.size()));
}

// The PNG of the page the run leaves: mostly flat colour, a few colours.
void pngOfLesson(benchmark::State& state) {
    std::vector<std::string> script = mixLesson(int(state.range(0)));
    std::vector<int32_t> codes, lines;
    displayResetHeadless();
    runScript(script, codes, lines);
    int width = 0, height = 0, bits = 0;
    displayInfo(width, height, bits);
    const auto* pixels = reinterpret_cast<const uint16_t*>(displayScreen() + 4);
    std::string path = "bench-lesson.png", error;
    for (auto _ : state)
        if (!writePng565(path, pixels, width, height, error)) state.SkipWithError(error.c_str());
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file) {
        std::fseek(file, 0, SEEK_END);
        state.counters["bytes"] = double(std::ftell(file));
        std::fclose(file);
    }
    std::remove(path.c_str());
}

// The worst case: 640 x 480 of noise, every pixel its own colour (RGB, not a palette).
void pngOfNoise(benchmark::State& state) {
    std::mt19937 random(7);
    std::vector<uint16_t> pixels(640 * 480);
    for (uint16_t& p : pixels) p = uint16_t(random());
    std::string path = "bench-noise.png", error;
    for (auto _ : state)
        if (!writePng565(path, pixels.data(), 640, 480, error)) state.SkipWithError(error.c_str());
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(compileMix)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(runMix)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(pngOfLesson)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(pngOfNoise)->Unit(benchmark::kMillisecond);
