// export.cpp - benchmarks of the page's figure and of --export.
//
//   BM_MixRun/keep:0|1   a run of the mixed 11,000-object construction (1000 rounds of a point,
//                        a segment, a circle, two crossings of two kinds, a midpoint, a
//                        perpendicular bisector, an angle bisector and two tangents, built in
//                        one CONSTRUCTION at FAST on a random walk), without and with the
//                        figure kept beside the page (goal: keeping it costs at most 10 %)
//   BM_ExportMix/svg|pdf|png   writing that figure (goal: at most 50 ms each for SVG and PDF)
// The construction is the one of the peers' generator (gen_plx.py mix 1000) with a walk of our
// own random numbers: the same statements and counts, other coordinates.
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "drawing/export.h"
#include "drawing/figure.h"
#include "platform/display.h"
#include "runtime/interpreter.h"
#include "runtime/run_driver.h"

namespace {

std::vector<std::string> mixScript(int n) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI), step(0.3, 1.2);
    double x = 8, y = 6;
    std::vector<std::pair<double, double>> pts{{x, y}};
    for (int i = 0; i < n; ++i) {
        double nx, ny;
        do {
            double a = angle(rng), d = step(rng);
            nx = x + d * std::cos(a);
            ny = y + d * std::sin(a);
        } while (!(nx >= 1 && nx <= 15 && ny >= 1 && ny <= 11));
        x = nx;
        y = ny;
        pts.emplace_back(x, y);
    }
    auto px = [](std::pair<double, double> p) { return std::make_pair(p.first * 40, (12 - p.second) * 40); };
    std::vector<std::string> lines{"CALL build, FAST", "END", "CONSTRUCTION build"};
    char buf[200];
    auto [x0, y0] = px(pts[0]);
    std::snprintf(buf, sizeof buf, "POINT P0, %.2f, %.2f", x0, y0);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "CIRCLE c0, %.2f, %.2f, 40", x0, y0);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "IPOINT Q0, %.2f, %.2f", x0 - 20, y0 + 20);
    lines.push_back(buf);
    for (int i = 1; i <= n; ++i) {
        auto [qx, qy] = px(pts[size_t(i)]);
        std::string p = "P" + std::to_string(i - 1), q = "P" + std::to_string(i);
        std::string r = i >= 2 ? "P" + std::to_string(i - 2) : "Q0", k = std::to_string(i);
        std::snprintf(buf, sizeof buf, "POINT %s, %.2f, %.2f", q.c_str(), qx, qy);
        lines.push_back(buf);
        lines.push_back("l" + k + " = LINE " + p + ", " + q);
        std::snprintf(buf, sizeof buf, "CIRCLE c%d, %.2f, %.2f, 40", i, qx, qy);
        lines.push_back(buf);
        lines.push_back("X" + k + ", Y" + k + " = CROSS c" + std::to_string(i - 1) + ", c" + k);
        lines.push_back("U" + k + ", V" + k + " = CROSS l" + k + ", c" + k);
        lines.push_back("M" + k + " = MIDDLE " + p + ", " + q);
        lines.push_back("m" + k + " = MIDLINE " + p + ", " + q);
        lines.push_back("g" + k + " = ILINE " + p + ", " + r);
        lines.push_back("b" + k + " = BISECTOR g" + k + ", l" + k);
        std::snprintf(buf, sizeof buf, "IPOINT T%d, %.2f, %.2f", i, qx + 40 * std::cos(M_PI / 6),
                      qy - 40 * std::sin(M_PI / 6));
        lines.push_back(buf);
        lines.push_back("t" + k + ", s" + k + " = TANGENT T" + k + ", c" + k);
    }
    lines.push_back("REPEAT");
    return lines;
}

const std::vector<std::string>& mix() {
    static const std::vector<std::string> lines = mixScript(1000);
    return lines;
}

void runMix() {
    std::string error;
    displayResetHeadless("", error);
    RunContext context;
    std::vector<int32_t> codes, errorLines;
    if (compileScript(mix(), context, codes, errorLines) != 0) return;
    createObjectStores(context);
    runMainProgram(context);
}

void BM_MixRun(benchmark::State& state) {
    figureSetEnabled(state.range(0) != 0);
    for (auto _ : state) runMix();
    state.counters["items"] = double(currentFigure().size());
    figureSetEnabled(true);
}
BENCHMARK(BM_MixRun)->ArgName("keep")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExportMix(benchmark::State& state) {
    static const char* const kNames[] = {"/tmp/plx_bench_export.svg", "/tmp/plx_bench_export.pdf",
                                         "/tmp/plx_bench_export.png"};
    const char* path = kNames[state.range(0)];
    runMix();
    const FigureView figure = currentFigure();
    std::string error;
    for (auto _ : state) {
        if (!writeFigure(figure, figureWidth(), figureHeight(), path, 1, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["items"] = double(figure.size());
    std::remove(path);
}
BENCHMARK(BM_ExportMix)->ArgName("svg0_pdf1_png2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
