// Fuzz target for the script compiler: any bytes, cut into lines at "\n", must compile to a
// result of 0, -1 or -2 with consistent tables, and every error must have a message; the
// warnings of any script name lines of it and have a text, and are the same when found
// alongside a compilation; statements compiled early by the first pass change nothing.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compiler.h"
#include "compiler/internal.h"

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
    std::vector<ScriptWarning> warnings = scriptWarnings(lines);
    for (const ScriptWarning& w : warnings)
        check(w.line >= 1 && static_cast<size_t>(w.line) <= lines.size() && !w.text.empty());
    auto checkSameWarnings = [&warnings](const std::vector<ScriptWarning>& other) {
        check(other.size() == warnings.size());
        for (size_t i = 0; i < warnings.size(); ++i)
            check(other[i].line == warnings[i].line && other[i].text == warnings[i].text);
    };
    int32_t result = parseScript(lines, program, codes, errorLines, symbols, counts);
    check(result == 0 || result == -1 || result == -2);
    // Found alongside a compilation, the warnings are the same, and so is the compilation.
    {
        std::vector<std::string_view> views(lines.begin(), lines.end());
        ProgramStore program2;
        SymbolTable symbols2;
        std::vector<int32_t> counts2, codes2{42}, errorLines2{42};
        std::vector<ScriptWarning> alongside;
        check(parseScriptLines(views, program2, codes2, errorLines2, symbols2, counts2, &alongside) == result);
        check(codes2 == codes && errorLines2 == errorLines);
        checkSameWarnings(alongside);
        if (result == 0) check(dumpProgram(program2, symbols2, counts2) == dumpProgram(program, symbols, counts));
    }
    // Statements the first pass settles change nothing, not even the store of a failure.
    {
        std::vector<std::string_view> views(lines.begin(), lines.end());
        ProgramStore program3;
        SymbolTable symbols3;
        std::vector<int32_t> counts3, codes3{42}, errorLines3{42};
        std::vector<ScriptWarning> unsettled;
        check(plxc::parseScriptLinesUnsettled(views, program3, codes3, errorLines3, symbols3, counts3,
                                              &unsettled) == result);
        check(codes3 == codes && errorLines3 == errorLines && counts3 == counts);
        check(symbols3.rows == symbols.rows);
        check(program3.blocks == program.blocks && program3.slots == program.slots);
        check(program3.cells.size() == program.cells.size());
        for (size_t i = 0; i < program.cells.size(); ++i) check(program3.cells[i] == program.cells[i]);
        checkSameWarnings(unsettled);
    }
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
