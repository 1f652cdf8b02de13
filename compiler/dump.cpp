// dump.cpp - the listing of a compiled script (plexida --dump).
//
// Every slot with a non-zero field as unsigned 32-bit lowercase hexadecimal, the count table
// in decimal, then every symbol-table entry of rows 1 to 8. Tests compare it whole.
#include <cstdio>

#include "compiler/compiler.h"

static void appendHex(std::string& out, int32_t value) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, " %x", static_cast<unsigned>(value));
    out += buffer;
}

std::string dumpProgram(const ProgramStore& program, const SymbolTable& symbols,
                        const std::vector<int32_t>& counts) {
    std::string out = "store " + std::to_string(program.blocks) + " " + std::to_string(program.slots) + "\n";
    for (int32_t b = 0; b < program.blocks; ++b) {
        for (int32_t s = 0; s < program.slots; ++s) {
            const int32_t* fields = program.row(b, s);
            bool used = false;
            for (int f = 0; f < kFields && !used; ++f) used = fields[f] != 0;
            if (!used) continue;
            out += std::to_string(b) + " " + std::to_string(s);
            for (int f = 0; f < kFields; ++f) appendHex(out, fields[f]);
            out += "\n";
        }
    }
    out += "counts";
    for (int32_t c : counts) out += " " + std::to_string(c);
    out += "\n";
    for (int t = 1; t < kTypeRows; ++t) {
        const auto& row = symbols.rows[static_cast<size_t>(t)];
        for (size_t i = 0; i < row.size(); ++i)
            out += "name " + std::to_string(t) + " " + std::to_string(i) + " " + row[i] + "\n";
    }
    return out;
}
