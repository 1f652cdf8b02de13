// The warnings: one row per mistake that used to pass in silence or with a misleading error,
// with the whole list of warnings its script gets; the example lessons and the test lessons
// get none; hostile scripts stay bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compile_helper.h"
#include "compiler/compiler.h"

namespace {

struct WarningCase {
    const char* name;
    const char* script;
    std::vector<std::pair<int32_t, std::string>> expected;  // line, text
};

const WarningCase kCases[] = {
    {"misspelt point name", "POINT B, 10, 20\nMARKPOINT b\nEND",
     {{2, "'b' is used here, but no statement gives it a value (did you mean 'B'?)"}}},
    {"line through a point that does not exist", "POINT A, 10, 20\nl = LINE A, C\nMARKLINE l\nEND",
     {{2, "'C' is used here, but no statement gives it a value"}}},
    {"misspelt longer name", "POINT Apex, 10, 20\nMARKPOINT Apx\nMARKPOINT apex\nEND",
     {{2, "'Apx' is used here, but no statement gives it a value (did you mean 'Apex'?)"},
      {3, "'apex' is used here, but no statement gives it a value (did you mean 'Apex'?)"}}},
    {"name read before it is given", "MARKPOINT A\nPOINT A, 10, 20\nEND",
     {{1, "'A' is used here before line 2 gives it a value"}}},
    {"last procedure without REPEAT", "POINT A, 1, 2\nCALL p\nEND\nCONSTRUCTION p\nMARKPOINT A",
     {{4, "procedure 'p' has no closing REPEAT: end it with REPEAT"}}},
    {"procedure without REPEAT before another",
     "CALL p\nCALL q\nEND\nCONSTRUCTION p\nCLS\nCONSTRUCTION q\nCLS\nREPEAT",
     {{4, "procedure 'p' has no closing REPEAT: write REPEAT before line 6"}}},
    {"procedure never called", "CLS\nEND\nCONSTRUCTION unused\nCLS\nREPEAT",
     {{3, "procedure 'unused' is never called"}}},
    {"tab-indented statement", "POINT A, 1, 2\n\tMARKPOINT A\nEND",
     {{2, "this line starts with a tab, so its MARKPOINT statement is a comment and does nothing; "
          "indent with blanks instead (a comment starts with ')"}}},
    {"tab-indented procedure body",
     "POINT A, 1, 2\nCALL p\nEND\nCONSTRUCTION p\n\tMARKPOINT A\n\n\tCLS\nREPEAT",
     {{5, "lines 5 to 7 start with a tab, so their statements are comments and do nothing; "
          "indent with blanks instead (a comment starts with ')"}}},
    {"END after the procedures", "POINT A, 1, 2\nCALL p\nCONSTRUCTION p\nMARKPOINT A\nREPEAT\nEND",
     {{6, "END stands after the procedures; it must close the main program: move it above line 3, "
          "where the first procedure starts"}}},
    {"misspelt speed word", "CALL tri, SLWO\nEND\nCONSTRUCTION tri\nCLS\nREPEAT",
     {{1, "'SLWO' is no speed word (did you mean SLOW?); the speed words are FAST, PACE and SLOW"}}},
    {"misspelt procedure name", "CALL trii\nEND\nCONSTRUCTION tri\nCLS\nREPEAT",
     {{1, "no procedure is named 'trii' (did you mean 'tri'?)"},
      {3, "procedure 'tri' is never called"}}},
    {"unquoted TEXT", "TEXT Hello world\nEND",
     {{1, "TEXT needs its text in double quotes: TEXT \"Hello ...\""}}},
    {"WAIT with a word", "WAIT five\nEND",
     {{1, "WAIT takes a number of seconds, not 'five' (write the number itself, or nothing to "
          "wait for a key or click)"}}},
    {"WAIT ALWAYS in two words", "WAIT ALWAYS\nEND",
     {{1, "WAIT ALWAYS is read as a name: write WAITALWAYS"}}},
    {"empty fields", "DEFAULTS , , &HFF0000\nEND",
     {{1, "empty field after 'DEFAULTS': it counts for nothing, so '&HFF0000' takes the place "
          "before it; write DEFAULT to leave a value at its default"}}},
    {"non-breaking space", "POINT A,\xC2\xA0" "10, 20\nEND",
     {{1, "non-breaking space at column 9: it does not separate words; replace it by an ordinary "
          "blank"}}},
    {"Latin-1 non-breaking space", "CLS\nPOINT A,\xA0" "10, 20\nEND",
     {{2, "non-breaking space at column 9: it does not separate words; replace it by an ordinary "
          "blank"}}},
    {"UTF-8 letters are no spaces", "POINT \xC3\xA0, 10, 20\nMARKPOINT \xC3\xA0\nEND", {}},
    {"byte-order mark inside the script", "CLS\n\xEF\xBB\xBF" "END",
     {{2, "byte-order mark (bytes EF BB BF) at column 1: it is read as part of a word; delete it"}}},
    {"a procedure's result read after the call",
     "POINT A, 1, 2\nPOINT B, 5, 2\nCALL mid\nMARKPOINT M\nEND\nCONSTRUCTION mid\nM = MIDDLE A, B\nREPEAT",
     {}},
    {"parameters and call arguments give values",
     "POINT A, 1, 2\nPOINT B, 5, 2\nCALL mid, A, B, M\nMARKPOINT M\nEND\n"
     "CONSTRUCTION mid P Q R\nR = MIDDLE P, Q\nREPEAT",
     {}},
};

std::vector<std::pair<int32_t, std::string>> listed(const std::vector<ScriptWarning>& found) {
    std::vector<std::pair<int32_t, std::string>> seen;
    for (const ScriptWarning& w : found) seen.emplace_back(w.line, w.text);
    return seen;
}

// The warnings the compiler finds alongside a compilation, from the tokens it cut; the
// compilation itself must come out as it does without them.
std::vector<ScriptWarning> warningsAlongside(const std::vector<std::string>& lines) {
    std::vector<std::string_view> views(lines.begin(), lines.end());
    Compiled plain = compileLines(lines);
    Compiled c;
    std::vector<ScriptWarning> found;
    c.result = parseScriptLines(views, c.program, c.codes, c.lines, c.symbols, c.counts, &found);
    EXPECT_EQ(c.result, plain.result);
    EXPECT_EQ(c.codes, plain.codes);
    EXPECT_EQ(c.lines, plain.lines);
    EXPECT_EQ(dumpProgram(c.program, c.symbols, c.counts), dumpProgram(plain.program, plain.symbols, plain.counts));
    return found;
}

class Warnings : public testing::TestWithParam<WarningCase> {};

TEST_P(Warnings, GivesExactlyTheExpectedWarnings) {
    const WarningCase& c = GetParam();
    EXPECT_EQ(listed(scriptWarnings(splitLines(c.script))), c.expected);
    EXPECT_EQ(listed(warningsAlongside(splitLines(c.script))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, Warnings, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WarningCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A warning never changes the compiled program: the misspelt names still compile as before.
TEST(Warnings, LeaveTheCompilerAlone) {
    const char* script = "POINT B, 10, 20\nMARKPOINT b\n\tCLS\nDEFAULTS , , &HFF0000\nEND";
    Compiled c = compileText(script);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(scriptWarnings(splitLines(script)).size(), 3u);
}

// The lessons we ship and test with are written as an author should write them.
TEST(Warnings, NoneForTheExampleLessons) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PLX_SOURCE_DIR "/examples")) {
        if (entry.path().extension() != ".plx") continue;
        ++checked;
        for (const ScriptWarning& w : scriptWarnings(readLines(entry.path())))
            ADD_FAILURE() << entry.path().filename() << ':' << w.line << ": " << w.text;
    }
    EXPECT_GT(checked, 0);
}

// Found alongside a compilation, the warnings are those of the lines on their own, also on
// lines the compiler rejects or does not keep (DEFAULT, quoted commas, comments, too many
// tokens, a second keyword, lines of 64 KiB and more, a script without END).
TEST(Warnings, AlongsideTheCompilerAsOnTheirOwn) {
    const std::string longText(70000, 'x');
    const std::vector<std::string> scripts = {
        "POINT A, 1, 2, DEFAULT,, ,&HFF0000\nPOINT B, 3, 4,,DEFAULT\nTEXT \"a,,b\",, &H00FF00\n"
        "TEXT \"\"\",,\"\"\",,,1\nTEXT \"\",,\"x\"\nMARKANGLE A, B, Cx, \"lbl\",, 2\n"
        "DEFAULTS DEFAULT,,, 3\nx = MIDDLE A, Q9\nl = LINE A, B ' note, ,,\nEND",
        "WAIT ALWAIS\nWAIT foo\nCALL p, FSAT, A\nCALL q\nTITLE no quotes\nPOINT POINT, 1, 2\n"
        "q = LINE A, A POINT\nm = LINE A, B, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19\n"
        "ipoint Z, 1, 2\nz2 = imiddle Z, A\ncall p, fast, A\nEND\nCONSTRUCTION p X\nX = MIDDLE A, B\n"
        "REPEAT\nINTERACTION pq\nCLICKABLE A ALONG l\nREPEAT\nANIMATION an\nSTEP A, 1, 2\nREPEAT",
        "POINT A, 1, 2\nTEXT \"" + longText + "\"\nz = MIDDLE A, Qq\nl = LINE A, " + longText + "\nEND",
        "POINT A, 1, 2\nx = MIDDLE A, Bz\n\tPOINT C, 1, 2\nTEXT hello",
        "POINT A, 1, 2\nEND\nCONSTRUCTION p\nPOINT B, 1, 2\nCONSTRUCTION q\nMARKPOINT Bb",
        // Lines of 16 to 63 bytes without quotes or brackets, which the compiler cuts 16 bytes
        // at a time: empty fields across the blocks' edges and at the line's end, odd bytes, tabs.
        "POINT A, 1, 2\nPOINT B,\xC2\xA0 3, 4, DEFAULT\nPOINT Cc, 5, 66,,&HFF\nPOINT G9, 1,, 23\n"
        "POINT E, 1, 2,\xEF\xBB\xBF DEFAULT, 1\n\tPOINT F, 1, 2, DEFAULT\n  \tPOINT F2, 1, 2, DEFAULT\n"
        "POINT G, 1, 2, 3,,\nPOINT H, 1, 2 = 3 , = , 4\n"
        "x1 = LINE A, Cc, &H10, &H20, 1, 2, 3, 4, 5, 6, 7, 8, 9, ,, 1\n"
        "x2 = LINE A, Cc, &H10, &H20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1,, 123\n"
        "x3 = LINE A, Cc, &H10, &H20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1,, 1234\n"
        "x4 = LINE A, Cc ' a comment, ,, after it\nx5 = LINE A, Q7,,\xC3\xA9, 1 2 3 4 5\nEND",
    };
    for (const std::string& script : scripts) {
        std::vector<std::string> lines = splitLines(script);
        std::vector<ScriptWarning> own = scriptWarnings(lines);
        EXPECT_FALSE(own.empty());
        EXPECT_EQ(listed(warningsAlongside(lines)), listed(own)) << script.substr(0, 60);
    }
}

// A script of thousands of lines, whose warnings the compiler reads a stretch of lines at a
// time as its first pass goes: names read thousands of lines before the statement that
// declares them (on a line the compiler rejects, which declares nothing), or never given a
// value, are told as on their own.
TEST(Warnings, AlongsideTheCompilerOverThousandsOfLines) {
    std::vector<std::string> lines;
    std::vector<std::string> expected;
    for (int i = 0; i < 6000; ++i) {
        std::string n = std::to_string(i);
        lines.push_back("POINT P" + n + ", 1, 2");
        if (i % 1000 == 999) {
            lines.push_back("MARKPOINT F" + n + " POINT");
            lines.push_back("m" + n + " = MIDDLE P" + n + ", Nope" + n);
            expected.push_back(std::to_string(lines.size() - 1) + ": 'F" + n + "' is used here before line");
            expected.push_back(std::to_string(lines.size()) + ": 'Nope" + n + "' is used here, but no statement");
        }
        if (i % 1000 == 499 && i > 2000) lines.push_back("POINT F" + std::to_string(i - 1500) + ", 3, 4");
    }
    lines.push_back("POINT F4999, 3, 4");
    lines.push_back("POINT F5999, 3, 4");
    lines.push_back("END");
    std::vector<ScriptWarning> own = scriptWarnings(lines);
    EXPECT_EQ(listed(warningsAlongside(lines)), listed(own));
    ASSERT_EQ(own.size(), expected.size());
    for (size_t i = 0; i < own.size(); ++i)
        EXPECT_EQ((std::to_string(own[i].line) + ": " + own[i].text).rfind(expected[i], 0), 0u) << own[i].text;
}

// Many names, many misspellings and long names: the pass stays bounded and keeps at most a few
// hundred warnings, saying how many more there were.
TEST(Warnings, HostileScriptsStayBounded) {
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i)
        lines.push_back("MARKPOINT p" + std::to_string(i) + std::string(i % 7 == 0 ? 3000 : 0, 'x'));
    for (int i = 0; i < 20000; ++i) lines.push_back("POINT q" + std::to_string(i) + ", 1, 2");
    lines.push_back("END");
    std::vector<ScriptWarning> found = scriptWarnings(lines);
    ASSERT_EQ(found.size(), 501u);
    EXPECT_EQ(found.back().text, "19500 further warnings not shown");
}

}  // namespace
