// Cutting lines into tokens, keyword codes, number and colour values, and error messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/internal.h"
#include "include/plexida.h"

namespace {

std::vector<std::string> tokensOf(std::string_view line) {
    std::vector<std::string> tokens;
    size_t pos = 0;
    std::string_view token;
    while (plxc::nextToken(line, pos, token)) tokens.emplace_back(token);
    return tokens;
}

struct CutCase {
    const char* line;
    std::vector<std::string> tokens;
};

TEST(Tokens, CutAtBlanksCommasAndEquals) {
    const CutCase cases[] = {
        {"POINT A,10,20", {"POINT", "A", "10", "20"}},
        {"POINT  A , 10 , 20", {"POINT", "A", "10", "20"}},
        {"POINT A,,10", {"POINT", "A", "10"}},
        {"P = CROSS l, m", {"P", "CROSS", "l", "m"}},
        {" ,= ,,", {}},
        {"", {}},
        {"TEXT \"a, b = c\" 2", {"TEXT", "\"a, b = c\"", "2"}},
        {"TEXT \"abc, def", {"TEXT", "\"abc, def"}},
        {"\"abc\"x y", {"\"abc\"", "y"}},
        {"CLS (255, 0, 0)z 1", {"CLS", "(255, 0, 0)", "1"}},
        {"CLS (1, 2", {"CLS", "(1, 2"}},
        {"\tPOINT A", {"\tPOINT", "A"}},
        {"A\rB C", {"A\rB", "C"}},
    };
    for (const CutCase& c : cases) EXPECT_EQ(tokensOf(c.line), c.tokens) << c.line;
}

// Numbered names must spread over the name table's slots like any others, also when they
// share their first and last eight bytes (a generated lesson's P_000001_x ...) or differ only
// in their last bytes: on one slot, every look-up would walk all of them. Each is found with
// its own value, and a name one byte longer is not.
TEST(TextTable, NumberedNamesSpreadOverTheSlotsAndAreFound) {
    struct Shape {
        const char* head;
        int digits;
        const char* tail;
    };
    const Shape shapes[] = {
        {"Paaaaaaa", 6, "bbbbbbbb"},                // 22 bytes: the number between the two words
        {"segment_from_corner_", 6, "_to_centre"},  // 36 bytes
        {"AlongTheCircleThroughTheThreeCorners", 6, "TheEndOfAVeryLongNameIndeed"},  // 69 bytes
        {"PointNumber", 3, ""},                     // 14 bytes: only the last three differ
        {"q", 6, "_________"},                      // 16 bytes
        {"Pt", 3, ""},                              // 5 bytes
    };
    constexpr int kNames = 1000;
    constexpr size_t kSlots = 1024;
    for (const Shape& shape : shapes) {
        std::vector<std::string> names;
        for (int i = 0; i < kNames; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%0*d", shape.digits, shape.digits == 3 ? i : i * 7919 % 1000000);
            names.push_back(std::string(shape.head) + number + shape.tail);
        }
        std::vector<bool> slotUsed(kSlots);
        size_t slots = 0;
        for (const std::string& name : names) {
            size_t slot = plxc::headHash(plxc::textHead(name.data(), name.size()), name.size(), plxc::processHashSeed()) &
                          (kSlots - 1);
            slots += !slotUsed[slot];
            slotUsed[slot] = true;
        }
        // A thousand keys spread at random over 1,024 slots take about 630 of them.
        EXPECT_GT(slots, 500u) << shape.head << "..." << shape.tail;

        plxc::TextTable table;
        for (int i = 0; i < kNames; ++i) table.insert(names[size_t(i)], i);
        int found = 0;
        for (int i = 0; i < kNames; ++i) found += table.find(names[size_t(i)], -1) == i;
        EXPECT_EQ(found, kNames) << shape.head;
        const std::string longer = names[0] + "x";
        EXPECT_EQ(table.find(longer, -1), -1) << shape.head;
    }
}

// Names found to share one slot under one run's hash (as someone could find them under a fixed
// hash and put them into a script) spread over the slots under another run's, and a table finds
// them under either.
TEST(TextTable, NamesChosenToShareASlotUnderOneSeedSpreadUnderAnother) {
    constexpr uint64_t kChosenFor = 0x0123456789ABCDEFull, kOther = 0xFEDCBA9876543210ull;
    constexpr size_t kSlots = 1024;
    std::vector<std::string> names;
    char name[9];
    for (uint32_t i = 0; names.size() < 200; ++i) {
        std::snprintf(name, sizeof name, "N%07X", i);
        if ((plxc::headHash(plxc::textHead(name, 8), 8, kChosenFor) & (kSlots - 1)) == 0) names.push_back(name);
    }
    std::vector<bool> slotUsed(kSlots);
    size_t slots = 0;
    for (const std::string& n : names) {
        size_t slot = plxc::headHash(plxc::textHead(n.data(), n.size()), n.size(), kOther) & (kSlots - 1);
        slots += !slotUsed[slot];
        slotUsed[slot] = true;
    }
    // Two hundred keys spread at random over 1,024 slots take about 180 of them.
    EXPECT_GT(slots, 150u);
    for (uint64_t seed : {kChosenFor, kOther}) {
        plxc::TextTable table(seed);
        for (size_t i = 0; i < names.size(); ++i) table.insert(names[i], int32_t(i));
        int found = 0;
        for (size_t i = 0; i < names.size(); ++i) found += table.find(names[i], -1) == int32_t(i);
        EXPECT_EQ(found, int(names.size())) << seed;
        EXPECT_EQ(table.find("N0000000x", -1), -1);
    }
}

// Names longer than eight bytes made to share one head under a fold that leaves the seed out
// (16 bytes: the first word chosen so that it cancels the last word times the fold's constant)
// spread over the slots under a table's seed, and a table finds them. (Sharing one head, they
// would share one slot whatever the seed, and each look-up would walk all of them.)
TEST(TextTable, LongNamesMadeToShareAnUnseededHeadSpread) {
    constexpr uint64_t kFold = 0x9E3779B97F4A7C15ull, kShared = 0x0123456789ABCDEFull;
    constexpr size_t kSlots = 1024;
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 1000; ++i) {
        char last[9];
        std::snprintf(last, sizeof last, "L%07u", i);
        uint64_t lastWord, firstWord;
        std::memcpy(&lastWord, last, 8);
        firstWord = kShared ^ (lastWord * kFold);
        std::string name(16, '\0');
        std::memcpy(name.data(), &firstWord, 8);
        std::memcpy(name.data() + 8, last, 8);
        names.push_back(name);
    }
    for (uint64_t seed : {plxc::processHashSeed(), uint64_t(0xFEDCBA9876543210ull)}) {
        std::vector<bool> slotUsed(kSlots);
        size_t slots = 0;
        for (const std::string& n : names) {
            size_t slot = plxc::headHash(plxc::textHead(n.data(), n.size(), seed), n.size(), seed) & (kSlots - 1);
            slots += !slotUsed[slot];
            slotUsed[slot] = true;
        }
        // A thousand keys spread at random over 1,024 slots take about 630 of them.
        EXPECT_GT(slots, 500u) << seed;
        plxc::TextTable table(seed);
        for (size_t i = 0; i < names.size(); ++i) table.insert(names[i], int32_t(i));
        int found = 0;
        for (size_t i = 0; i < names.size(); ++i) found += table.find(names[i], -1) == int32_t(i);
        EXPECT_EQ(found, int(names.size())) << seed;
    }
}
TEST(Tokens, KeywordCodes) {
    const std::pair<const char*, int32_t> cases[] = {
        {"POINT", 1},   {"point", 1},       {"iPoint", 0x4001}, {"Bisector", 13}, {"MIDLINE", 13},
        {"ICIRCLEEND", 0x4016}, {"tools", 47}, {"DEFAULT", 100}, {"END", 255}, {"ENDS", 0},
        {"A", 0},       {"+5", -1},          {"'note", -1},     {"5", -1},        {"\x80POINT", 0},
        {"MARKNUMBERANGLEX", 0},
    };
    for (auto [token, code] : cases) EXPECT_EQ(plxc::keywordCode(token), code) << token;
}

TEST(Numbers, DecimalHexOctalBinaryAndNothing) {
    const std::pair<const char*, double> cases[] = {
        {"42", 42},      {"  42", 42},     {"-12.5e1", -125}, {".5", 0.5},       {"-.5", -0.5},
        {"5.", 5},       {"1e", 1},        {"1e+", 1},        {"2E-2x", 0.02},   {"1.2.3", 1.2},
        {"&H1F", 31},    {"&h1f", 31},     {"&O17", 15},      {"&B101", 5},      {"&Hzz", 0},
        {"&X5", 0},      {"0x1F", 0},      {"1Fh", 1},        {"(255,0,0)", 0},  {"abc", 0},
        {"-nan", 0},     {"nan", 0},       {"inf", 0},        {"-", 0},          {"1e-400", 0},
        {"0.000e99999", 0},
    };
    for (auto [text, value] : cases) EXPECT_DOUBLE_EQ(plxc::numberValue(text), value) << text;
    EXPECT_EQ(plxc::numberValue("1e400"), HUGE_VAL);
    EXPECT_EQ(plxc::numberValue("-1e400"), -HUGE_VAL);
    EXPECT_EQ(plxc::numberValue(std::string(400, '9')), HUGE_VAL);
    EXPECT_EQ(plxc::numberValue("0." + std::string(400, '0') + "1"), 0);
    EXPECT_EQ(plxc::numberValue("&H" + std::string(400, 'F')), HUGE_VAL);
}

// Decimal literals are read with correct rounding (the compiler's own reading of the same
// literal is the reference), subnormal results included; only a result of 0 or infinity
// counts as out of range.
TEST(Numbers, DecimalsRoundCorrectlyToTheNearestDouble) {
    const std::pair<const char*, double> cases[] = {
        {"0.1", 0.1},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"2.2250738585072014e-308", 2.2250738585072014e-308},
        {"1e-310", 1e-310},
        {"4.9e-324", 4.9e-324},
        {"3e-324", 3e-324},
        {"2e-324", 0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"9007199254740993", 9007199254740993.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"0.30000000000000004", 0.30000000000000004},
        {"7.3177701707893310e+15", 7.3177701707893310e+15},
    };
    for (auto [text, value] : cases) {
        double got = plxc::numberValue(text);
        EXPECT_EQ(std::memcmp(&got, &value, sizeof got), 0) << text << " read as " << got;
    }
    EXPECT_EQ(plxc::numberValue("1.7976931348623159e308"), HUGE_VAL);
}

TEST(Numbers, RoundingSendsHalvesToEven) {
    const std::pair<double, double> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.49999, 0}, {-0.5, 0}, {12.7, 13}, {1e300, 1e300},
    };
    for (auto [v, r] : cases) EXPECT_EQ(plxc::roundHalfEven(v), r) << v;
}

TEST(Numbers, ColourLiterals) {
    const std::pair<const char*, double> cases[] = {
        {"(255, 0, 0)", 0xFF0000}, {"(0, 300, 0)", 0x012C00}, {"(255, 128, 0)", 0xFF8000},
        {"((1,2,3))", 0x010203},   {"(1)", 0x10000},           {"(1, 2", 0x10200},
        {"0x1F", 31},              {"0X1f", 31},               {"1Fh", 31},
        {"&H1F", 31},              {"31", 31},                 {"12.5", 12},
        {"13.5", 14},              {"0x", 0},                  {"h", 0},
        {"", 0},                   {"(", 0},                   {"(((", 0},
    };
    for (auto [text, value] : cases) EXPECT_EQ(plxc::colourNumber(text), value) << text;
}

TEST(Numbers, EncodersRejectWhatDoesNotFit) {
    using plxc::Enc;
    struct Case {
        Enc enc;
        const char* text;
        bool fits;
        int32_t value;
    };
    const Case cases[] = {
        {Enc::Fx, "-32768", true, INT32_MIN},  {Enc::Fx, "32767.99998", true, 2147483647},
        {Enc::Fx, "32768", false, 0},          {Enc::Fx, "-32768.00001", false, 0},
        {Enc::Fx, "1e400", false, 0},          {Enc::Ang, "8388607", true, 2147483392},
        {Enc::Ang, "8388608", false, 0},       {Enc::Iang, "12.7", true, 3328},
        {Enc::Int, "2147483647", true, INT32_MAX}, {Enc::Int, "2147483648", false, 0},
        {Enc::Col, "0xFFFFFFFF", true, -1},    {Enc::Col, "0x100000000", false, 0},
        {Enc::Col, "(1e400, -1e400)", false, 0}, {Enc::Floor, "-1.5", true, -2},
        {Enc::Floor256, "1.5", true, 384},
    };
    for (const Case& c : cases) {
        int32_t out = 0;
        EXPECT_EQ(plxc::encodeNumber(c.enc, c.text, out), c.fits) << c.text;
        if (c.fits) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
}

TEST(Messages, TextsOfErrorCodes) {
    const std::pair<int32_t, const char*> cases[] = {
        {0x120A, "Type Mismatch: First defined as Line, now used as Point"},
        {0x30E, "Syntax error in argument 3: Keyword as argument name"},
        {0x30F, "Syntax error in argument 3: Invalid argument name"},
        {0x310, "Syntax error in argument 3"},
        {0x221D, "Type Mismatch in CALL Parameter 2: Expected Line"},
        {0x51C, "Wrong number of parameters in CALL - expected 5"},
        {0x11F, "Illegal instruction in CONSTRUCTION."},
        {0x21F, "Illegal instruction in INTERACTION."},
        {0x31F, "Illegal instruction in ANIMATION."},
        {0x1F, "Illegal instruction in Main Program."},
        {0x51F, "Illegal instruction in "},
        {0x24, "No END found in main module."},
        {0x7FFF000B, "Too many arguments"},
        {makeErrorCode(kErrKeywordAsArgument, 20), "Syntax error in argument 4: Keyword as argument name"},
        {0, "Illegal error message generated."},
        {17, "Illegal error message generated."},
        {25, "Illegal error message generated."},
        {35, "Illegal error message generated."},
        {37, "Illegal error message generated."},
        {129, "Illegal error message generated."},
        {0x328, "Number out of range in argument 3"},
        {0x12A, "Too many names (more than 32767) of type Point"},
    };
    for (auto [code, text] : cases) EXPECT_EQ(errorMessage(code), text) << std::hex << code;
    for (int32_t n : {11, 12, 13, 20, 21, 22, 23, 24, 26, 27, 30, 32, 33, 34, 36, 41, 43, 44})
        EXPECT_STREQ(errorMessage(n).c_str(), messageText(n)) << n;
}

TEST(Messages, ExportedFormCopiesLikeSnprintf) {
    int32_t code = 0x120A;
    char text[64];
    EXPECT_EQ(PLXS_ERRORMSG(&code, text, sizeof text), 55);
    EXPECT_STREQ(text, "Type Mismatch: First defined as Line, now used as Point");
    char small[5] = "xxxx";
    EXPECT_EQ(PLXS_ERRORMSG(&code, small, 5), 55);
    EXPECT_STREQ(small, "Type");
    EXPECT_EQ(PLXS_ERRORMSG(&code, nullptr, 0), 55);
}

}  // namespace
