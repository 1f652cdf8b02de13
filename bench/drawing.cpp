// Drawing benchmarks on a 640 x 480 page of 2 bytes per pixel (the screen's format): whole
// lines, a circle, fills covering much of the page, and each instrument drawn once. The goal for
// each is well under a millisecond.
#include <benchmark/benchmark.h>

#include "drawing/draw.h"
#include "drawing/raster.h"
#include "plexida.h"

namespace {

struct Page {
    uint8_t* image = createImage(640, 480, 2);
    Page() { drawLine(image, 0, 0, 639, 479, 0xFFFFFF, LineKind::FilledBox); }
    ~Page() { destroyImage(image); }
};

Point pt(double x, double y) { return Point{x, y, 0x202020, 8, 0}; }
Line ln(double x, double y, double dx, double dy, int16_t width = 1) {
    return Line{x, y, dx, dy, 0x202020, -1, width};
}

void BM_LineWidth1(benchmark::State& state) {
    Page page;
    Line line = ln(0, 100, 640, 280, 1);
    for (auto _ : state) benchmark::DoNotOptimize(PLXD_LINE(&page.image, &line));
}
BENCHMARK(BM_LineWidth1);

void BM_LineWidth10(benchmark::State& state) {
    Page page;
    Line line = ln(0, 100, 640, 280, 10);
    for (auto _ : state) benchmark::DoNotOptimize(PLXD_LINE(&page.image, &line));
}
BENCHMARK(BM_LineWidth10);

void BM_CircleRadius200(benchmark::State& state) {
    Page page;
    Circle circle{320, 240, 200, 0, 0, 0x202020, 1};
    for (auto _ : state) benchmark::DoNotOptimize(PLXD_CIRCLE(&page.image, &circle));
}
BENCHMARK(BM_CircleRadius200);

void BM_FillTriangleCoveringThePage(benchmark::State& state) {
    Page page;
    Point a = pt(-1000, -1000), b = pt(3000, -1000), c = pt(-1000, 3000);
    uint32_t colour = 0x3060C0;
    int32_t opacity = 128;
    for (auto _ : state) benchmark::DoNotOptimize(PLXD_FILLTRIANGLE(&page.image, &a, &b, &c, &colour, &opacity));
}
BENCHMARK(BM_FillTriangleCoveringThePage);

void BM_FillTriangleAcrossThePage(benchmark::State& state) {
    // Larger than the page, one vertex on it: the whole-target image with a flood fill.
    Page page;
    Point a = pt(320, 240), b = pt(1e6, -2e5), c = pt(-3e5, 1e6);
    uint32_t colour = 0x3060C0;
    int32_t opacity = 128;
    for (auto _ : state) benchmark::DoNotOptimize(PLXD_FILLTRIANGLE(&page.image, &a, &b, &c, &colour, &opacity));
}
BENCHMARK(BM_FillTriangleAcrossThePage);

void BM_FillDiscRadius200(benchmark::State& state) {
    Page page;
    Circle circle{320, 240, 200, 0, 0, 0x202020, 1};
    uint32_t colour = 0x3060C0;
    int32_t opacity = 128;
    for (auto _ : state) benchmark::DoNotOptimize(PLXD_FILLCIRCLE(&page.image, &circle, &colour, &opacity));
}
BENCHMARK(BM_FillDiscRadius200);

void BM_Pencil(benchmark::State& state) {
    Page page;
    Point tip = pt(300, 300);
    uint32_t colour = 0x202020;
    for (auto _ : state) benchmark::DoNotOptimize(PLXD_PENCILTOOL(&page.image, &tip, 1.0, 160, &colour));
}
BENCHMARK(BM_Pencil);

void BM_Ruler(benchmark::State& state) {
    Page page;
    Point a = pt(100, 200), b = pt(500, 300);
    int32_t side = 0, ticks = 10;
    double width = 50;
    uint32_t colour = 0x0000B0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PLXD_RULERTOOL(&page.image, &a, &b, &side, &width, &colour, &ticks));
}
BENCHMARK(BM_Ruler);

void BM_Compass(benchmark::State& state) {
    Page page;
    Point needle = pt(400, 350), pencil = pt(250, 350);
    uint32_t colour = 0xB0B0B0;
    for (auto _ : state) benchmark::DoNotOptimize(PLXD_COMPASSTOOL(&page.image, &needle, &pencil, 160, &colour));
}
BENCHMARK(BM_Compass);

void BM_SetSquare(benchmark::State& state) {
    Page page;
    Line l1 = ln(200, 300, 1, 0.2), l2 = ln(200, 300, -0.2, 1);
    int32_t flags = 0;
    double size = 160;
    uint32_t colour = 0x0000B0;
    for (auto _ : state) benchmark::DoNotOptimize(PLXD_SQUARETOOL(&page.image, &l1, &l2, &flags, &size, &colour));
}
BENCHMARK(BM_SetSquare);

void BM_Protractor(benchmark::State& state) {
    Page page;
    Point centre = pt(320, 300);
    Line base = ln(320, 300, 1, -0.1);
    int32_t side = 0;
    double diameter = 300;
    uint32_t colour = 0x0000B0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PLXD_PROTRACTORTOOL(&page.image, &centre, &base, &side, &diameter, &colour));
}
BENCHMARK(BM_Protractor);

}  // namespace
