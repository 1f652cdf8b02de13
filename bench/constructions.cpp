// Constructions on the headless display at 640 x 480: drawn at once (mode 0), computed only
// (mode 4), and with the instruments (mode 2), where the real time per presented frame is what
// counts (the virtual clock makes every pause and frame wait free).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "constructions/constructions.h"
#include "drawing/draw.h"
#include "drawing/raster.h"
#include "platform/display.h"

namespace {

struct Scene {
    uint8_t* page = nullptr;
    Scene() {
        std::string error;
        displayResetHeadless("", error, 1e15);
        displayOpen(640, 480);
        PLX_INIT();
        page = createImage(640, 360, 2);
        drawLine(page, 0, 0, 639, 359, 0xFFFFFF, LineKind::FilledBox);
    }
    ~Scene() { destroyImage(page); }
};

const Point kA{180, 220, 0x010101, 8, 0};
const Point kB{460, 160, 0x010101, 8, 0};
const Line kL1{40, 300, 1, -0.12, 0x010101, -1, 1};
const Line kL2{40, 300, 1, -1.1, 0x010101, -1, 1};
const Circle kK{250, 180, 90, 0, 0, 0x010101, 1};

using Construct = std::function<void(const Stage&)>;

void run(benchmark::State& state, const Construct& construct) {
    Scene scene;
    int32_t mode = int32_t(state.range(0));
    int64_t frames = 0;
    for (auto _ : state) {
        int before = displayFrameCount();
        int32_t event = 0;
        construct(Stage{{scene.page, 0, 60}, mode, event});
        frames += displayFrameCount() - before;
    }
    if (mode == kInstruments) {
        // Frames per second, inverted: the real time per frame, shown with its unit.
        state.counters["per_frame"] = benchmark::Counter(
            double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["frames"] = double(frames) / double(state.iterations());
    }
}

void BM_MidLine(benchmark::State& state) {
    run(state, [](const Stage& s) { makeMidLine(s, kA, kB, Pen{}); });
}
void BM_Bisector(benchmark::State& state) {
    run(state, [](const Stage& s) { makeBisector(s, kL1, kL2, Pen{}); });
}
void BM_Tangents(benchmark::State& state) {
    run(state, [](const Stage& s) {
        Line t{};
        makeTangent(s, Point{530, 220, 0, 8, 0}, kK, t, Pen{});
    });
}
void BM_Perpendicular(benchmark::State& state) {
    run(state, [](const Stage& s) { makeLinePolar(s, kB, kL1, kAngle90, Pen{}); });
}
void BM_Protractor(benchmark::State& state) {
    run(state, [](const Stage& s) { makeLinePolar(s, kA, kL1, 12800, Pen{}); });
}
void BM_CircleTangent(benchmark::State& state) {
    run(state, [](const Stage& s) { makeCircleTangent(s, kA, kL1, -1, 0, Pen{}); });
}

// Modes: 4 compute only, 0 at once, 2 instruments.
#define PLX_MODES ->Arg(kComputeOnly)->Arg(kAtOnce)->Arg(kInstruments)->UseRealTime()
BENCHMARK(BM_MidLine) PLX_MODES;
BENCHMARK(BM_Bisector) PLX_MODES;
BENCHMARK(BM_Tangents) PLX_MODES;
BENCHMARK(BM_Perpendicular) PLX_MODES;
BENCHMARK(BM_Protractor) PLX_MODES;
BENCHMARK(BM_CircleTangent) PLX_MODES;

}  // namespace
