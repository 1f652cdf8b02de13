// The compiled program: the worked example field by field and as a listing, the encodings of
// operands, and the layout of blocks and slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "compiler/internal.h"
#include "tests/compiler/compile_helper.h"
#include "tests/compiler/worked_example.h"

namespace {

constexpr int32_t X = -1;  // an operand left out

// Fields are unsigned so that expected values such as 0xFFFFFFFF can be written as hex.
struct Row {
    int32_t block, slot;
    std::array<uint32_t, 8> fields;
};

TEST(WorkedExample, EveryFieldOfTheStore) {
    Compiled c = compileText(kWorkedExample);
    ASSERT_EQ(c.result, 0);
    ASSERT_EQ(c.program.blocks, 2);
    // Two blocks, the main program and con, of eight slots each.
    ASSERT_EQ(c.program.slots, 8);
    // -1 as unsigned, the cell of a left-out operand.
    const uint32_t M1 = 0xFFFFFFFF;
    // Slot 0 of each block is its header; coordinates are 16.16 fixed point, so 0x640000 is 100
    // and 0x320000 is 50.
    const Row rows[] = {
        {0, 0, {0, 6, 0, 0, 1, 0, 0, 0}},
        {0, 1, {1, 0x640000, 0x320000, M1, M1, M1, 0, 0}},
        {0, 2, {0x10001, 0xC80000, 0x320000, M1, M1, M1, 0, 0}},
        {0, 3, {0xC, 0, 1, M1, 0xFF0000, M1, 0, 0}},
        {0, 4, {0x10030, 0, 0x10000, M1, M1, M1, M1, M1}},
        {0, 5, {0xFF, 0, 0, 0, 0, 0, 0, 0}},
        {0, 6, {0x39, 0, 2, 0, 0, 0, 0, 0}},
        {1, 0, {1, 4, 2, 0, 0, 0, 0, 0}},
        {1, 1, {0x11, 0, 0x40003, M1, M1, M1, M1, M1}},
        {1, 2, {0x20009, 3, 4, M1, M1, M1, 0, 0}},
        {1, 3, {0x31, M1, 0, 0, 0, 0, 0, 0}},
    };
    // Rows named in the table are marked so that every other row of both blocks can be checked to
    // be all zero.
    std::array<std::array<bool, 8>, 2> listed{};
    for (const Row& r : rows) {
        listed[static_cast<size_t>(r.block)][static_cast<size_t>(r.slot)] = true;
        for (int f = 0; f < 8; ++f)
            EXPECT_EQ(static_cast<uint32_t>(c.at(r.block, r.slot)[f]), r.fields[static_cast<size_t>(f)])
                << "block " << r.block << " slot " << r.slot << " field " << f;
    }
    for (int32_t b = 0; b < 2; ++b)
        for (int32_t s = 0; s < 8; ++s)
            if (!listed[static_cast<size_t>(b)][static_cast<size_t>(s)]) {
                for (int f = 0; f < 8; ++f) EXPECT_EQ(c.at(b, s)[f], 0) << b << " " << s;
            }
    // Counts per type, in the same order as the symbol rows: five points in row 1, one line in row
    // 2 and one procedure in row 7.
    EXPECT_EQ(c.counts, (std::vector<int32_t>{0, 5, 1, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(c.symbols.rows[1], (std::vector<std::string>{"A", "B", "M", "P", "Q"}));
    EXPECT_EQ(c.symbols.rows[2], (std::vector<std::string>{"l"}));
    EXPECT_EQ(c.symbols.rows[7], (std::vector<std::string>{"con"}));
}

TEST(WorkedExample, Listing) {
    Compiled c = compileText(kWorkedExample);
    ASSERT_EQ(c.result, 0);
    // The whole listing must equal the stored text exactly.
    EXPECT_EQ(dumpProgram(c.program, c.symbols, c.counts), kWorkedExampleDump);
}

// One instruction of a compiled script, all eight fields.
struct InstructionCase {
    const char* name;
    const char* script;
    int32_t block, slot;
    std::array<int32_t, 8> fields;
};

// Each case checks one slot. Encodings seen here: coordinates are 16.16 fixed point (0.5 is
// 0x8000, -32768 is INT32_MIN), an RGB triple packs as (255, 128, 0) → 0xFF8000, both X and
// DEFAULT give -1, halves round to even (2.5 → 2, -3.5 → -4), and coordinates read hex only in the
// &H form.
const InstructionCase kInstructions[] = {
    {"OnlyEnd", "END", 0, 0, {0, 2, 0, 0, 0, 0, 0, 0}},
    {"CopyPoints", "POINT A 1 2\nPOINT B 3 4\nA = COPY B\nEND", 0, 3, {5, 1, 0, 0, 0, 0, 0, 0}},
    {"CopyLines", "LINE l 0 0 1 1\nLINE m 0 0 1 1\nl = COPY m\nEND", 0, 3, {6, 1, 0, 0, 0, 0, 0, 0}},
    {"CopyCircles", "CIRCLE c 0 0 1\nCIRCLE d 0 0 2\nd = COPY c\nEND", 0, 3, {0x10007, 0, 0, 0, 0, 0, 0, 0}},
    {"CrossCircleLine", "CIRCLE c 0 0 5\nLINE l 0 0 1 1\nP, Q = CROSS c, l, 2\nEND", 0, 3, {19, 1, 0, 0, 2, X, X, 0}},
    {"CrossLineCircle", "CIRCLE c 0 0 5\nLINE l 0 0 1 1\nQ, P = CROSS l, c\nEND", 0, 3, {20, 1, 0, 0, X, X, X, 0}},
    {"CrossCircles", "CIRCLE c 0 0 5\nCIRCLE d 1 0 5\nP, Q = ICROSS c, d\nEND", 0, 3, {0x4000 + 21, 1, 0, 1, X, X, X, 0}},
    {"CircleTangentDecidedLater", "cir = CIRCLE A, l\nLINE l 0 0 1 1\nEND", 0, 1, {25, 0, 0, X, X, X, X, 0}},
    {"IFormPoint", "IPOINT A, 1, 2, 3\nEND", 0, 1, {0x4001, 0x10000, 0x20000, 3, X, X, 0, 0}},
    {"MarkLinePlain", "LINE l 0 0 1 1\nMARKLINE l\nEND", 0, 2, {34, X, 0, 0, 0, 0, 0, 0}},
    {"MarkLineNumber", "LINE l 0 0 1 1\nMARKLINE l, 5\nEND", 0, 2, {34, static_cast<int32_t>(0xFFFF0005), X, X, 0, 0, 0, 0}},
    {"MarkLineNegative", "LINE l 0 0 1 1\nMARKNLINE l, -3, 2\nEND", 0, 2, {38, -3, 2, X, 0, 0, 0, 0}},
    {"MarkLinePoints", "LINE l 0 0 1 1\nMARKLINE l, A, B, 1\nEND", 0, 2, {34, 0, 1, 1, X, X, 0, 0}},
    {"MarkAngleLines", "LINE l 0 0 1 1\nLINE m 0 0 1 2\nMARKANGLE l, m, \"a\", 2\nEND", 0, 3, {35, 1, 0, 2, X, X, 0, 0}},
    {"MarkNumberAngleNoLabel", "POINT A 0 0\nMARKNANGLE A, B, D\nEND", 0, 2, {40, 1, 2, X, X, X, 0, 0}},
    {"ColourTriple", "POINT A 0 0 DEFAULT (255, 128, 0)\nEND", 0, 1, {1, 0, 0, X, 0xFF8000, X, 0, 0}},
    {"ColourHexForms", "LINE l 0 0 1 1 0 0x1F\nEND", 0, 1, {2, 0, 0, 0x10000, 0x10000, 0, 31, X}},
    {"ColourCarries", "CLS (0, 300, 0)\nEND", 0, 1, {65, 0x012C00, 0, 0, 0, 0, 0, 0}},
    {"ColourAllOnes", "CLS 0xFFFFFFFF\nEND", 0, 1, {65, X, 0, 0, 0, 0, 0, 0}},
    {"CoordinatesReadHexOnlyWithAmpersand", "POINT A, 0x1F, 1Fh, &H1F\nEND", 0, 1, {1, 0, 0x10000, 31, X, X, 0, 0}},
    {"CircleAngleWholeDegrees", "CIRCLE c, 0, 0, 10, DEFAULT, DEFAULT, 12.7\nEND", 0, 1, {4, 0, 0, 0xA0000, X, X, 3328, X}},
    {"LinePolarAngleFraction", "LINEPOLAR l, 0, 0, 12.7\nEND", 0, 1, {3, 0, 0, 3251, X, X, X, 0}},
    {"HalvesToEven", "MARKPOINT A, 2.5, -3.5\nEND", 0, 1, {33, 2, -4, 0, 0, 0, 0, 0}},
    {"FixedPointEdges", "POINT A, -32768, 0.5\nEND", 0, 1, {1, INT32_MIN, 0x8000, X, X, X, 0, 0}},
    {"DefaultIsMinusOne", "SCREEN 640, 480, DEFAULT, DEFAULT\nEND", 0, 1, {66, 640, 480, X, X, 0, 0, 0}},
    {"WaitPlain", "WAIT\nEND", 0, 1, {128, 0, 0, 0, 0, 0, 0, 0}},
    {"WaitCount", "WAITALWAYS 500\nEND", 0, 1, {131, 500, 0, 0, 0, 0, 0, 0}},
    {"TextAndColours", "TEXT \"hi, there\", 0xFF\nEND", 0, 1, {72, 0xFF, X, X, 0, 0, 0, 0}},
    {"Defaults", "DEFAULTS 0xFFFFFF, 0xFF, 0x00FF00, 0x0000FF, 2, 3, 4, 5, 6, 1.5, 99\nEND", 0, 1,
     {80, 0xFF, 0xFFFFFF, 0xFF00, 0x30005, 0xFF, 0x60002, 0x40180}},
    {"DefaultsPartly", "DEFAULTS DEFAULT, 7, DEFAULT, DEFAULT, 7\nEND", 0, 1,
     {80, X, X, X, X, 7, static_cast<int32_t>(0xFFFF0007), X}},
    {"ToolDefaults", "TOOLDEFAULTS 100, 200, 30.9, 0xFF0000\nEND", 0, 1, {0x40051, 0xC80064, 30, 0xFF0000, 0, 0, 0, 0}},
    {"ToolDefaultsCountsAll", "TOOLDEFAULTS 1 2 3 4 5 6 7 8 9 10\nEND", 0, 1, {0xA0051, 0x20001, 3, 4, 5, 6, 7, 8}},
    {"CallOfInteraction", "CALL i\nEND\nINTERACTION i\nCLICKABLE A\nREPEAT", 0, 1, {0x10030, 0, 0, 0, 0, 0, 0, 0}},
    {"CallWithSpeedWord", "POINT A 0 0\nCALL c, SLOW, A\nEND\nCONSTRUCTION c P\nMARKPOINT P\nREPEAT", 0, 2,
     {0x1002F, 0, static_cast<int32_t>(0xFFFF0000), X, X, X, X, X}},
    {"FastAlone", "FAST i\nEND\nANIMATION i\nREPEAT", 0, 1, {0x1002D, 0, 0, 0, 0, 0, 0, 0}},
    {"ClickableList", "END\nINTERACTION i\nCLICKABLE A B C\nREPEAT", 1, 1, {0x30034, 0x10000, 2, 0, 0, 0, 0, 0}},
    {"ClickableAlongCircle", "CIRCLE c 0 0 5\nEND\nINTERACTION i\nCLICKABLE P ALONG c\nREPEAT", 1, 1, {54, 0, 0, 0, 0, 0, 0, 0}},
    {"TraceList", "END\nANIMATION a\nTRACE A B C\nREPEAT", 1, 1, {0x30037, 0x10000, 2, 0, 0, 0, 0, 0}},
    {"StepPoint", "POINT P 0 0\nEND\nANIMATION a\nSTEP P, 1, 2\nREPEAT", 1, 1, {97, 0x10000, 0x20000, 0, 0, 0, 0, 0}},
    {"StepCircleGrows", "CIRCLE c 0 0 5\nEND\nANIMATION a\nSTEP c, 1, 2, 0.5\nREPEAT", 1, 1, {98, 0x10000, 0x20000, 0x8000, 0, 0, 0, 0}},
    {"StepAlongLine", "POINT P 0 0\nLINE l 0 0 1 1\nEND\nANIMATION a\nSTEP P ALONG l\nREPEAT", 1, 1, {102, 0, X, 0, 0, 0, 0, 0}},
    {"StepCircleAlongLine", "CIRCLE c 0 0 5\nEND\nANIMATION a\nSTEP c ALONG l, 3, 1\nREPEAT\nLINE l 0 0 1 1", 1, 1, {103, 0, 0x30000, 0x10000, 0, 0, 0, 0}},
    {"StepAlongCircle", "CIRCLE c 0 0 5\nEND\nANIMATION a\nSTEP c ALONG c\nREPEAT", 1, 1, {105, 0, X, X, 0, 0, 0, 0}},
    {"RepeatCount", "END\nANIMATION a\nREPEAT 20", 1, 1, {49, 20, 0, 0, 0, 0, 0, 0}},
    {"ProcedureHeader", "END\nANIMATION a\nREPEAT", 1, 0, {3, 2, 0, 0, 0, 0, 0, 0}},
    {"MenuRepeats", "MENU\nMENUITEM \"a\"\nEXITMENU\nMENUITEM \"b\"\nREPEATMENU\nEND", 0, 1, {0x20058, X, X, 5, 0, 0, 0, 0}},
    {"MenuItemJumpsBack", "MENU\nMENUITEM \"a\"\nEXITMENU\nMENUITEM \"b\"\nREPEATMENU\nEND", 0, 4, {89, 1, 0, 0, 0, 0, 0, 0}},
    {"MenuExitJumpsOut", "MENU\nMENUITEM \"a\"\nEXITMENU\nMENUITEM \"b\"\nREPEATMENU\nEND", 0, 3, {0x5005A, 0, 0, 0, 0, 0, 0, 0}},
    {"MenuRepeatTarget", "MENU\nMENUITEM \"a\"\nEXITMENU\nMENUITEM \"b\"\nREPEATMENU\nEND", 0, 5, {92, 0, 0, 0, 0, 0, 0, 0}},
    {"MenuEnds", "WAIT\nMENU 0xFF\nMENUITEM \"a\"\nENDMENU\nEND", 0, 2, {0x10058, 0xFF, X, 4, 0, 0, 0, 0}},
    {"MenuEndTarget", "WAIT\nMENU 0xFF\nMENUITEM \"a\"\nENDMENU\nEND", 0, 4, {0x4005B, 0, 0, 0, 0, 0, 0, 0}},
    {"MenuItemForward", "WAIT\nMENU 0xFF\nMENUITEM \"a\"\nENDMENU\nEND", 0, 3, {0x40059, 0, 0, 0, 0, 0, 0, 0}},
    {"MenuItemAfterProcedureClearsNote", "END\nCONSTRUCTION c P Q\nREPEAT\nMENU\nMENUITEM \"a\"\nENDMENU", 0, 3, {0x40059, 0, 0, 0, 0, 0, 0, 0}},
    {"MainContinuesAfterProcedure", "POINT A 1 2\nEND\nCONSTRUCTION c\nREPEAT\nPOINT B 3 4", 0, 3, {0x10001, 0x30000, 0x40000, X, X, X, 0, 0}},
    {"MainEndAfterProcedure", "POINT A 1 2\nEND\nCONSTRUCTION c\nREPEAT\nPOINT B 3 4", 0, 0, {0, 4, 0, 0, 1, 0, 0, 0}},
};

class Instruction : public testing::TestWithParam<InstructionCase> {};

TEST_P(Instruction, FieldsAsLaidOut) {
    const InstructionCase& k = GetParam();
    Compiled c = compileText(k.script);
    // On failure, the first error's message is printed.
    ASSERT_EQ(c.result, 0) << (c.codes.empty() ? "" : errorMessage(c.codes[0]));
    // Checked first so that at() is only read inside the store.
    ASSERT_TRUE(c.program.contains(k.block, k.slot));
    std::array<int32_t, 8> fields{};
    for (int f = 0; f < 8; ++f) fields[static_cast<size_t>(f)] = c.at(k.block, k.slot)[f];
    EXPECT_EQ(fields, k.fields);
}

// Each case's name becomes its test name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Compiler, Instruction, testing::ValuesIn(kInstructions),
                         [](const testing::TestParamInfo<InstructionCase>& info) { return info.param.name; });

TEST(Layout, StatementsAfterTheProceduresAndAnOpenProcedureGetSlots) {
    // The survey's bound (L = 1) is far too small for both the main statements after the
    // procedure and the procedure that never ends; the store grows to hold them.
    Compiled c = compileText("END\nINTERACTION i\nREPEAT\nWAIT\nWAIT\nWAIT\nWAIT\nWAIT\n"
                             "ANIMATION a\nWAIT 1\nWAIT 2\nWAIT 3\nWAIT 4\nWAIT 5\nWAIT 6");
    ASSERT_EQ(c.result, 0);
    // Three blocks: the main program, i and a.
    EXPECT_EQ(c.program.blocks, 3);
    EXPECT_EQ(c.program.slots, 8);  // main: END + 5 WAITs = slots 1..6, endIndex 7
    EXPECT_EQ(c.at(0, 0)[kHeaderEndIndex], 7);
    for (int s = 2; s <= 6; ++s) EXPECT_EQ(c.at(0, s)[0], kOpWait) << s;
    for (int s = 1; s <= 6; ++s) {
        // Each WAIT n in the procedure that is never closed is encoded kOpWaitCount with n in
        // field 1.
        EXPECT_EQ(c.at(2, s)[0], kOpWaitCount) << s;
        EXPECT_EQ(c.at(2, s)[1], s) << s;
    }
    EXPECT_EQ(c.at(2, 0)[kHeaderEndIndex], 0);  // never closed
}

TEST(Layout, ParameterRowTypesAndCallAboveTheConstruction) {
    Compiled c = compileText("LINE l 0 0 1 1\nCIRCLE k 0 0 1\nCALL con, l, k\nEND\n"
                             "CONSTRUCTION con m cir unused\nREPEAT\nLINE m 0 0 1 1\nCIRCLE cir 1 1 1");
    ASSERT_EQ(c.result, -2);  // three parameters, two arguments
    ASSERT_EQ(c.codes.size(), 1u);
    // The error carries 3, the number of parameters.
    EXPECT_EQ(c.codes[0], makeErrorCode(kErrArgumentCount, 3));
    Compiled ok = compileText("LINE l 0 0 1 1\nCIRCLE k 0 0 1\nCALL con, l, k, x\nEND\n"
                              "CONSTRUCTION con m cir unused\nREPEAT\nLINE m 0 0 1 1\nCIRCLE cir 1 1 1");
    ASSERT_EQ(ok.result, 0);
    // Row 1 of the procedure's block holds its parameters' types and indices.
    const int32_t* row = ok.at(1, 1);
    EXPECT_EQ(parameterType(row, 0), kTypeLine);
    EXPECT_EQ(parameterType(row, 1), kTypeCircle);
    // unused is never declared, so its type is kTypeNone.
    EXPECT_EQ(parameterType(row, 2), kTypeNone);
    EXPECT_EQ(argumentIndex(row, 0), 1);   // m is line 1
    EXPECT_EQ(argumentIndex(row, 1), 1);   // cir is circle 1
    EXPECT_EQ(argumentIndex(row, 3), -1);  // no fourth parameter
    // Slot 3 of the main block is the CALL, which holds each argument's index within its own type.
    const int32_t* call = ok.at(0, 3);
    EXPECT_EQ(argumentIndex(call, 0), 0);
    EXPECT_EQ(argumentIndex(call, 1), 0);
    EXPECT_EQ(argumentIndex(call, 2), 0);  // x: undeclared, index 0
    // Index 11 is beyond the arguments and gives -1.
    EXPECT_EQ(argumentIndex(call, 11), -1);
}

TEST(Layout, NameRepeatedInOneStatementIsDeclaredOnce) {
    Compiled c = compileText("l = LINE A, A\nP, P = CROSS c, d\nEND\nCIRCLE c 0 0 1\nCIRCLE d 0 0 2");
    ASSERT_EQ(c.result, 0);
    // A and P each occur twice in one statement but are entered once.
    EXPECT_EQ(c.symbols.rows[1], (std::vector<std::string>{"A", "P"}));
    Compiled clash = compileText("l = LINE l, B\nEND");
    ASSERT_EQ(clash.result, -1);
    // l as the line result and l as a point argument clash.
    EXPECT_EQ(clash.codes[0], makeErrorCode(kErrTypeMismatch, kTypeLine, kTypePoint));
    // The failed statement declares no point at all.
    EXPECT_TRUE(clash.symbols.rows[1].empty());
}

TEST(Layout, IdenticalLiteralStringsShareOneEntry) {
    Compiled c = compileText("TEXT \"a b\"\nTITLE \"a b\nTEXT \"c\"\nMENU\nMENUITEM \"c\"\nENDMENU\nEND");
    ASSERT_EQ(c.result, 0);
    // The unterminated TITLE "a b reads the same as "a b", so it shares that entry.
    EXPECT_EQ(c.symbols.rows[8], (std::vector<std::string>{"a b", "c"}));
    // Slot 2 is the TITLE, whose string index 0 sits in the opcode word's target part; slot 5 is
    // the MENUITEM, which holds "c" as index 1.
    EXPECT_EQ(targetOf(c.at(0, 2)[0]), 0);
    EXPECT_EQ(c.at(0, 5)[1], 1);
}

TEST(Layout, ErrorListsGrowFromAnySizeAndSuccessLeavesThem) {
    ProgramStore program;
    SymbolTable symbols;
    std::vector<int32_t> counts;
    // The lists start with leftover contents of different lengths.
    std::vector<int32_t> codes(100, 9), lines(3, 9);
    std::vector<std::string> bad = {"POINT A", "x y", "END", "REVERT"};
    EXPECT_EQ(parseScript(bad, program, codes, lines, symbols, counts), -1);
    // On failure, the lists are replaced by exactly the errors found.
    EXPECT_EQ(codes, (std::vector<int32_t>{12, 13, 12}));
    EXPECT_EQ(lines, (std::vector<int32_t>{1, 2, 4}));
    codes.assign(1, 5);
    lines.assign(1, 6);
    // On success, the lists keep what they held.
    EXPECT_EQ(parseScript({"END"}, program, codes, lines, symbols, counts), 0);
    EXPECT_EQ(codes, std::vector<int32_t>{5});
    EXPECT_EQ(lines, std::vector<int32_t>{6});
}

TEST(Layout, NoEndLeavesTheTablesAlone) {
    Compiled c = compileText("END");
    ASSERT_EQ(c.result, 0);
    std::vector<int32_t> codes, lines;
    EXPECT_EQ(parseScript({"POINT A 1 2"}, c.program, codes, lines, c.symbols, c.counts), -1);
    EXPECT_EQ(codes, std::vector<int32_t>{kErrNoEnd});
    EXPECT_EQ(lines, std::vector<int32_t>{0});
    // The earlier program, with END in slot 1, is still there.
    EXPECT_EQ(c.program.slots, 3);
    EXPECT_EQ(c.at(0, 1)[0], kOpEnd);
}

// Statements the first pass compiles completely (settles) leave every table as the second pass
// alone would, the store after a failure included: one case per way the two could part.
TEST(Layout, SettledStatementsLeaveWhatTheSecondPassAloneWould) {
    const char* scripts[] = {
        kWorkedExample,
        // A first-pass error after settled lines, with a header's note in the main program's
        // slot that a statement after the procedures then takes.
        "POINT A, 1, 2\nCALL p\nEND\nCONSTRUCTION p\nPOINT B, 3, 4\nREPEAT\nCIRCLE c, 1, 1, 1\n"
        "ANIMATION q\nSTEP A, 1, 1\nREPEAT\nPOINT D, 1",
        // A REPEAT the second pass rejects moves the slots of every line after it.
        "CALL p\nEND\nCONSTRUCTION p\nPOINT B, 3, 4\nREPEAT 1e20\nPOINT C, 1, 2\nl = LINE B, C\n"
        "INTERACTION i\nPOINT E, 5, 5\nREPEAT",
        // The second pass writes another opcode than the first left (a circle and a line).
        "CIRCLE c, 1, 1, 5\nLINE l, 0, 0, 9, 9\nX, Y = CROSS c, l\nU, V = CROSS l, c\nEND",
        // Second-pass errors on settled lines, a name read before its statement, a menu.
        "POINT P, 1e20, 1\nM = MIDDLE P, Q\nPOINT Q, 2, 2\nMENU\nMENUITEM \"a\"\nENDMENU\n"
        "MARKLINE l, 99999999999\nLINE l, 0, 0, 1, 1\nEND",
    };
    for (const char* script : scripts) {
        std::vector<std::string> text = splitLines(script);
        // The views point into text, which must outlive the parse.
        std::vector<std::string_view> lines(text.begin(), text.end());
        Compiled a, b;
        std::vector<ScriptWarning> wa, wb;
        // The same lines go through the usual parse and through the unsettled path.
        a.result = parseScriptLines(lines, a.program, a.codes, a.lines, a.symbols, a.counts, &wa);
        b.result = plxc::parseScriptLinesUnsettled(lines, b.program, b.codes, b.lines, b.symbols,
                                                   b.counts, &wb);
        EXPECT_EQ(a.result, b.result) << script;
        EXPECT_EQ(a.codes, b.codes) << script;
        EXPECT_EQ(a.lines, b.lines) << script;
        EXPECT_EQ(a.counts, b.counts) << script;
        EXPECT_EQ(a.symbols.rows, b.symbols.rows) << script;
        // Sizes are asserted first because std::equal reads as many of b's cells as a has.
        ASSERT_EQ(a.program.cells.size(), b.program.cells.size()) << script;
        EXPECT_TRUE(std::equal(a.program.cells.data(), a.program.cells.data() + a.program.cells.size(),
                               b.program.cells.data())) << script;
        ASSERT_EQ(wa.size(), wb.size()) << script;
        // The warnings are compared by their texts.
        for (size_t i = 0; i < wa.size(); ++i) EXPECT_EQ(wa[i].text, wb[i].text) << script;
    }
}

}  // namespace
