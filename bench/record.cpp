// record.cpp - what recording a lesson costs: the perpendicular-bisector lesson run headless
// to its end (25 s of virtual time), without and with a GIF recording, whole runs through the
// program's entry point as the command line starts them.
//
//   BM_Lesson/plain    the run alone
//   BM_Lesson/gif      the same run with --record lesson.gif
//   BM_GifCost         both runs alternately; counter ratio = with / without, medians of the
//                      real time (goal <= 1.3), goal_met 1 or 0; cpu_ratio the same for the
//                      processor time of the runs (steadier on a busy machine, no goal)
//   BM_DragGif         a lesson of 1000 drag frames, with / without (counter ratio)
// The GIF's size against FFmpeg's own two-pass GIF is measured by bench/gif_size.sh.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "host/host.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kLesson = std::string(PLX_SOURCE_DIR) + "/examples/perpendicular-bisector.plx";

fs::path scratch() {
    fs::path dir = fs::temp_directory_path() / ("plx_bench_record_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct RunTime {
    double real = 0, cpu = 0;  // seconds
};

// One whole run; returns its real and processor seconds.
RunTime runLesson(std::vector<std::string> args) {
    std::istringstream in("\n");
    std::ostringstream out, err;
    Console console{in, out, err};
    double cpuStart = cpuSeconds();
    auto start = Clock::now();
    hostMain(args, console);
    return {std::chrono::duration<double>(Clock::now() - start).count(), cpuSeconds() - cpuStart};
}

std::vector<std::string> lessonArgs(bool gif, const fs::path& dir) {
    std::vector<std::string> args = {"--headless", "--max-time", "25"};
    if (gif) args.insert(args.end(), {"--record", (dir / "lesson.gif").string()});
    args.push_back(kLesson);
    return args;
}

void BM_Lesson(benchmark::State& state) {
    fs::path dir = scratch();
    for (auto _ : state) runLesson(lessonArgs(state.range(0) == 1, dir));
    if (state.range(0) == 1) state.counters["gif_kB"] = double(fs::file_size(dir / "lesson.gif")) / 1000;
    fs::remove_all(dir);
}
BENCHMARK(BM_Lesson)->Arg(0)->Arg(1)->ArgName("gif")->Unit(benchmark::kMillisecond);

// Alternating runs, so a busy machine weighs on both alike; the medians' ratio.
void compareRuns(benchmark::State& state, const std::vector<std::string>& plain,
                 const std::vector<std::string>& recorded) {
    std::vector<double> without, with, withoutCpu, withCpu;
    for (auto _ : state) {
        RunTime a = runLesson(plain), b = runLesson(recorded);
        without.push_back(a.real);
        withoutCpu.push_back(a.cpu);
        with.push_back(b.real);
        withCpu.push_back(b.cpu);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double ratio = median(with) / median(without);
    state.counters["plain_ms"] = median(without) * 1000;
    state.counters["gif_ms"] = median(with) * 1000;
    state.counters["ratio"] = ratio;
    state.counters["goal_met"] = ratio <= 1.3 ? 1 : 0;
    state.counters["cpu_ratio"] = median(withCpu) / median(withoutCpu);
}

void BM_GifCost(benchmark::State& state) {
    fs::path dir = scratch();
    compareRuns(state, lessonArgs(false, dir), lessonArgs(true, dir));
    fs::remove_all(dir);
}
BENCHMARK(BM_GifCost)->Iterations(9)->Unit(benchmark::kMillisecond);

// A pupil drags a corner of the triangle for 2 s, a frame every 2 ms.
void BM_DragGif(benchmark::State& state) {
    fs::path dir = scratch();
    std::ostringstream events;
    events << "3000 down 100 330\n";
    for (int i = 1; i <= 1000; ++i) events << 3000 + 2 * i << " move " << 100 + i % 150 << " " << 330 - i % 120 << "\n";
    events << "5100 up\n5200 key Esc\n";
    {
        std::ofstream(dir / "drag.txt") << events.str();
    }
    std::string lesson = std::string(PLX_SOURCE_DIR) + "/examples/drag-triangle.plx";
    std::vector<std::string> plain = {"--headless", "--max-time", "8", "--input", (dir / "drag.txt").string(), lesson};
    std::vector<std::string> recorded = plain;
    recorded.insert(recorded.begin(), {"--record", (dir / "drag.gif").string()});
    compareRuns(state, plain, recorded);
    state.counters["gif_kB"] = double(fs::file_size(dir / "drag.gif")) / 1000;
    fs::remove_all(dir);
}
BENCHMARK(BM_DragGif)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
