// Animations on the headless display: real time per frame at 640 x 480. The virtual clock
// makes every wait free, so what is measured is the frame's own work: restoring the page,
// drawing the partial stroke and the instruments, blitting the page to the screen and the
// backend taking the frame. Goal: well under 1 ms per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "animation/animate.h"
#include "animation/input.h"
#include "animation/menu.h"
#include "drawing/draw.h"
#include "drawing/raster.h"
#include "base/settings.h"
#include "platform/display.h"

namespace {

// A headless 640 x 480 screen whose virtual time never runs out, and a lesson page on it.
struct Scene {
    uint8_t* page = nullptr;
    Scene() {
        std::string error;
        displayResetHeadless("", error, 1e15);
        displayOpen(640, 480);
        PLX_INIT();
        page = createImage(640, 480, 2);
        drawLine(page, 0, 0, 639, 479, 0xFFFFFF, LineKind::FilledBox);
        drawLineWhole(page, Line{0, 300, 1, -0.1, 0x010101, -1, 1});
        drawCircleStroke(page, Circle{300, 240, 150, 0, 0, 0x010101, 1});
    }
    ~Scene() { destroyImage(page); }
};

const Line kPen{0, 0, 0, 0, 0x010101, -1, 1};
const Point kA{200, 280, 0x010101, 8, 0};
const Point kB{420, 120, 0xB00000, 8, 0};
const Line kL{0, 300, 1, -0.1, 0x010101, -1, 1};

// Runs `animation` repeatedly and reports the real time per presented frame.
template <typename Animation>
void perFrame(benchmark::State& state, Animation animation) {
    Scene scene;
    int64_t frames = 0;
    for (auto _ : state) {
        int before = displayFrameCount();
        animation(scene.page);
        frames += displayFrameCount() - before;
    }
    // Frames per second, inverted: the real time per frame, shown with its unit (e.g. 95us).
    state.counters["per_frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames"] = double(frames) / double(state.iterations());
}

void BM_Segment(benchmark::State& state) {
    perFrame(state, [](uint8_t* page) {
        animateLine(Canvas{page, 0, 0}, kA, kB, kPen, 2.0, 160, kStrokePencilAndRuler);
    });
}
BENCHMARK(BM_Segment)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartSegment(benchmark::State& state) {
    perFrame(state, [](uint8_t* page) {
        startLine(Canvas{page, 0, 0}, kA, kB, kPen, 2.0, 160, kStrokeMeasured);
    });
}
BENCHMARK(BM_StartSegment)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Arc(benchmark::State& state) {
    perFrame(state, [](uint8_t* page) {
        animateArc(Canvas{page, 0, 0}, Circle{200, 280, 120, 0.2, 2.6, 0x010101, 1}, 2.0, 160,
                   0xB0B0B0 | kStrokeShowTool);
    });
}
BENCHMARK(BM_Arc)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeCircle(benchmark::State& state) {
    perFrame(state, [](uint8_t* page) {
        animateArc(Canvas{page, 0, 0}, Circle{320, 240, 200, 0, 0, 0x010101, 3}, 2.0, 160,
                   0xB0B0B0 | kStrokeShowTool);
    });
}
BENCHMARK(BM_WholeCircle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawRightAngle(benchmark::State& state) {
    perFrame(state, [](uint8_t* page) {
        int32_t event = 0;
        animateDrawRightAngle(Stage{{page, 0, 0}, kInstruments, event}, kL, kB, 2.0, kPen,
                              SquareAndRuler{160, 50, 0x0000B0, 0x0000B0}, kStrokeShowTool);
    });
}
BENCHMARK(BM_DrawRightAngle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawParallel(benchmark::State& state) {
    perFrame(state, [](uint8_t* page) {
        int32_t event = 0;
        animateDrawParallel(Stage{{page, 0, 0}, kInstruments, event}, kL, kB, 2.0, kPen,
                            SquareAndRuler{160, 50, 0x0000B0, 0x0000B0}, kStrokeShowTool);
    });
}
BENCHMARK(BM_DrawParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Protractor(benchmark::State& state) {
    perFrame(state, [](uint8_t* page) {
        int32_t event = 0;
        animateProtractor(Stage{{page, 0, 0}, kInstruments, event}, kL, kA, 1.0, 2.0, 160, kPen,
                          0x0000B0 | kStrokeShowTool);
    });
}
BENCHMARK(BM_Protractor)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame's drawing alone, without the backend: restore, ruler, partial segment, pencil, blit.
void BM_SegmentFrameBody(benchmark::State& state) {
    Scene scene;
    PageBackup backup(scene.page);
    for (auto _ : state) {
        backup.restore();
        drawRuler(scene.page, kA, kB, 0, 50, 0x0000B0, 0);
        int32_t count = 20;
        partialLine(scene.page, kA, kB, kPen, count, 40, 160, kStrokeShowTool);
        presentPage(scene.page, 0, 0);
    }
}
BENCHMARK(BM_SegmentFrameBody)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A menu opened and closed by a key (four items): drawing it and putting the screen back.
void BM_MenuOpenClose(benchmark::State& state) {
    Scene scene;
    const std::vector<std::string> items = {"Perpendicular bisector", "Angle bisector",
                                            "Tangents from a point", "Quit"};
    for (auto _ : state) {
        std::string error;
        displayFeedEvents(std::to_string(int64_t(displayTimer() * 1000) + 5) + " key Esc", error);
        benchmark::DoNotOptimize(showMenu(items));
    }
}
BENCHMARK(BM_MenuOpenClose)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
