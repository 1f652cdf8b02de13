// Drawing benchmarks on a 640 x 480 page of 2 bytes per pixel (the screen's format): whole
// lines, a circle, fills covering much of the page, and each instrument drawn once. The goal for
// each is well under a millisecond.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "drawing/draw.h"
#include "drawing/raster.h"
#include "plexida.h"

namespace {

// Each benchmark builds its own page. The loop never restores it, so every iteration draws over
// what the previous iterations left.
struct Page {
    // The image is created in the member initializer, before the constructor body runs, so the
    // body's fill already has a page to draw on.
    uint8_t* image = createImage(640, 480, 2);
    // A filled box from corner (0,0) to (639,479) covers the whole page, so drawing starts on one
    // uniform background.
    Page() { drawLine(image, 0, 0, 639, 479, 0xFFFFFF, LineKind::FilledBox); }
    ~Page() { destroyImage(image); }
};

// The 8 matches the default plus-sign size that the mix comment below gives for point marks.
Point pt(double x, double y) { return Point{x, y, 0x202020, 8, 0}; }
// The line passes through (x,y) with direction (dx,dy). Width defaults to 1, and every helper line
// shares the colour 0x202020.
Line ln(double x, double y, double dx, double dy, int16_t width = 1) {
    return Line{x, y, dx, dy, 0x202020, -1, width};
}

void BM_LineWidth1(benchmark::State& state) {
    Page page;
    // The direction (640,280) from (0,100) runs to (640,380) after one unit, so the whole line
    // crosses the page from the left edge to the right edge.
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
    // The long side lies on x + y = 2000. The far page corner (639,479) sums to only 1118, so
    // every page pixel lies inside the triangle.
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
    // The directions (1,0.2) and (-0.2,1) have dot product -0.2 + 0.2 = 0, so the two legs are
    // perpendicular.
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

// The objects of a big generated construction (bench/peers/gen_plx.py mix), 200 of a kind per
// iteration on one page, at centres and through points with two decimals near the page's middle:
// circles of radius 40, whole lines at every angle, the short sides of right-angle marks, and
// point marks (plus signs of the default size 8).
struct MixPlaces {
    // The two vectors are parallel: at[k] and angle[k] describe the same object, and each mix
    // benchmark pairs them by index.
    std::vector<Point> at;
    std::vector<double> angle;
    MixPlaces() {
        // A fixed seed gives every run, and every mix benchmark, the same 200 places.
        std::mt19937 rng{13};
        // The values are drawn in hundredths, which keeps two decimals. For example, 26000 becomes
        // x = 260.00, so x covers 260-380, y covers 180-300 and angles cover 0-359.99 degrees.
        std::uniform_int_distribution<int> x(26000, 38000), y(18000, 30000), a(0, 35999);
        for (int k = 0; k < 200; ++k) {
            at.push_back(pt(x(rng) / 100.0, y(rng) / 100.0));
            // Degrees are converted to radians for std::cos and std::sin: 90.00 becomes about
            // 1.5708.
            angle.push_back(a(rng) / 100.0 * 3.141592653589793 / 180);
        }
    }
};

void BM_MixCircles200(benchmark::State& state) {
    Page page;
    MixPlaces m;
    // One iteration draws all 200 objects, so the reported time covers the whole batch rather than
    // a single shape.
    for (auto _ : state)
        for (const Point& c : m.at) {
            Circle circle{c.x, c.y, 40, 0, 0, 0x202020, 1};
            benchmark::DoNotOptimize(PLXD_CIRCLE(&page.image, &circle));
        }
}
BENCHMARK(BM_MixCircles200);

void BM_MixLines200(benchmark::State& state) {
    Page page;
    MixPlaces m;
    std::vector<Line> lines;
    // The lines are built before timing starts, so only PLXD_LINE is measured.
    for (size_t k = 0; k < m.at.size(); ++k)
        lines.push_back(ln(m.at[k].x, m.at[k].y, std::cos(m.angle[k]), -std::sin(m.angle[k])));
    for (auto _ : state)
        for (const Line& line : lines) benchmark::DoNotOptimize(PLXD_LINE(&page.image, &line));
}
BENCHMARK(BM_MixLines200);

void BM_MixShortSegments200(benchmark::State& state) {
    Page page;
    MixPlaces m;
    Line pen = ln(0, 0, 1, 0);
    std::vector<Point> ends;
    for (size_t k = 0; k < m.at.size(); ++k)
        ends.push_back(pt(m.at[k].x + 7 * std::cos(m.angle[k]), m.at[k].y - 7 * std::sin(m.angle[k])));
    for (auto _ : state)
        for (size_t k = 0; k < ends.size(); ++k) benchmark::DoNotOptimize(PLXD_LINEP(&page.image, &m.at[k], &ends[k], &pen));
}
BENCHMARK(BM_MixShortSegments200);

void BM_MixPoints200(benchmark::State& state) {
    Page page;
    MixPlaces m;
    for (auto _ : state)
        for (const Point& p : m.at) benchmark::DoNotOptimize(PLXD_POINT(&page.image, &p));
}
BENCHMARK(BM_MixPoints200);

}  // namespace
