// progress_test.cpp - the progress line of a headless recording: shown on a terminal (the real
// program run under script(1), which gives it one), absent otherwise.
#include <cstdlib>

#include "tests/host/host_fixture.h"

namespace {

using hosttest::ScratchDir;

TEST(RecordProgress, ALineOnATerminalAndNothingElsewhere) {
    ScratchDir dir;
    std::string program = std::string(PLX_BINARY_DIR) + "/plexida";
    std::string lesson = std::string(PLX_SOURCE_DIR) + "/examples/perpendicular-bisector.plx";
    std::string run = "'" + program + "' --headless --max-time 10 --record '" +
                      (dir / "a.gif").string() + "' '" + lesson + "'";
    // On a terminal: script(1) runs the program on a pseudo-terminal and copies what it shows.
    std::string onTerminal = "script -qec \"" + run + "\" /dev/null > '" + (dir / "tty.txt").string() +
                             "' 2>&1 < /dev/null";
    if (std::system("command -v script > /dev/null") != 0) GTEST_SKIP() << "no script(1)";
    ASSERT_EQ(std::system(onTerminal.c_str()), 0);
    std::string shown = hosttest::readFile(dir / "tty.txt").value_or("");
    EXPECT_NE(shown.find("recording " + (dir / "a.gif").string() + ": 10.0 s, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" frames"), std::string::npos) << shown;
    // Into a file: nothing.
    std::string toFile = run + " 2> '" + (dir / "err.txt").string() + "' < /dev/null";
    ASSERT_EQ(std::system(toFile.c_str()), 0);
    EXPECT_EQ(hosttest::readFile(dir / "err.txt").value_or("?"), "");
}

}  // namespace
