// Untrusted scripts: huge lines, huge scripts, odd bytes, and the limits that keep the tables
// bounded. Every case must end with the errors the script deserves, never a crash or a hang.
#include <gtest/gtest.h>

#include "include/plexida.h"
#include "tests/compiler/compile_helper.h"

namespace {

// Pairs each error code with its line so a whole error list compares in one check.
std::vector<std::pair<int32_t, int32_t>> errorsOf(const Compiled& c) {
    std::vector<std::pair<int32_t, int32_t>> errors;
    for (size_t i = 0; i < c.codes.size(); ++i) errors.emplace_back(c.codes[i], c.lines[i]);
    return errors;
}

using Errors = std::vector<std::pair<int32_t, int32_t>>;

TEST(HostileText, OneMegabyteLines) {
    std::string mega(1 << 20, 'A');
    Compiled c = compileLines({mega, "POINT P, " + std::string(1 << 20, '9') + ", 0",
                               "TEXT \"" + mega, "POINT " + mega + ", 1, 2", "END"});
    // A line with no keyword yields -1 and is the only error listed, the other hostile lines
    // unreported.
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(errorsOf(c), (Errors{{kErrNoKeyword, 1}}));
    Compiled second = compileLines({"POINT P, " + std::string(1 << 20, '9') + ", 0", "TEXT \"" + mega,
                                    "POINT " + mega + ", 1, 2", "CLS (" + std::string(1 << 20, '('), "END"});
    // Without that line, the million-digit number on the first line is the one error (result -2);
    // the huge name and the million parentheses raise none.
    EXPECT_EQ(second.result, -2);
    EXPECT_EQ(errorsOf(second), (Errors{{makeErrorCode(kErrNumberRange, 3), 1}}));
    // Row 8 holds literal strings, where the unterminated quote runs to the end of its line; row 1
    // holds point names, P and then the megabyte name.
    EXPECT_EQ(second.symbols.rows[8][0], mega);
    EXPECT_EQ(second.symbols.rows[1][1], mega);
}

TEST(HostileText, HundredThousandTokensOnALine) {
    std::string line = "POINT A";
    for (int i = 0; i < 100000; ++i) line += ", 1";
    std::string commas(100000, ',');
    // END wrapped in 100000 commas is still taken as END, so the only error is the first line's
    // argument count.
    Compiled c = compileLines({line, commas + "END" + commas});
    EXPECT_EQ(errorsOf(c), (Errors{{kErrTooManyArguments, 1}}));
}

TEST(HostileText, AMillionLines) {
    std::vector<std::string> lines(1000000, "WAIT 5");
    lines.back() = "END";
    Compiled c = compileLines(lines);
    ASSERT_EQ(c.result, 0);
    // 999999 WAITs fill slots 1..999999 and END takes slot 1000000; the header's end index is one
    // past it, and the store one slot larger again.
    EXPECT_EQ(c.program.slots, 1000002);
    EXPECT_EQ(c.at(0, 0)[kHeaderEndIndex], 1000001);
    // The last WAIT carries a count, so it is encoded kOpWaitCount.
    EXPECT_EQ(c.at(0, 999999)[0], kOpWaitCount);
}

TEST(HostileText, OddBytes) {
    using namespace std::string_literals;
    // Names keep embedded NULs and bytes that are not valid UTF-8; a line that begins with NUL is
    // dropped without an error.
    Compiled c = compileLines({"POINT A\0B, 1, 2"s, "POINT \xff\xfe\x80, 3, 4", "\0POINT C, 1, 2"s,
                               "TEXT \"\xc3\x28\0\"\""s, "END"});
    ASSERT_EQ(c.result, 0);
    EXPECT_EQ(c.symbols.rows[1], (std::vector<std::string>{"A\0B"s, "\xff\xfe\x80"}));
    // The literal keeps its NUL and ends at the next quote.
    EXPECT_EQ(c.symbols.rows[8], (std::vector<std::string>{"\xc3\x28\0"s}));
}

TEST(HostileText, CarriageReturnsAloneDoNotEndLines) {
    // Read as one line: POINT with seven tokens and no END at the start of any line.
    Compiled c = compileLines({"POINT A, 1, 2\rPOINT B, 3, 4\rEND"});
    EXPECT_EQ(errorsOf(c), (Errors{{kErrNoEnd, 0}}));
    Compiled d = compileLines({"POINT A, 1, 2\rPOINT B, 3, 4\rEND", "END"});
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.at(0, 1)[0], kOpPoint);
    // Coordinates are fixed point with 16 fraction bits, so 2 is stored as 2 << 16.
    EXPECT_EQ(d.at(0, 1)[2], 2 << 16);  // "2\rPOINT" reads 2
}

TEST(HostileText, UnterminatedQuotesAndParentheses) {
    Compiled c = compileText("TEXT \"abc, def\nPOINT A, 1, 2, 0, (255, 0\nEND");
    ASSERT_EQ(c.result, 0);
    EXPECT_EQ(c.symbols.rows[8], std::vector<std::string>{"abc, def"});
    // The unclosed colour triple (255, 0 still reads as red, 0xFF0000.
    EXPECT_EQ(c.at(0, 2)[4], 0xFF0000);
}

// 32767 names of a type fit; the next one is refused, not wrapped into a negative index.
TEST(Limits, NamesPerType) {
    std::vector<std::string> lines;
    // Declares kMaxNamesPerType + 1 points; the last declaration, on line kMaxNamesPerType + 1, is
    // the one refused.
    for (int i = 0; i <= kMaxNamesPerType; ++i) lines.push_back("POINT P" + std::to_string(i) + " 0 0");
    lines.push_back("END");
    Compiled c = compileLines(lines);
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(errorsOf(c), (Errors{{makeErrorCode(kErrTooManyNames, kTypePoint), kMaxNamesPerType + 1}}));
    // Dropping the last POINT, just before END, leaves exactly kMaxNamesPerType names, which
    // compile.
    lines.erase(lines.end() - 2);
    EXPECT_EQ(compileLines(lines).result, 0);
}

TEST(Limits, StoreTooLargeFromTheStart) {
    std::vector<std::string> lines(9000, "WAIT");
    lines.push_back("END");
    for (int i = 0; i < 1000; ++i) {
        lines.push_back("INTERACTION i" + std::to_string(i));
        lines.push_back("REPEAT");
    }
    Compiled c = compileLines(lines);
    EXPECT_EQ(errorsOf(c), (Errors{{kErrScriptTooLarge, 0}}));
}

TEST(Limits, StoreTooLargeWhileGrowing) {
    // Few lines per procedure, so the survey's bound is small; the main statements after the
    // procedures then outgrow the store's limit.
    const int procedures = 2000;
    std::vector<std::string> lines{"END"};
    for (int i = 0; i < procedures; ++i) {
        lines.push_back("ANIMATION a" + std::to_string(i));
        lines.push_back("REPEAT");
    }
    for (int i = 0; i < 5000; ++i) lines.push_back("WAIT");
    Compiled c = compileLines(lines);
    ASSERT_EQ(c.result, -1);
    // Every slot costs kFields cells in each of the procedures + 1 blocks, so this many slots fit
    // under kMaxStoreCells.
    int64_t slotLimit = kMaxStoreCells / ((procedures + 1) * kFields);
    int32_t firstRefused = static_cast<int32_t>(2 + 2 * procedures + (slotLimit - 2));  // main resumes at slot 2
    ASSERT_FALSE(c.codes.empty());
    EXPECT_EQ(c.codes.front(), kErrScriptTooLarge);
    EXPECT_EQ(c.lines.front(), firstRefused);
    // Every line from the first refused one to the end gets an error.
    EXPECT_EQ(static_cast<int32_t>(c.codes.size()), static_cast<int32_t>(lines.size()) - firstRefused + 1);
}

TEST(Limits, MenuJumpsStayWithinTheTarget) {
    std::vector<std::string> lines(32764, "WAIT");
    for (const char* l : {"MENU", "MENUITEM \"a\"", "ENDMENU", "END"}) lines.push_back(l);
    Compiled c = compileLines(lines);
    ASSERT_EQ(c.result, 0);  // ENDMENU at slot 32767
    // targetOf reads the jump target held in an opcode word; 32767 is the largest that fits.
    EXPECT_EQ(targetOf(c.at(0, 32767)[0]), 32767);
    // One more WAIT moves ENDMENU to slot 32768, and the error falls on the MENU's line, now
    // 32766.
    lines.insert(lines.begin(), "WAIT");
    Compiled far = compileLines(lines);
    EXPECT_EQ(errorsOf(far), (Errors{{kErrMenuTooFar, 32766}}));
}

TEST(HostileText, ManyUnclosedMenusBeforeManyNestedOnes) {
    // Every outer MENU's scan passes all the closed menus after it: the scans must not walk
    // them one by one. The closed menus lie beyond slot 32767, where no jump target fits.
    std::vector<std::string> lines(100000, "MENU");
    for (int i = 0; i < 50000; ++i) {
        lines.push_back("MENU");
        lines.push_back("ENDMENU");
    }
    lines.push_back("END");
    Compiled c = compileLines(lines);
    ASSERT_EQ(c.result, -2);
    // 100000 errors for the unclosed MENUs and 50000 for the closed ones.
    ASSERT_EQ(c.codes.size(), 150000u);
    EXPECT_EQ(c.codes[99999], kErrMenuWithoutEnd);
    EXPECT_EQ(c.lines[99999], 100000);
    EXPECT_EQ(c.codes.back(), kErrMenuTooFar);
    EXPECT_EQ(c.lines.back(), 199999);
}

TEST(Exported, CompileAndReadTheProgram) {
    const char* lines[] = {"POINT A\0B, 1, 2", "CALL con, A", "END", "CONSTRUCTION con P", "MARKPOINT P", "REPEAT"};
    // Explicit byte lengths keep the NUL in the first line: its 15 bytes read the name as "A\0B".
    const int32_t lengths[] = {15, 11, 3, 18, 11, 6};
    int32_t count = 6;
    PlxProgram* program = nullptr;
    ASSERT_EQ(PLXS_PARSESCRIPT(lines, lengths, &count, &program), -2);  // "A\0B" is not A
    const int32_t* codes = nullptr;
    const int32_t* numbers = nullptr;
    ASSERT_EQ(PLXS_PROGRAMERRORS(program, &codes, &numbers), 1);
    EXPECT_EQ(codes[0], makeErrorCode(kErrArgumentType, 0, kTypePoint));
    EXPECT_EQ(numbers[0], 2);
    PLXS_FREEPROGRAM(program);

    ASSERT_EQ(PLXS_PARSESCRIPT(lines, nullptr, &count, &program), -1);  // NUL-terminated: "POINT A"
    ASSERT_EQ(PLXS_PROGRAMERRORS(program, &codes, &numbers), 1);
    // Cut at the NUL, "POINT A" has too few arguments.
    EXPECT_EQ(codes[0], kErrTooFewArguments);
    PLXS_FREEPROGRAM(program);

    lines[0] = "POINT A, 1, 2";
    ASSERT_EQ(PLXS_PARSESCRIPT(lines, nullptr, &count, &program), 0);
    int32_t blocks = 0, slots = 0;
    // The store is blocks × slots rows of 8 fields each, read as store[(block·slots + slot)·8 +
    // field].
    const int32_t* store = PLXS_PROGRAMSTORE(program, &blocks, &slots);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(slots, 6);
    EXPECT_EQ(store[(0 * slots + 2) * 8 + 0], 0x10030);
    EXPECT_EQ(store[(1 * slots + 0) * 8 + 0], 1);
    // Two points: A and the parameter P.
    EXPECT_EQ(PLXS_PROGRAMCOUNTS(program)[1], 2);
    int32_t type = 7, index = 0, length = 0;
    // Type 7 is the row of procedure names, whose only entry is con; index 1 is past it and gives
    // nullptr.
    EXPECT_STREQ(PLXS_PROGRAMSYMBOL(program, &type, &index, &length), "con");
    EXPECT_EQ(length, 3);
    index = 1;
    EXPECT_EQ(PLXS_PROGRAMSYMBOL(program, &type, &index, &length), nullptr);
    // A NULL numbers pointer is accepted, and a program that compiled has no errors.
    EXPECT_EQ(PLXS_PROGRAMERRORS(program, &codes, nullptr), 0);
    PLXS_FREEPROGRAM(program);

    count = -1;
    // A negative count, or a NULL count, is refused with -3 and no program is made.
    EXPECT_EQ(PLXS_PARSESCRIPT(lines, nullptr, &count, &program), -3);
    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(PLXS_PARSESCRIPT(nullptr, nullptr, nullptr, &program), -3);
    count = 0;
    ASSERT_EQ(PLXS_PARSESCRIPT(nullptr, nullptr, &count, &program), -1);  // empty script: no END
    EXPECT_EQ(PLXS_PROGRAMERRORS(program, &codes, &numbers), 1);
    EXPECT_EQ(codes[0], kErrNoEnd);
    EXPECT_EQ(numbers[0], 0);
    PLXS_FREEPROGRAM(program);
}

}  // namespace
