// report_window_test.cpp - the error report shown in a window to a user without a console: the
// desktop's message box when zenity is there, else a panel on the lesson's window; closing
// either ends the wait.
#include <chrono>

#include "tests/host/host_fixture.h"

namespace {

using namespace hosttest;

// The PATH holds a fake zenity that writes its arguments, one a line, into args.txt.
class ReportWindow : public testing::Test {
protected:
    ScratchDir dir;
    void fakeZenity(const std::string& body) {
        std::filesystem::create_directories(dir / "bin");
        writeFile(dir / "bin" / "zenity", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" +
                                              (dir / "args.txt").string() + "'\n" + body + "\n");
        std::filesystem::permissions(dir / "bin" / "zenity", std::filesystem::perms::owner_all);
    }
};

TEST_F(ReportWindow, TheDesktopsMessageBoxShowsTheLinesAsPlainText) {
    fakeZenity("exit 0");
    EnvVar path("PATH", (dir / "bin").string());
    EnvVar display("DISPLAY", ":0");
    ASSERT_TRUE(displayResetHeadless());
    showReportInWindow("l.plx - Plexida", {"1 Errors in First Pass.", "Error 12 in Line 1", "  <b>"});
    EXPECT_EQ(readFile(dir / "args.txt"), "--error\n--no-markup\n--width=560\n--title=l.plx - Plexida\n"
                                          "--text=1 Errors in First Pass.\nError 12 in Line 1\n  <b>\n");
}

TEST_F(ReportWindow, ClosingTheLessonWindowEndsTheMessageBoxsWait) {
    fakeZenity("exec sleep 30");
    EnvVar path("PATH", (dir / "bin").string());
    EnvVar display("DISPLAY", ":0");
    ASSERT_TRUE(displayResetHeadless("300 close"));
    ASSERT_TRUE(displayOpen(64, 48));
    auto start = std::chrono::steady_clock::now();
    showReportInWindow("t", {"Runtime Error in Proc.0: x"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(ReportWindow, WithoutZenityAPanelOnTheWindowShowsTheReportUntilItIsClosed) {
    EnvVar path("PATH", (dir / "bin").string());  // no zenity there
    EnvVar display("DISPLAY", ":0");
    const struct {
        const char* events;
        double endsAt;  // seconds of virtual time, at least
    } cases[] = {{"5000 close", 5.0}, {"4000 key Enter", 4.0}, {"3000 key Esc", 3.0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(displayResetHeadless(c.events));
        ASSERT_TRUE(displayOpen(320, 200));
        showReportInWindow("t", {"Runtime Error in Proc.0: SCREEN or WINDOW size"});
        EXPECT_GE(displayTimer(), c.endsAt) << c.events;
        EXPECT_LT(displayTimer(), c.endsAt + 0.1) << c.events;
        // The panel: paper white at its top left, ink in its first line.
        const std::vector<uint8_t>& frame = displayLastFrame();
        ASSERT_FALSE(frame.empty());
        auto pixel = [&](int x, int y) {
            return uint16_t(frame[4 + (size_t(y) * 320 + x) * 2] | frame[5 + (size_t(y) * 320 + x) * 2] << 8);
        };
        EXPECT_EQ(pixel(4, 4), 0xFFFF);
        int ink = 0;
        for (int y = 12; y < 28; ++y)
            for (int x = 12; x < 300; ++x) ink += pixel(x, y) == 0;
        EXPECT_GT(ink, 100) << c.events;
    }
    // With no window open, one is opened for the report.
    ASSERT_TRUE(displayResetHeadless("100 close"));
    showReportInWindow("t", {"1 Errors in First Pass."}, false);
    EXPECT_TRUE(displayIsOpen());
}

}  // namespace
