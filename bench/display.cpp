// display.cpp - cost of showing one frame in the SDL window: converting the 5-6-5 framebuffer to
// the window's 32-bit pixels (scaled by the window's factor) and uploading it. Goals: under 2 ms
// at 640 x 480, under 5 ms at 2x scale. Needs a display (run it under tools/xvfb-run.sh);
// without one the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/display.h"

namespace {

void fillPattern() {
    int width = 0, height = 0, bits = 0;
    displayInfo(width, height, bits);
    uint8_t* screen = displayScreen();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto pixel = uint16_t(x * 37 + y * 101);
            std::memcpy(screen + 4 + (size_t(y) * width + x) * 2, &pixel, 2);
        }
}

void BM_PresentFrame(benchmark::State& state) {
    BackendOptions options;
    options.scale = int(state.range(0));
    std::string error;
    if (!displayConfigure(options, error) || std::strcmp(displayBackendName(), "sdl") != 0) {
        state.SkipWithError("no display: run under tools/xvfb-run.sh");
        displayShutdown();
        return;
    }
    if (!displayOpen(640, 480)) {
        state.SkipWithError("cannot open the window");
        displayShutdown();
        return;
    }
    fillPattern();
    displayPresent();
    uint8_t* screen = displayScreen();
    uint16_t change = 0;
    for (auto _ : state) {
        std::memcpy(screen + 4, &++change, 2);  // a changed frame is uploaded whole
        displayMarkDirty();
        displayPresent();
    }
    state.counters["frames"] = double(displayFrameCount());
    displayShutdown();
}

}  // namespace

BENCHMARK(BM_PresentFrame)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond)->UseRealTime();
