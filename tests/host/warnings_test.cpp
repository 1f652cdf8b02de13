// Warnings on the command line: where and when they are printed, and the exit statuses of
// --check and --check --werror; a byte-order mark at the start of a file is no part of it.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host_fixture.h"
#include "platform/display.h"

namespace {

using namespace hosttest;

// Two warnings (a misspelt name, an empty field) in a script that compiles and runs.
const char* const kWarnedScript = "POINT B, 10, 20\nMARKPOINT b\nDEFAULTS , , &HFF0000\nEND\n";
const char* const kWarnedLines =
    ":2: warning: 'b' is used here, but no statement gives it a value (did you mean 'B'?)\n"
    "%:3: warning: empty field after 'DEFAULTS': it counts for nothing, so '&HFF0000' takes the "
    "place before it; write DEFAULT to leave a value at its default\n";

class HostWarnings : public testing::Test {
protected:
    ScratchDir dir;
    std::string script(const std::string& name, const std::string& text) {
        writeFile(dir / name, text);
        return (dir / name).string();
    }
    // kWarnedLines for the script at `path`.
    static std::string warnedLines(const std::string& path) {
        std::string text = path + kWarnedLines;
        size_t mark = text.find('%');
        return text.replace(mark, 1, path);
    }
};

TEST_F(HostWarnings, CheckPrintsThemAndExits0UnlessWerror) {
    std::string path = script("warned.plx", kWarnedScript);
    FakeConsole check;
    EXPECT_EQ(hostMain({"--check", path}, check.console), 0);
    EXPECT_EQ(check.out.str(), warnedLines(path));

    FakeConsole werror;
    EXPECT_EQ(hostMain({"--check", "--werror", path}, werror.console), 1);
    EXPECT_EQ(werror.out.str(), warnedLines(path));

    FakeConsole clean;
    EXPECT_EQ(hostMain({"--check", "--werror", script("clean.plx", "POINT A, 1, 2\nEND\n")},
                       clean.console), 0);
    EXPECT_EQ(clean.out.str(), "");
}

TEST_F(HostWarnings, CheckPrintsThemAfterTheErrorsAndTheReportIsUnchanged) {
    std::string path = script("broken.plx", "POINT A, 1\nMARKPOINT a\nEND\n");
    FakeConsole console;
    EXPECT_EQ(hostMain({"--check", path}, console.console), 1);
    std::string report = (dir / "plxerror.txt").string();
    EXPECT_EQ(console.out.str(),
              "1 Errors in First Pass.\nError 12 in Line 1\n        Too few arguments\n"
              "Error Report written to " + report + "\n" +
              path + ":2: warning: 'a' is used here, but no statement gives it a value (did you mean 'A'?)\n");
    EXPECT_EQ(readFile(report), "1 Errors in First Pass.\r\nError 12 in Line 1\r\n        Too few arguments\r\n");
}

TEST_F(HostWarnings, ARunPrintsThemBeforeItStartsOnlyWhenAsked) {
    std::string path = script("warned.plx", kWarnedScript);
    ASSERT_TRUE(displayResetHeadless());
    FakeConsole quiet;
    EXPECT_EQ(hostMain({"--headless", path}, quiet.console), 0);
    EXPECT_EQ(quiet.out.str(), "");

    // With a run-time error after them: the warnings come first, the run still happens.
    std::string failing = script("failing.plx", std::string(kWarnedScript).insert(0, "SCREEN 0, 10\n"));
    ASSERT_TRUE(displayResetHeadless());
    FakeConsole asked("\n");
    EXPECT_EQ(hostMain({"--headless", "--warnings", failing}, asked.console), 0);
    std::string out = asked.out.str();
    size_t warning = out.find(failing + ":3: warning: 'b' is used here");
    size_t runtime = out.find("Runtime Error in Proc.0: ");
    ASSERT_NE(warning, std::string::npos) << out;
    ASSERT_NE(runtime, std::string::npos) << out;
    EXPECT_LT(warning, runtime);
}

// Editors on some systems start a UTF-8 file with a byte-order mark: it is dropped as the file
// is read, so the first line's keyword is still a keyword.
TEST_F(HostWarnings, ALeadingByteOrderMarkIsIgnored) {
    std::string path = script("bom.plx", "\xEF\xBB\xBFPOINT A, 1, 2\r\nEND\r\n");
    EXPECT_EQ(readScriptLines(path), (std::vector<std::string>{"POINT A, 1, 2", "END"}));
    FakeConsole console;
    EXPECT_EQ(hostMain({"--check", "--werror", path}, console.console), 0);
    EXPECT_EQ(console.out.str(), "");
    // Only at the very start: one further down is warned about.
    std::string later = script("later.plx", "POINT A, 1, 2\n\xEF\xBB\xBF" "END\n");
    FakeConsole second;
    EXPECT_EQ(hostMain({"--check", later}, second.console), 1);
    EXPECT_NE(second.out.str().find(later + ":2: warning: byte-order mark"), std::string::npos)
        << second.out.str();
}

TEST_F(HostWarnings, WatchCannotBeCombinedWithCheck) {
    HostOptions options;
    std::string error;
    EXPECT_EQ(parseOptions({"--watch", "--check", "a.plx"}, options, error), kUsageStatus);
    EXPECT_EQ(parseOptions({"--watch", "--warnings", "a.plx"}, options, error), 0);
    EXPECT_TRUE(options.watch);
    EXPECT_TRUE(options.warnings);
}

}  // namespace
