// Asking for a script: the desktop chooser (a stand-in zenity on PATH that answers as told)
// and the console prompt used without a display or without a chooser.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host_fixture.h"

namespace {

using namespace hosttest;

// Each test starts with DISPLAY set to ":77" and WAYLAND_DISPLAY given std::nullopt, so by default
// a display counts as present. A test that needs other values declares its own EnvVar locals over
// these.
class Chooser : public testing::Test {
protected:
    ScratchDir dir;
    EnvVar display{"DISPLAY", ":77"};
    EnvVar wayland{"WAYLAND_DISPLAY", std::nullopt};
    // This stays empty until fakeChooser runs, so PATH is only replaced in tests that make a
    // chooser. emplace destroys any earlier EnvVar before it builds the new one.
    std::optional<EnvVar> path;

    // Puts a zenity on a PATH of its own that runs `body` (a /bin/sh script) and notes its
    // arguments, one a line, in args.txt.
    void fakeChooser(const std::string& body, mode_t mode = 0755) {
        std::filesystem::create_directories(dir / "bin");
        writeFile(dir / "bin" / "zenity",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"${0%/*}/args.txt\"\n" +
                      body + "\n");
        chmod((dir / "bin" / "zenity").c_str(), mode);
        // PATH holds only the bin folder, so the zenity written here is the only one the lookup
        // can find.
        path.emplace("PATH", (dir / "bin").string());
    }
};

// An answer counts only with status 0 and some output, and its text is taken literally with the
// trailing newline dropped. Status 0 with no output, or status 1 even after output, is a cancel.
// Any other status, including 128 + 9 = 137 from a killed shell, is a failure carrying that code.
TEST_F(Chooser, ZenityAnswersAreTakenAsChosenCancelledOrFailed) {
    const struct {
        std::string body;
        ChooserOutcome outcome;
        std::string path;
        int code;
    } cases[] = {
        {"echo /home/u/lesson.plx", ChooserOutcome::Chosen, "/home/u/lesson.plx", 0},
        {"printf '/tmp/a b;$(rm x)\\047c.plx\\n'", ChooserOutcome::Chosen, "/tmp/a b;$(rm x)'c.plx", 0},
        {"exit 1", ChooserOutcome::Cancelled, "", 0},
        {"exit 0", ChooserOutcome::Cancelled, "", 0},
        {"echo half; exit 1", ChooserOutcome::Cancelled, "", 0},
        {"exit 5", ChooserOutcome::Failed, "", 5},
        {"exit 255", ChooserOutcome::Failed, "", 255},
        {"kill -9 $$", ChooserOutcome::Failed, "", 128 + 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        fakeChooser(c.body);
        // The console holds an answer it would give if asked, so an empty out stream shows it was
        // never prompted.
        FakeConsole console("typed.plx\n");
        ChooserResult result = chooseScriptFile(console.console, true);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.path, c.path);
        EXPECT_EQ(result.errorCode, c.code);
        EXPECT_EQ(console.out.str(), "") << "the console is not asked when a chooser answers";
    }
}

// zenity is given the dialog title and the current directory with a trailing slash as the starting
// file name.
TEST_F(Chooser, ZenityIsAskedWithTheTitleAndTheCurrentDirectory) {
    fakeChooser("exit 1");
    WorkingDir here(dir.path());
    FakeConsole console;
    chooseScriptFile(console.console, true);
    EXPECT_EQ(readFile(dir / "bin" / "args.txt"),
              "--file-selection\n--title=Chose a Plexida file to run:\n--filename=" +
                  std::filesystem::current_path().string() + "/\n");
}

// Each setting must fall back to the console: no DISPLAY, an empty DISPLAY, no window allowed, or
// a zenity that cannot run. zenity would answer /from/zenity.plx, so getting typed.plx proves the
// prompt was used, with its CR LF stripped.
TEST_F(Chooser, WithoutDisplayChooserOrWindowTheConsoleIsAsked) {
    fakeChooser("echo /from/zenity.plx");
    struct Setting {
        std::optional<std::string> display, wayland;
        bool allowWindow;
        bool chooserRunnable;
    };
    const Setting settings[] = {
        {std::nullopt, std::nullopt, true, true},
        {"", std::nullopt, true, true},
        {":77", std::nullopt, false, true},   // --headless
        {":77", std::nullopt, true, false},   // zenity on PATH but not executable
    };
    for (const Setting& s : settings) {
        EnvVar x11("DISPLAY", s.display);
        EnvVar way("WAYLAND_DISPLAY", s.wayland);
        // All settings share one zenity file, so its mode is set again for each one.
        chmod((dir / "bin" / "zenity").c_str(), s.chooserRunnable ? 0755 : 0644);
        FakeConsole console("typed.plx\r\n");
        ChooserResult result = chooseScriptFile(console.console, s.allowWindow);
        EXPECT_EQ(result.outcome, ChooserOutcome::Chosen);
        EXPECT_EQ(result.path, "typed.plx");
        EXPECT_EQ(console.out.str(), "Chose a Plexida file to run: ");
    }
}

// With DISPLAY unset and only WAYLAND_DISPLAY set, zenity is still asked and its answer is
// returned.
TEST_F(Chooser, WaylandAloneCountsAsADisplay) {
    fakeChooser("echo /from/zenity.plx");
    EnvVar x11("DISPLAY", std::nullopt);
    EnvVar way("WAYLAND_DISPLAY", "wayland-0");
    FakeConsole console;
    EXPECT_EQ(chooseScriptFile(console.console, true).path, "/from/zenity.plx");
}

TEST_F(Chooser, AnEmptyAnswerOrTheEndOfInputOnTheConsoleIsACancel) {
    // WAYLAND_DISPLAY is already unset by the fixture, so clearing DISPLAY leaves no display and
    // the console is asked.
    EnvVar x11("DISPLAY", std::nullopt);
    for (const char* input : {"", "\n", "\r\n"}) {
        FakeConsole console(input);
        EXPECT_EQ(chooseScriptFile(console.console, true).outcome, ChooserOutcome::Cancelled);
    }
}

// Folder a lacks the name and b has only a directory called tool, so the search must pass over
// both and return c's executable. Unknown names, names with a slash and the empty name give "".
TEST(FindOnPath, OnlyExecutableFilesInPathDirectories) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b" / "tool");  // a directory of that name
    std::filesystem::create_directories(dir / "c");
    writeFile(dir / "c" / "tool", "#!/bin/sh\n");
    chmod((dir / "c" / "tool").c_str(), 0755);
    EnvVar path("PATH", (dir / "a").string() + ":" + (dir / "b").string() + ":" + (dir / "c").string());
    EXPECT_EQ(findOnPath("tool"), (dir / "c" / "tool").string());
    EXPECT_EQ(findOnPath("none"), "");
    EXPECT_EQ(findOnPath("c/tool"), "");
    EXPECT_EQ(findOnPath(""), "");
}

}  // namespace
