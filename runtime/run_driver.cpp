// run_driver.cpp - PLXS_RUNSCRIPT: one run of a script held in memory.
//
// A run resets the drawing settings, compiles the lines, creates the object stores from the
// count table and runs block 0, the main program. Compilation errors end the run before any
// store is created or anything is drawn. Everything the run creates lives in one RunContext
// that is released when the run returns.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/run_driver.h"

#include "drawing/export.h"
#include "platform/display.h"
#include "runtime/interpreter.h"
#include "base/exported.h"

namespace {

// The result for arguments a C caller got wrong, as the compiling routines give it.
constexpr int32_t kBadArguments = -3;

// The shape the tables have before the compiler sizes them for the script.
constexpr int32_t kInitialBlocks = 5;
constexpr int32_t kInitialSlots = 13;

// Entry t of the count table, 0 when the table is shorter or the entry negative.
size_t countOf(const std::vector<int32_t>& counts, int type) {
    if (size_t(type) >= counts.size() || counts[type] < 0) return 0;
    return size_t(counts[type]);
}

}  // namespace

int32_t compileScript(const std::vector<std::string>& lines, RunContext& context,
                      std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines) {
    return compileScriptLines(std::vector<std::string_view>(lines.begin(), lines.end()), context,
                              errorCodes, errorLines);
}

int32_t compileScriptLines(const std::vector<std::string_view>& lines, RunContext& context,
                           std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                           std::vector<ScriptWarning>* warnings) {
    context = RunContext{};
    context.program.reshape(kInitialBlocks, kInitialSlots);
    for (std::vector<std::string>& row : context.symbols.rows) row.resize(1);
    PLX_INIT();  // every run starts from the default settings, whatever an earlier run changed
    return parseScriptLines(lines, context.program, errorCodes, errorLines, context.symbols,
                            context.counts, warnings);
}

void createObjectStores(RunContext& context) {
    // Each count is the highest index of its store: one record more than there are names.
    size_t points = countOf(context.counts, kTypePoint);
    size_t lines = countOf(context.counts, kTypeLine);
    size_t circles = countOf(context.counts, kTypeCircle);
    context.points.assign(points + 1, Point{});
    context.lines.assign(lines + 1, Line{});
    context.circles.assign(circles + 1, Circle{});
    context.visible.assign(std::max({points, lines, circles}) + 1, 0);
}

int32_t checkScript(const std::vector<std::string>& lines, std::vector<int32_t>& errorCodes,
                    std::vector<int32_t>& errorLines) {
    RunContext context;
    return compileScript(lines, context, errorCodes, errorLines);
}

int32_t checkScriptLines(const std::vector<std::string_view>& lines, std::vector<int32_t>& errorCodes,
                         std::vector<int32_t>& errorLines, std::vector<ScriptWarning>* warnings) {
    RunContext context;
    return compileScriptLines(lines, context, errorCodes, errorLines, warnings);
}

static int32_t runCompiled(const std::vector<std::string_view>& lines, std::vector<int32_t>& errorCodes,
                           std::vector<int32_t>& errorLines, std::vector<ScriptWarning>* warnings,
                           bool closingLogo) {
    // Memory that runs out anywhere (the interpreter reports it for the procedure it was in)
    // ends the run with a run-time error, never with an exception.
    int32_t result = 0;
    displayStartRun();
    try {
        RunContext context;
        result = compileScriptLines(lines, context, errorCodes, errorLines, warnings);
        if (result != 0) return result;
        createObjectStores(context);
        // The main program at pace 0 with no page yet; the window opens at its first drawing.
        result = runMainProgram(context);
    } catch (const std::exception&) {
        result = runtimeErrorCode(0, kRunErrOutOfMemory);
    }
    try {
        displayTakeSnapshot();  // the screen as the lesson leaves it, before the closing logo
        writeRunExports();      // and the figure on its page
        if (closingLogo) showClosingLogo();
    } catch (const std::exception&) {
    }
    return result;
}

int32_t runScript(const std::vector<std::string>& lines, std::vector<int32_t>& errorCodes,
                  std::vector<int32_t>& errorLines) {
    return runCompiled(std::vector<std::string_view>(lines.begin(), lines.end()), errorCodes,
                       errorLines, nullptr, true);
}

int32_t runScriptKeepingPicture(const std::vector<std::string>& lines,
                                std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines) {
    return runCompiled(std::vector<std::string_view>(lines.begin(), lines.end()), errorCodes,
                       errorLines, nullptr, false);
}

int32_t runScriptLines(const std::vector<std::string_view>& lines, std::vector<int32_t>& errorCodes,
                       std::vector<int32_t>& errorLines, std::vector<ScriptWarning>* warnings) {
    return runCompiled(lines, errorCodes, errorLines, warnings, true);
}

int32_t runScriptLinesKeepingPicture(const std::vector<std::string_view>& lines,
                                     std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                                     std::vector<ScriptWarning>* warnings) {
    return runCompiled(lines, errorCodes, errorLines, warnings, false);
}

// ---- The exported routine --------------------------------------------------------------------

std::vector<int32_t> listToVector(const Int32List* list) {
    if (list == nullptr || list->items == nullptr || list->count <= 0) return {};
    return std::vector<int32_t>(list->items, list->items + list->count);
}

void vectorToList(const std::vector<int32_t>& values, Int32List* list) {
    if (list == nullptr) return;
    size_t bytes = std::max<size_t>(1, values.size()) * sizeof(int32_t);
    void* items = std::realloc(list->items, bytes);
    if (items == nullptr) return;
    list->items = static_cast<int32_t*>(items);
    if (!values.empty()) std::memcpy(list->items, values.data(), values.size() * sizeof(int32_t));
    list->count = int32_t(values.size());
}

PLX_API int32_t PLXS_RUNSCRIPT(const char* const* lines, const int32_t* lengths,
                               const int32_t* lineCount, Int32List* errorCodes,
                               Int32List* errorLines) {
    if (lineCount == nullptr || *lineCount < 0 || (*lineCount > 0 && lines == nullptr)) {
        return kBadArguments;
    }
    PLX_GUARD_BEGIN
    std::vector<std::string> script;
    script.reserve(size_t(*lineCount));
    for (int32_t i = 0; i < *lineCount; ++i) {
        if (lines[i] == nullptr) script.emplace_back();
        else if (lengths != nullptr) script.emplace_back(lines[i], size_t(std::max(0, lengths[i])));
        else script.emplace_back(lines[i]);
    }
    std::vector<int32_t> codes = listToVector(errorCodes);
    std::vector<int32_t> errors = listToVector(errorLines);
    int32_t result = runScript(script, codes, errors);
    if (result == -1 || result == -2) {
        vectorToList(codes, errorCodes);
        vectorToList(errors, errorLines);
    }
    return result;
    PLX_GUARD_END(runtimeErrorCode(0, kRunErrOutOfMemory))
}
