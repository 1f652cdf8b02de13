// Speed of the geometry core's hot routines on page-sized random inputs: crossings of two
// lines, of a line and a circle, of two circles, and the line through two points. Goals on one
// core: 20 million line crossings and 5 million circle crossings a second (items_per_second).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "geometry/geometry.h"

namespace {

constexpr size_t kCount = 1024;  // inputs cycled through, small enough to stay in cache

struct Inputs {
    std::vector<Point> points;
    std::vector<Line> lines;
    std::vector<Circle> circles;
};

const Inputs& inputs()
{
    static const Inputs in = [] {
        Inputs r;
        std::mt19937_64 gen(12345);
        std::uniform_real_distribution<double> x(0, 640), y(0, 480), dir(-100, 100), rad(20, 250);
        for (size_t i = 0; i < kCount; ++i) {
            r.points.push_back(Point{x(gen), y(gen), 0x010101, 1, 0});
            r.lines.push_back(Line{x(gen), y(gen), dir(gen), dir(gen), 0x010101, -1, 1});
            r.circles.push_back(Circle{x(gen), y(gen), rad(gen), 0.0, 0.0, 0x010101, 1});
        }
        return r;
    }();
    return in;
}

void BM_LineCross(benchmark::State& state)
{
    const Inputs& in = inputs();
    size_t i = 0;
    for (auto _ : state) {
        Point p = PLX_LINECROSS(&in.lines[i], &in.lines[(i + 1) & (kCount - 1)]);
        benchmark::DoNotOptimize(p);
        i = (i + 1) & (kCount - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineCross);

void BM_LineCircleCross(benchmark::State& state)
{
    const Inputs& in = inputs();
    size_t i = 0;
    Point p1{}, p2{};
    for (auto _ : state) {
        int32_t n = PLX_LINECIRCLECROSS(&in.lines[i], &in.circles[i], &p1, &p2);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(p1);
        benchmark::DoNotOptimize(p2);
        i = (i + 1) & (kCount - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineCircleCross);

void BM_CircleCross(benchmark::State& state)
{
    const Inputs& in = inputs();
    size_t i = 0;
    Point p1{}, p2{};
    int64_t crossed = 0;
    for (auto _ : state) {
        int32_t n = PLX_CIRCLECROSS(&in.circles[i], &in.circles[(i + 1) & (kCount - 1)], &p1, &p2);
        crossed += n == 2;
        benchmark::DoNotOptimize(p1);
        benchmark::DoNotOptimize(p2);
        i = (i + 1) & (kCount - 1);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["crossing_share"] = double(crossed) / double(state.iterations());
}
BENCHMARK(BM_CircleCross);

void BM_MakeLine(benchmark::State& state)
{
    const Inputs& in = inputs();
    size_t i = 0;
    for (auto _ : state) {
        Line l = PLX_MAKELINE(&in.points[i], &in.points[(i + 1) & (kCount - 1)]);
        benchmark::DoNotOptimize(l);
        i = (i + 1) & (kCount - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MakeLine);

}  // namespace
