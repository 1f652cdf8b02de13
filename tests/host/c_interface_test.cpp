// PLXS_RUNSCRIPT and PLXS_RUNSCRIPTFILE as another program calls them: error lists grown with
// realloc and freed by the caller, lines with lengths, settings reset before each run.
#include <cstdlib>

#include <gtest/gtest.h>

#include "base/settings.h"
#include "host_fixture.h"
#include "include/plexida.h"

namespace {

using namespace hosttest;

// Each list starts as a one-element calloc block, so the routine has a heap buffer it can realloc.
// The destructor frees whichever block each list holds after the calls.
struct Lists {
    Int32List codes{static_cast<int32_t*>(std::calloc(1, sizeof(int32_t))), 1};
    Int32List lines{static_cast<int32_t*>(std::calloc(1, sizeof(int32_t))), 1};
    ~Lists() {
        std::free(codes.items);
        std::free(lines.items);
    }
};

TEST(RunScriptC, CompilationErrorsFillTheListsAndSuccessLeavesThem) {
    // Each of the first three lines gives POINT a single number. Each should produce code 12 at
    // its own line, numbered from 1, while END adds nothing.
    const char* bad[] = {"POINT A, 1", "POINT B, 2", "POINT C, 3", "END"};
    int32_t count = 4;
    Lists lists;
    // -1 reports compilation errors, and both lists are resized to 3 entries.
    EXPECT_EQ(PLXS_RUNSCRIPT(bad, nullptr, &count, &lists.codes, &lists.lines), -1);
    ASSERT_EQ(lists.codes.count, 3);
    ASSERT_EQ(lists.lines.count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lists.codes.items[i], 12);
        EXPECT_EQ(lists.lines.items[i], i + 1);
    }

    const char* good[] = {"POINT A, 1, 2", "END"};
    count = 2;
    // Kept so the test can show that a successful run neither reallocates nor clears the lists.
    int32_t* before = lists.codes.items;
    EXPECT_EQ(PLXS_RUNSCRIPT(good, nullptr, &count, &lists.codes, &lists.lines), 255)
        << "END stopped the run";
    // The count of 3 from the failed compile survives the successful run.
    EXPECT_EQ(lists.codes.count, 3);
    EXPECT_EQ(lists.codes.items, before);
}

TEST(RunScriptC, LinesWithLengthsAndBadArguments) {
    // "END" cut from a longer buffer: the length, not the NUL, ends a line.
    const char* lines[] = {"POINT A, 1, 2; more", "ENDING"};
    // 13 characters keep "POINT A, 1, 2" and drop "; more". 3 characters turn "ENDING" into "END",
    // so the run reaches END and returns 255.
    int32_t lengths[] = {13, 3};
    int32_t count = 2;
    Lists lists;
    EXPECT_EQ(PLXS_RUNSCRIPT(lines, lengths, &count, &lists.codes, &lists.lines), 255);

    int32_t negative = -1;
    // A negative count, a NULL count, or NULL lines with a positive count each give -3.
    EXPECT_EQ(PLXS_RUNSCRIPT(lines, nullptr, &negative, &lists.codes, &lists.lines), -3);
    EXPECT_EQ(PLXS_RUNSCRIPT(lines, nullptr, nullptr, &lists.codes, &lists.lines), -3);
    EXPECT_EQ(PLXS_RUNSCRIPT(nullptr, nullptr, &count, &lists.codes, &lists.lines), -3);
    int32_t zero = 0;
    // With a count of zero, NULL lines and NULL lists are accepted, and the result is -1 rather
    // than -3.
    EXPECT_EQ(PLXS_RUNSCRIPT(nullptr, nullptr, &zero, nullptr, nullptr), -1) << "an empty script";
}

TEST(RunScriptC, EveryRunStartsFromTheDefaultSettings) {
    const char* script[] = {"END"};
    int32_t count = 1;
    Lists lists;
    // Settings are dirtied before the run so the check below can show the reset.
    settings.stepPause = 5;
    settings.lineColour = 0x123456;
    PLXS_RUNSCRIPT(script, nullptr, &count, &lists.codes, &lists.lines);
    // 2000 and 0x010101u are the values the run put back before running.
    EXPECT_EQ(settings.stepPause, 2000);
    EXPECT_EQ(settings.lineColour, 0x010101u);

    settings.stepPause = 5;  // also when the script does not compile
    PLXS_RUNSCRIPT(script, nullptr, &count, &lists.codes, &lists.lines);
    EXPECT_EQ(settings.stepPause, 2000);
}

TEST(RunScriptFileC, ReportsAndHandsBackTheErrorLists) {
    ScratchDir dir;
    writeFile(dir / "s.plx", "POINT A, 1\nEND\n");
    Lists lists;
    std::string path = (dir / "s.plx").string();
    StdinFrom noInput("");
    // Standard output is captured to check the error report the file run prints.
    testing::internal::CaptureStdout();
    int32_t result = PLXS_RUNSCRIPTFILE(path.c_str(), &lists.codes, &lists.lines);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, -1);
    ASSERT_EQ(lists.codes.count, 1);
    EXPECT_EQ(lists.codes.items[0], 12);
    EXPECT_EQ(lists.lines.items[0], 1);
    // rfind at position 0 tests a prefix: the output must begin with this line.
    EXPECT_EQ(out.rfind("1 Errors in First Pass.\n", 0), 0u) << out;
    // The failing run leaves plxerror.txt in the script's directory.
    EXPECT_TRUE(readFile(dir / "plxerror.txt").has_value());

    writeFile(dir / "s.plx", "END\n");
    // A clean run returns 0 and leaves no plxerror.txt, though the earlier run had written one.
    EXPECT_EQ(PLXS_RUNSCRIPTFILE(path.c_str(), &lists.codes, &lists.lines), 0);
    EXPECT_FALSE(readFile(dir / "plxerror.txt").has_value());
}

}  // namespace
