// plxs_compile.cpp - the exported C routines for compiling scripts.
//
// A PlxProgram owns everything a compilation produced; the accessors hand out pointers into
// it that live until PLXS_FREEPROGRAM. No C++ exception crosses these routines.
#include <cstring>
#include <memory>
#include <exception>

#include "base/exported.h"
#include "compiler/compiler.h"
#include "include/plexida.h"

// Exports C entry points that compile an array of script lines into a heap-allocated PlxProgram
// and read its parts back. PLXS_PARSESCRIPT copies each line into its own string, runs parseScript
// to fill the program's store, symbol rows, type counts and error lists, and gives the program to
// the caller even when errors were found. The caller must release it with PLXS_FREEPROGRAM. Every
// accessor accepts a null program and then reports null or zero.
struct PlxProgram {
    ProgramStore program;
    SymbolTable symbols;
    std::vector<int32_t> counts = std::vector<int32_t>(kTypeRows, 0);
    std::vector<int32_t> errorCodes;
    std::vector<int32_t> errorLines;
};

PLX_API int32_t PLXS_PARSESCRIPT(const char* const* lines, const int32_t* lengths,
                                 const int32_t* lineCount, PlxProgram** program) {
    if (program == nullptr) return kBadArgument;
    *program = nullptr;
    // A null lines array is accepted only when there are no lines.
    if (lineCount == nullptr || *lineCount < 0 || (lines == nullptr && *lineCount > 0)) return kBadArgument;
    PLX_GUARD_BEGIN
    std::vector<std::string> text;
    text.reserve(static_cast<size_t>(*lineCount));
    for (int32_t i = 0; i < *lineCount; ++i) {
        const char* line = lines[i] ? lines[i] : "";
        // The lengths array is used only when it and the line are both non-null, and a negative
        // length becomes 0. Otherwise the length comes from strlen, so a null line becomes an
        // empty string.
        size_t length = lengths && lines[i] ? static_cast<size_t>(std::max(lengths[i], 0)) : std::strlen(line);
        text.emplace_back(line, length);
    }
    auto result = std::make_unique<PlxProgram>();  // freed if memory runs out on the way
    int32_t r = parseScript(text, result->program, result->errorCodes, result->errorLines,
                            result->symbols, result->counts);
    // On success the error lists are emptied, so PLXS_PROGRAMERRORS reports 0 errors.
    if (r == 0) {
        result->errorCodes.clear();
        result->errorLines.clear();
    }
    *program = result.release();
    return r;
    PLX_GUARD_END(kBadArgument)
}

PLX_API void PLXS_FREEPROGRAM(PlxProgram* program) { delete program; }

PLX_API const int32_t* PLXS_PROGRAMSTORE(const PlxProgram* program, int32_t* blocks, int32_t* slots) {
    if (blocks) *blocks = program ? program->program.blocks : 0;
    if (slots) *slots = program ? program->program.slots : 0;
    // The block and slot counts are written before this null check, so an empty store reports its
    // dimensions and returns null.
    if (program == nullptr || program->program.cells.empty()) return nullptr;
    return program->program.cells.data();
}

PLX_API const int32_t* PLXS_PROGRAMCOUNTS(const PlxProgram* program) {
    return program ? program->counts.data() : nullptr;
}

PLX_API const char* PLXS_PROGRAMSYMBOL(const PlxProgram* program, const int32_t* type,
                                       const int32_t* index, int32_t* length) {
    if (length) *length = 0;
    if (program == nullptr || type == nullptr || index == nullptr) return nullptr;
    if (*type < 0 || *type >= kTypeRows) return nullptr;
    const auto& row = program->symbols.rows[static_cast<size_t>(*type)];
    if (*index < 0 || static_cast<size_t>(*index) >= row.size()) return nullptr;
    const std::string& entry = row[static_cast<size_t>(*index)];
    if (length) *length = static_cast<int32_t>(entry.size());
    return entry.c_str();
}

PLX_API int32_t PLXS_PROGRAMERRORS(const PlxProgram* program, const int32_t** codes,
                                   const int32_t** lines) {
    if (codes) *codes = program ? program->errorCodes.data() : nullptr;
    if (lines) *lines = program ? program->errorLines.data() : nullptr;
    return program ? static_cast<int32_t>(program->errorCodes.size()) : 0;
}

PLX_API int32_t PLXS_ERRORMSG(const int32_t* code, char* text, int32_t size) {
    if (code == nullptr || (text == nullptr && size > 0)) return kBadArgument;
    std::string message;
    PLX_GUARD_BEGIN
    message = errorMessage(*code);
    PLX_GUARD_END(kBadArgument)
    if (text != nullptr && size > 0) {
        // The copy is cut to size - 1 bytes and always terminated. The full length is returned so
        // truncation can be detected: with size 8 and a 20-byte message, 7 bytes and a terminator
        // are written and 20 is returned.
        size_t n = std::min(message.size(), static_cast<size_t>(size - 1));
        std::memcpy(text, message.data(), n);
        text[n] = '\0';
    }
    return static_cast<int32_t>(message.size());
}
