// run_driver.h - one run of a script: compile it, create its object stores, run the main
// program.
//
// A run owns everything in its RunContext for its whole length: the compiled program, the
// symbol and count tables, the point, line and circle stores and the visibility flags. The
// interpreter receives the context by reference and every procedure invocation shares it; it
// is released when the run ends. Stores are indexed by symbol index, 0 to the count of names
// of their type inclusive (one record more than there are names), and start filled with zero
// bytes: an object the script never sets lies at (0, 0) and is not undefined.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compiler.h"
#include "include/plexida.h"

// Bits of a visibility flag: one byte serves the point, the line and the circle of one index.
constexpr uint8_t kPointShown = 1;
constexpr uint8_t kLineShown = 2;
constexpr uint8_t kCircleShown = 4;

struct RunContext {
    ProgramStore program;          // compiled program, (block, slot, field)
    SymbolTable symbols;           // names by type; row 8 holds the literal strings
    std::vector<int32_t> counts;   // number of names per type code
    std::vector<Point> points;     // indexes 0 to counts[1]
    std::vector<Line> lines;       // indexes 0 to counts[2]
    std::vector<Circle> circles;   // indexes 0 to counts[3]
    std::vector<uint8_t> visible;  // kPointShown | kLineShown | kCircleShown, 0 to the largest count
};

// Resets the drawing settings and compiles the lines into `context` (steps that open every
// run). Returns 0, or the compiler's -1 / -2 with the error lists filled; nothing is drawn.
int32_t compileScript(const std::vector<std::string>& lines, RunContext& context,
                      std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines);
// With `warnings`, also the lines' warnings (scriptLineWarnings), found alongside.
int32_t compileScriptLines(const std::vector<std::string_view>& lines, RunContext& context,
                           std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                           std::vector<ScriptWarning>* warnings = nullptr);

// Creates the four object stores from the count table of a compiled context.
void createObjectStores(RunContext& context);

// Compiles without running: the result of compileScript, the context thrown away.
int32_t checkScript(const std::vector<std::string>& lines, std::vector<int32_t>& errorCodes,
                    std::vector<int32_t>& errorLines);
// The same over views of the lines (--check reads the script as one buffer); with `warnings`
// (may be nullptr) also the lines' warnings.
int32_t checkScriptLines(const std::vector<std::string_view>& lines, std::vector<int32_t>& errorCodes,
                         std::vector<int32_t>& errorLines, std::vector<ScriptWarning>* warnings);

// The whole run. Returns -1 or -2 for compilation errors, else the main program's result:
// 0 (ended or Exit), 255 (END) or a run-time error (code in bits 0-15, procedure in 16-31).
int32_t runScript(const std::vector<std::string>& lines, std::vector<int32_t>& errorCodes,
                  std::vector<int32_t>& errorLines);
// The same over views of the lines (a script read as one buffer needs no copy of each line);
// with `warnings` (may be nullptr) also the lines' warnings, found while compiling.
int32_t runScriptLines(const std::vector<std::string_view>& lines, std::vector<int32_t>& errorCodes,
                       std::vector<int32_t>& errorLines, std::vector<ScriptWarning>* warnings);

// runScript without the closing logo: the window keeps the lesson's last picture (--watch).
int32_t runScriptKeepingPicture(const std::vector<std::string>& lines,
                                std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines);
int32_t runScriptLinesKeepingPicture(const std::vector<std::string_view>& lines,
                                     std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                                     std::vector<ScriptWarning>* warnings);

// Copies between a C caller's error list and a vector. vectorToList keeps the old list when
// the memory for the new one cannot be had.
std::vector<int32_t> listToVector(const Int32List* list);
void vectorToList(const std::vector<int32_t>& values, Int32List* list);
