// Compiling generated lessons of 10,000 to 1,000,000 lines: points, lines, circles,
// crossings, CONSTRUCTION procedures with parameters and their calls, menus. The lines are
// spread over about sqrt(n) blocks of about sqrt(n) lines, the shape of a long lesson made of
// many procedures, so the program store grows with n. Time per line should stay flat.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "host/host.h"

namespace {

// One main-program statement of the cycle, numbered i.
std::string mainLine(int i, int procedures) {
    std::string n = std::to_string(i / 12);
    switch (i % 12) {
        case 0: return "POINT P" + n + ", " + std::to_string(i % 600) + ", 20";
        case 1: return "POINT Q" + n + ", 30, " + std::to_string(i % 400);
        case 2: return "l" + n + " = LINE P" + n + ", Q" + n + ", DEFAULT, 0xFF0000";
        case 3: return "CIRCLE c" + n + ", 320, 240, 55.5, (0, 128, 255)";
        case 4: return "X" + n + ", Y" + n + " = CROSS c" + n + ", l" + n;
        case 5: return "M" + n + " = MIDDLE P" + n + ", Q" + n;
        case 6: return "CALL con" + std::to_string((i / 12) % procedures) + ", P" + n + ", Q" + n;
        case 7: return "MENU";
        case 8: return "MENUITEM \"choice " + n + "\"";
        case 9: return "EXITMENU";
        case 10: return "ENDMENU";
        default: return "TEXT \"step " + n + "\", 0xFFFFFF";
    }
}

const char* const kBody[] = {
    "M = MIDDLE P, Q", "l = LINE P, Q", "c = CIRCLE P, Q", "X, Y = CROSS c, l",
    "m = MIDLINE P, Q", "R = ADVANCETO P, Q, 10", "MARKPOINT M", "FILL P, Q, M",
};

std::vector<std::string> lesson(int lines) {
    int perBlock = std::max(16, static_cast<int>(std::sqrt(lines)));
    int procedures = std::max(1, lines / perBlock - 1);
    int bodyLines = perBlock - 2;
    int mainLines = lines - procedures * perBlock - 1;
    std::vector<std::string> script;
    script.reserve(static_cast<size_t>(lines));
    for (int i = 0; i < mainLines; ++i) script.push_back(mainLine(i, procedures));
    script.push_back("END");
    for (int p = 0; p < procedures; ++p) {
        script.push_back("CONSTRUCTION con" + std::to_string(p) + " P Q");
        for (int i = 0; i < bodyLines; ++i) script.push_back(kBody[i % 8]);
        script.push_back("REPEAT");
    }
    return script;
}

void compileLesson(benchmark::State& state) {
    std::vector<std::string> script = lesson(static_cast<int>(state.range(0)));
    ProgramStore program;
    SymbolTable symbols;
    std::vector<int32_t> counts, codes, lines;
    for (auto _ : state) {
        int32_t result = parseScript(script, program, codes, lines, symbols, counts);
        if (result != 0) state.SkipWithError(errorMessage(codes.at(0)).c_str());
        benchmark::DoNotOptimize(program.cells.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(script.size()));
    state.counters["storeMB"] = static_cast<double>(program.cells.size()) * 4 / 1e6;
}

// Reading a lesson file of n lines into the script's line list, as the program does before
// compiling. Time per line should stay flat here too.
void readLesson(benchmark::State& state) {
    std::vector<std::string> script = lesson(static_cast<int>(state.range(0)));
    std::string path = "bench-read-" + std::to_string(state.range(0)) + ".plx";
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            state.SkipWithError("cannot write the lesson file");
            return;
        }
        for (const std::string& line : script) {
            std::fwrite(line.data(), 1, line.size(), file);
            std::fputs("\r\n", file);
        }
        std::fclose(file);
    }
    for (auto _ : state) {
        std::vector<std::string> lines = readScriptLines(path);
        if (lines.size() != script.size()) state.SkipWithError("lines lost");
        benchmark::DoNotOptimize(lines.data());
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(script.size()));
}

}  // namespace

BENCHMARK(readLesson)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(compileLesson)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
