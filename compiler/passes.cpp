// passes.cpp - the two passes over the script and parseScript, which runs them.
//
// The first pass surveys the script to size the tables, then analyses every line: it fixes
// the type of every name, lays out the blocks and writes each statement's opcode into the slot
// the statement will occupy. The second pass, run only when the first found no error, compiles
// every line completely into the same slots. Both record each error with its 1-based line and
// go on with the next line.
#include <algorithm>
#include <cstring>
#include <optional>

#include "base/pages.h"
#include "compiler/internal.h"

namespace plxc {

static void addError(Compilation& c, int32_t code, int32_t line) {
    c.errorCodes.push_back(code);
    c.errorLines.push_back(line);
}

// ---- Survey -----------------------------------------------------------------------------------

struct Survey {
    bool endFound = false;
    int32_t headers = 0;
    int32_t boundL = 0;
};

// Looks at token 0 of every line: procedure headers, REPEATs and the END of the main program.
static Survey survey(const std::vector<std::string_view>& lines) {
    Survey s;
    int64_t latestHeader = 0;
    for (size_t j = 0; j < lines.size(); ++j) {
        // Most lines are told by the first byte of their first token, before it is cut.
        std::string_view text = lines[j];
        size_t first = 0;
        while (first < text.size() && kSeparator[static_cast<unsigned char>(text[first])]) ++first;
        if (first >= text.size() || !mayBeginBlockKeyword(text[first])) continue;
        size_t pos = 0;
        std::string_view token;
        if (!nextToken(text, pos, token) || !mayOpenOrCloseBlock(token)) continue;
        int32_t code = keywordCode(token);
        int64_t line = static_cast<int64_t>(j);
        if (code >= kOpConstruction && code <= kOpAnimation) {
            if (s.headers == 0) s.boundL = static_cast<int32_t>(std::min<int64_t>(line, INT32_MAX - 8));
            ++s.headers;
            latestHeader = line;
        } else if (code == kOpRepeat) {
            s.boundL = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(s.boundL, line - latestHeader), INT32_MAX - 8));
        } else if (code == kOpEnd && s.headers == 0) {
            s.endFound = true;
        }
    }
    if (s.headers == 0) s.boundL = static_cast<int32_t>(std::min<int64_t>(
                                      std::max<int64_t>(static_cast<int64_t>(lines.size()) - 1, 0), INT32_MAX - 8));
    return s;
}

// ---- Store shape ------------------------------------------------------------------------------

static bool withinLimit(int64_t blocks, int64_t slots) {
    return blocks * slots * kFields <= kMaxStoreCells;
}

// Gives the store `slotCount` slots per block, keeping every block's rows.
static void relayout(ProgramStore& program, int32_t slotCount) {
    ProgramStore wider;
    wider.reshape(program.blocks, slotCount);
    int32_t keep = std::min(program.slots, slotCount);
    for (int32_t b = 0; b < program.blocks; ++b)
        std::copy_n(program.row(b, 0), static_cast<size_t>(keep) * kFields, &wider.at(b, 0, 0));
    program = std::move(wider);
}

// Makes room for `slot` when statements outrun the survey's bound (statements after the
// procedures, a procedure without REPEAT). False when the store would pass its limit.
static bool ensureSlot(ProgramStore& program, int32_t slot) {
    if (slot < program.slots) return true;
    int64_t limit = kMaxStoreCells / (static_cast<int64_t>(program.blocks) * kFields);
    if (slot >= limit) return false;
    int64_t grown = std::max<int64_t>(slot + 1, program.slots + program.slots / 2 + 8);
    relayout(program, static_cast<int32_t>(std::min(grown, limit)));
    return true;
}

// ---- First pass -------------------------------------------------------------------------------

// A header accepted by the line analysis opens block procCount + 1 from the note in the main
// program's current slot.
static void openProcedure(Compilation& c, int32_t keyword, int32_t line) {
    if (c.block != 0) return addError(c, makeErrorCode(kErrNestedProcedures), line);
    int32_t p = c.procCount + 1;
    if (p >= c.program.blocks) return addError(c, makeErrorCode(kErrInternal), line);
    c.resumeSlot = c.slot - 1;
    c.procCount = p;
    c.program.at(0, 0, kHeaderProcCount) = p;
    c.program.at(p, 0, kHeaderKind) = keyword - kOpConstruction + 1;
    c.program.at(p, 0, kHeaderParamCount) = c.program.at(0, c.slot, kHeaderParamCount);
    c.program.at(p, 0, kHeaderNameIndex) = c.program.at(0, c.slot, kHeaderNameIndex);
    c.procedureByName.emplace(c.program.at(0, c.slot, kHeaderNameIndex), p);
    c.block = p;
    c.slot = keyword == kOpConstruction ? 2 : 1;
}

// Moves to the next slot after an accepted line whose opcode is `word`.
static void advanceFirst(Compilation& c, int32_t word, int32_t line) {
    if (word >= kOpConstruction && word <= kOpAnimation) return openProcedure(c, word, line);
    if (word == kOpRepeat && c.block != 0) {
        c.program.at(c.block, 0, kHeaderEndIndex) = c.slot + 1;
        c.block = 0;
        c.slot = c.resumeSlot + 1;
        return;
    }
    // A REPEAT in the main program takes its slot like any statement; the second pass
    // rejects it.
    if (word != 0) ++c.slot;
}

// Lines the first pass analyses before the warnings read them: the kept tokens of that many
// lines stay in the nearer caches for the warnings, and a settled line's tokens are given up
// once read (the second pass takes its result alone), so that a big script's tokens are never
// all kept at once.
constexpr size_t kWarnedStretch = 2048;

// Gives up the kept tokens of the settled lines from `begin` to `end`, the last lines kept: the
// tokens of the others move down over them. A line whose tokens are given up counts as one not
// kept (were it compiled again, it would be recognised again).
static void forgetSettledTokens(Compilation& c, size_t begin, size_t end) {
    Compilation::RecognisedLine* lines = c.recognisedLines.data();
    while (begin < end && lines[begin].count == Compilation::kUnknown) ++begin;
    if (begin == end) return;
    size_t to = lines[begin].first;
    for (size_t j = begin; j < end; ++j) {
        Compilation::RecognisedLine& kept = lines[j];
        if (kept.count == Compilation::kUnknown) continue;
        if (kept.settled != Compilation::kNotSettled) {
            kept.count = Compilation::kUnknown;
        } else {
            if (kept.first != to)
                std::memmove(&c.recognisedTokens[to], &c.recognisedTokens[kept.first],
                             kept.count * sizeof(Compilation::RecognisedToken));
            kept.first = static_cast<uint32_t>(to);
            to += kept.count;
        }
    }
    c.recognisedTokens.resize(to);
}

// Lines a look-up of the names a line declares is asked for ahead of its analysis.
constexpr size_t kNamesAhead = 4;

// Asks for the name table's slots of the first two tokens of a line (where a statement
// declares its names: "l = LINE ..", "X, Y = CROSS ..", "POINT P, .."), so that by the time the
// line is analysed they have come from memory: a script's first use of each name is a look-up
// far in a big table, which the small table of names found last cannot answer. Only a guess:
// the tokens are cut as nextToken cuts plain tokens, in the line's first 64 bytes.
static void prefetchDeclaredNames(const Compilation& c, std::string_view line) {
    if (!c.names.big()) return;
    const char* p = line.data();
    const char* end = p + std::min<size_t>(line.size(), 64);
    for (int k = 0; k < 2; ++k) {
        while (p < end && kSeparator[static_cast<unsigned char>(*p)]) ++p;
        const char* start = p;
        while (p < end && !kSeparator[static_cast<unsigned char>(*p)]) ++p;
        if (p == start || p == end) return;
        if (static_cast<unsigned char>((*start | 0x20) - 'a') < 26 && p - start <= 8)
            c.names.prefetch(std::string_view(start, size_t(p - start)));
    }
}

static int32_t firstPass(Compilation& c) {
    Survey s = survey(c.lines);
    if (!s.endFound) {
        addError(c, makeErrorCode(kErrNoEnd), 0);
        return 1;
    }
    int64_t blocks = static_cast<int64_t>(s.headers) + 1;
    int64_t slots = static_cast<int64_t>(s.boundL) + 3;
    if (!withinLimit(blocks, slots)) {
        addError(c, makeErrorCode(kErrScriptTooLarge), 0);
        return 1;
    }
    c.program.reshape(static_cast<int32_t>(blocks), static_cast<int32_t>(slots));
    for (auto& row : c.symbols.rows) row.clear();
    c.counts.assign(kTypeRows, 0);
    c.boundL = s.boundL;
    // A script declares about a name a line (at most kMaxNamesPerType of each type): room for
    // that many in the name table's list, so that it never moves (its hash table grows with the
    // names actually declared).
    c.names.reserve(std::min<size_t>(c.lines.size(), size_t(kMaxNamesPerType) * 4));
    int32_t highest = 0;  // highest slot any block uses, its endIndex slot included
    // Each line's record is added as the line comes (written once, where it is about to be
    // used), into room for them all.
    c.recognisedLines.reserve(c.lines.size());
    preferHugePages(c.recognisedLines.data(), c.lines.size() * sizeof(Compilation::RecognisedLine));
    // Room for every token the lines can hold (one byte and a separator each, at most 20 a
    // line): reserved, not touched, so the list never moves as it grows.
    size_t tokenBound = 0;
    for (std::string_view line : c.lines) tokenBound += std::min<size_t>((line.size() + 1) / 2, kMaxTokens);
    c.recognisedTokens.reserve(tokenBound);
    preferHugePages(c.recognisedTokens.data(), tokenBound * sizeof(Compilation::RecognisedToken));
    size_t stretch = 0;  // the first line the warnings have not read
    for (size_t j = 0; j < c.lines.size(); ++j) {
        if (c.warnings != nullptr && j - stretch >= kWarnedStretch) {
            c.warnings->linesBefore(j);
            forgetSettledTokens(c, stretch, j);
            stretch = j;
        }
        if (j + kNamesAhead < c.lines.size()) prefetchDeclaredNames(c, c.lines[j + kNamesAhead]);
        c.recognisedLines.emplace_back();
        c.lineIndex = j;
        int32_t line = static_cast<int32_t>(std::min<size_t>(j + 1, INT32_MAX));
        if (!ensureSlot(c.program, c.slot)) {
            addError(c, makeErrorCode(kErrScriptTooLarge), line);
            continue;
        }
        int32_t r = analyseLine(c, c.lines[j]);
        if (r == 255) continue;
        if (r != 0) {
            addError(c, r, line);
            continue;
        }
        // A statement needs the slot after it for its block's endIndex; a header's note lies
        // in the main program's endIndex slot itself. (A settled statement's slot holds its
        // whole instruction, whose opcode is the first pass's.)
        int32_t word = c.program.at(c.block, c.slot, 0) & (kOpcodeMask | kIFormFlag);
        highest = std::max(highest, (word >= kOpConstruction && word <= kOpAnimation) ? c.slot : c.slot + 1);
        advanceFirst(c, word, line);
    }
    c.program.at(0, 0, kHeaderEndIndex) = c.resumeSlot + 1;
    if (c.block == 0) c.program.at(0, 0, kHeaderEndIndex) = c.slot;
    int32_t needed = std::max(s.boundL + 3, highest + 1);
    if (needed != c.program.slots) relayout(c.program, needed);
    return static_cast<int32_t>(c.errorCodes.size());
}

// After a first pass with errors, the store as the first pass alone leaves it: each settled
// statement's slot back to its opcode. Settled slots lie in the procedures and in the main
// program before the first header's note; every other slot there holds an opcode alone.
static void unsettle(ProgramStore& program, int32_t firstNoteSlot) {
    for (int32_t b = 0; b < program.blocks; ++b) {
        int32_t end = b == 0 ? std::min(firstNoteSlot, program.slots) : program.slots;
        for (int32_t k = 1; k < end; ++k) {
            int32_t* fields = &program.at(b, k, 0);
            fields[0] &= kOpcodeMask | kIFormFlag;
            std::fill(fields + 1, fields + kFields, 0);
        }
    }
}

// ---- Second pass ------------------------------------------------------------------------------

static bool isConstructionHeader(std::string_view line) {
    static constexpr char kPrefix[] = "CONSTRUCTION ";
    if (line.size() < 13) return false;
    for (size_t i = 0; i < 13; ++i) {
        char ch = line[i];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        if (ch != kPrefix[i]) return false;
    }
    return true;
}

// Fills every CONSTRUCTION's parameter row before any call is checked against it.
static void compileConstructionHeaders(Compilation& c) {
    int32_t keyword = 0;
    for (size_t j = 0; j < c.lines.size(); ++j) {
        std::string_view line = c.lines[j];
        if (!isConstructionHeader(line)) continue;
        c.lineIndex = j;
        c.block = 0;
        c.slot = 0;
        compileLine(c, line, keyword);
    }
}

// Moves to the next slot after a line compiled without error.
static void advanceSecond(Compilation& c, int32_t keyword, int32_t mainSlot, int32_t line) {
    if (!c.program.contains(c.block, c.slot)) return;
    if (keyword >= kOpConstruction && keyword <= kOpAnimation) {
        c.resumeSlot = mainSlot - 1;
        int32_t kind = c.program.at(c.block, 0, kHeaderKind);
        if (kind < kKindConstruction || kind > kKindAnimation) {
            addError(c, makeErrorCode(kErrInternal), line);
            ++c.slot;
            return;
        }
        c.slot = kind == kKindConstruction ? 2 : 1;
        return;
    }
    int32_t word = c.program.at(c.block, c.slot, 0);
    if (word == kOpRepeat) {
        c.block = 0;
        c.slot = c.resumeSlot + 1;
    } else if (word != 0) {
        ++c.slot;
    }
}

static int32_t secondPass(Compilation& c) {
    c.secondPass = true;
    c.claimed.assign(static_cast<size_t>(c.program.slots), 0);
    prepareMenuWalk(c);
    compileConstructionHeaders(c);
    c.block = 0;
    c.slot = 1;
    c.resumeSlot = 0;
    for (size_t j = 0; j < c.lines.size(); ++j) {
        int32_t line = static_cast<int32_t>(std::min<size_t>(j + 1, INT32_MAX));
        int32_t settled = c.recognisedLines[j].settled;
        if (settled != Compilation::kNotSettled && !c.diverged) {
            // Compiled by the first pass in this very slot, which it leaves like any statement.
            if (settled != 0) addError(c, settled, line);
            ++c.slot;
            continue;
        }
        int32_t mainSlot = c.slot;
        int32_t keyword = 0;
        c.lineIndex = j;
        int32_t r = compileLine(c, c.lines[j], keyword);
        if (r == 255) continue;
        if (r != 0) {
            addError(c, r, line);
            ++c.slot;
            // A header or REPEAT rejected here leaves the slots the first pass gave the lines
            // after it, settled or not.
            bool movesBlocks = keyword == 0 || keyword == kOpRepeat ||
                               (keyword >= kOpConstruction && keyword <= kOpAnimation);
            if (movesBlocks) c.diverged = true;
            continue;
        }
        advanceSecond(c, keyword, mainSlot, line);
    }
    return static_cast<int32_t>(c.errorCodes.size());
}

static int32_t compile(Compilation& c) {
    if (firstPass(c) > 0) {
        if (c.anySettled) unsettle(c.program, c.firstNoteSlot);
        return -1;
    }
    return secondPass(c) > 0 ? -2 : 0;
}

}  // namespace plxc

int32_t parseScript(const std::vector<std::string>& lines, ProgramStore& program,
                    std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                    SymbolTable& symbols, std::vector<int32_t>& counts) {
    return parseScriptLines(std::vector<std::string_view>(lines.begin(), lines.end()), program,
                            errorCodes, errorLines, symbols, counts);
}

namespace plxc {

static int32_t parse(const std::vector<std::string_view>& lines, ProgramStore& program,
                     std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                     SymbolTable& symbols, std::vector<int32_t>& counts,
                     std::vector<ScriptWarning>* warnings, bool settleEarly) {
    for (;;) {
        Compilation c{lines, program, symbols, counts};
        c.settleEarly = settleEarly;
        std::optional<KeptTokenWarnings> found;
        if (warnings != nullptr) c.warnings = &found.emplace(c);
        int32_t result = compile(c);
        // Rarely (a header or REPEAT the second pass rejects) compiled again without settling,
        // so that the failed store is the one the two passes alone leave.
        if (c.diverged && settleEarly) {
            settleEarly = false;
            continue;
        }
        if (warnings != nullptr) *warnings = found->finish();
        if (result != 0) {
            errorCodes = std::move(c.errorCodes);
            errorLines = std::move(c.errorLines);
        }
        return result;
    }
}

int32_t parseScriptLinesUnsettled(const std::vector<std::string_view>& lines, ProgramStore& program,
                                  std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                                  SymbolTable& symbols, std::vector<int32_t>& counts,
                                  std::vector<ScriptWarning>* warnings) {
    return parse(lines, program, errorCodes, errorLines, symbols, counts, warnings, false);
}

}  // namespace plxc

int32_t parseScriptLines(const std::vector<std::string_view>& lines, ProgramStore& program,
                         std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                         SymbolTable& symbols, std::vector<int32_t>& counts,
                         std::vector<ScriptWarning>* warnings) {
    return plxc::parse(lines, program, errorCodes, errorLines, symbols, counts, warnings, true);
}
