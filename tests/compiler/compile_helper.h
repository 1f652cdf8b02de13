// compile_helper.h - compiles a script given as one text with "\n" between lines.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compiler/compiler.h"

// Everything parseScript fills, plus its result; codes and lines run side by side, one pair per
// error.
struct Compiled {
    int32_t result = 0;
    ProgramStore program;
    SymbolTable symbols;
    std::vector<int32_t> counts;
    std::vector<int32_t> codes;
    std::vector<int32_t> lines;
    // A pointer to the fields of one (block, slot) row of the store.
    const int32_t* at(int32_t block, int32_t slot) const { return program.row(block, slot); }
};

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The loop runs up to text.size() inclusive, so the text after the last "\n" is a line too; an
    // empty text yields one empty line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

inline Compiled compileLines(const std::vector<std::string>& lines) {
    Compiled c;
    c.result = parseScript(lines, c.program, c.codes, c.lines, c.symbols, c.counts);
    return c;
}

// The lines of a script file, without their line ends (LF or CR LF).
inline std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes the LF, and only a CR right before it is dropped, so a CR inside a line
        // stays; a last line without an LF is still read.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline Compiled compileText(const std::string& text) { return compileLines(splitLines(text)); }
