// Fuzz target for the script compiler: any bytes, cut into lines at "\n", must compile to a
// result of 0, -1 or -2 with consistent tables, and every error must have a message; the
// warnings of any script name lines of it and have a text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "compiler/compiler.h"

static void check(bool condition) {
    if (!condition) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    ProgramStore program;
    SymbolTable symbols;
    std::vector<int32_t> counts, codes{42}, errorLines{42};
    for (const ScriptWarning& w : scriptWarnings(lines))
        check(w.line >= 1 && static_cast<size_t>(w.line) <= lines.size() && !w.text.empty());
    int32_t result = parseScript(lines, program, codes, errorLines, symbols, counts);
    check(result == 0 || result == -1 || result == -2);
    if (result != 0) {
        check(!codes.empty() && codes.size() == errorLines.size());
        for (size_t i = 0; i < codes.size(); ++i) {
            check(errorLines[i] >= 0 && static_cast<size_t>(errorLines[i]) <= lines.size());
            check(errorMessage(codes[i]) != messageText(5));
        }
        return 0;
    }
    check(codes.size() == 1 && codes[0] == 42);
    check(counts.size() == kTypeRows);
    for (int t = 0; t < kTypeRows; ++t)
        check(static_cast<size_t>(counts[static_cast<size_t>(t)]) == symbols.rows[static_cast<size_t>(t)].size());
    check(program.cells.size() == static_cast<size_t>(program.blocks) * static_cast<size_t>(program.slots) * kFields);
    int32_t procedures = program.get(0, 0, kHeaderProcCount);
    check(procedures < program.blocks);
    for (int32_t b = 0; b <= procedures; ++b) {
        int32_t end = program.get(b, 0, kHeaderEndIndex);
        check(end >= 0 && end < program.slots);
        if (b > 0) check(program.get(b, 0, kHeaderKind) >= kKindConstruction && program.get(b, 0, kHeaderKind) <= kKindAnimation);
    }
    check(!dumpProgram(program, symbols, counts).empty());
    return 0;
}
