// Loading a script file and reporting its errors: report path, line reading, the report file's
// bytes, the console text, the wait for Enter. The run itself is replaced by a runner that
// returns a chosen result, so every kind of outcome can be shown; the message texts are the
// compiler's own.
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "base/text_bytes.h"
#include "host/host.h"
#include "host_fixture.h"
#include "include/plexida.h"

namespace {

using namespace hosttest;

// The report goes beside the script: everything up to and including the last '/' or '\' is kept,
// and plxerror.txt is appended. A path with no separator, an empty path, or a path whose only
// separator is its first character reports to the current directory. "//x.plx" keeps both slashes.
TEST(ReportPath, DirectoryPartOfTheScriptPathOrTheCurrentDirectory) {
    const struct {
        std::string script, report;
    } cases[] = {
        {"/home/u/x.plx", "/home/u/plxerror.txt"},
        {"dir\\x.plx", "dir\\plxerror.txt"},
        {"dir/x.plx", "dir/plxerror.txt"},
        {"x.plx", "plxerror.txt"},
        {"/x.plx", "plxerror.txt"},   // a lone leading separator reports to the current directory
        {"\\x.plx", "plxerror.txt"},
        {"a/b\\x.plx", "a/b\\plxerror.txt"},
        {"a\\b/x.plx", "a\\b/plxerror.txt"},
        {"./x.plx", "./plxerror.txt"},
        {"//x.plx", "//plxerror.txt"},
        {"dir/", "dir/plxerror.txt"},
        {"", "plxerror.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reportPath(c.script), c.report) << c.script;
    }
}

// Only "\n" or "\r\n" ends a line. A last line without an end is kept, a final line end adds no
// empty line, and NUL bytes stay inside the line.
TEST(ReadScriptLines, LineEndsAreCutAndNothingIsLost) {
    ScratchDir dir;
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"POINT A, 1, 2", {"POINT A, 1, 2"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\rb\n", {"a\rb"}},  // a lone CR is no line end
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) {
        writeFile(dir / "s.plx", c.bytes);
        EXPECT_EQ(readScriptLines((dir / "s.plx").string()), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(ReadScriptLines, GrowsPastEveryChunkBoundary) {
    ScratchDir dir;
    // Counts just below, at and just above one and two chunks make the list grow across every
    // boundary; 5000 is a larger count.
    for (size_t count : {kLineChunk - 1, kLineChunk, kLineChunk + 1, 2 * kLineChunk,
                         2 * kLineChunk + 1, size_t{5000}}) {
        std::string bytes;
        for (size_t i = 0; i < count; ++i) bytes += "line " + std::to_string(i) + "\n";
        writeFile(dir / "s.plx", bytes);
        std::vector<std::string> lines = readScriptLines((dir / "s.plx").string());
        ASSERT_EQ(lines.size(), count);
        EXPECT_EQ(lines.front(), "line 0");
        EXPECT_EQ(lines.back(), "line " + std::to_string(count - 1));
        // The capacity must equal the count: the list is trimmed after reading, even when it grew
        // chunk by chunk.
        EXPECT_EQ(lines.capacity(), count) << "the list is cut to the lines read";
    }
}

// A regular file whose size the system tells as 0 (as /proc does) is read whole all the same.
TEST(ReadScriptLines, FilesOfUntoldSizeAreReadWhole) {
    // The expected bytes come from a plain stream read. Where /proc is absent the test is skipped.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    if (!in) GTEST_SKIP() << "no /proc here";
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    std::string text;
    // A 1 MB limit is ample. A limit one byte below the true length must give TooLarge, so the
    // limit is applied to the bytes actually read, not to the zero size the system reports.
    ASSERT_EQ(readRegularFile("/proc/self/cmdline", 1 << 20, text), FileRead::Ok);
    EXPECT_EQ(text, expected);
    ASSERT_EQ(readRegularFile("/proc/self/cmdline", expected.size() - 1, text), FileRead::TooLarge);
}

TEST(ReadScriptLines, UnreadableOrOversizedFilesReadAsEmpty) {
    ScratchDir dir;
    // A missing path, a directory and an empty path all give no lines.
    EXPECT_TRUE(readScriptLines((dir / "missing.plx").string()).empty());
    EXPECT_TRUE(readScriptLines(dir.path().string()).empty());  // a directory
    EXPECT_TRUE(readScriptLines("").empty());

    // Past either limit a file reads as empty, and the user is told why.
    const ScriptLimits small{100, 3};
    // The limits here are 100 bytes and 3 lines. 100 bytes pass and 101 fail. "\n\nEND" is three
    // lines and fits, while four line ends, or three ends followed by END, make four lines and
    // fail. A file that is too large gives no lines at all.
    const struct {
        std::string bytes;
        bool tooLarge;
        size_t lines;
    } cases[] = {
        {std::string(100, 'x'), false, 1},
        {std::string(101, 'x'), true, 0},
        {std::string(99, 'x') + "\n", false, 1},
        {"\n\n\n", false, 3},
        {"\n\nEND", false, 3},
        {"\n\n\n\n", true, 0},
        {"\n\n\nEND", true, 0},
    };
    for (const auto& c : cases) {
        writeFile(dir / "big.plx", c.bytes);
        // The flag starts opposite to the expected value, so the check passes only if
        // readScriptLines writes it.
        bool tooLarge = !c.tooLarge;
        EXPECT_EQ(readScriptLines((dir / "big.plx").string(), &tooLarge, small).size(), c.lines)
            << c.bytes;
        EXPECT_EQ(tooLarge, c.tooLarge) << c.bytes;
    }
    // kMaxScriptLines + 1 line ends pass the default line limit while staying small in bytes.
    writeFile(dir / "big.plx", std::string(kMaxScriptLines + 1, '\n'));
    FakeConsole console;
    std::vector<int32_t> codes(1), lines(1);
    // This runner answers 0 only for an empty script, so the expected 0 shows that the oversized
    // file reached it as no lines.
    ScriptRunner empty = [](const std::vector<std::string>& script, std::vector<int32_t>&,
                            std::vector<int32_t>&) { return script.empty() ? 0 : 1; };
    EXPECT_EQ(runScriptFile((dir / "big.plx").string(), codes, lines, console.console, empty), 0);
    // The message, on standard error, gives both default limits.
    EXPECT_EQ(console.err.str(), "plexida: " + (dir / "big.plx").string() +
                                     " is too large (more than 64 MB or 4194304 lines) and is "
                                     "read as an empty script\n");
}

// PLXS_RUNSCRIPTFILE's body on a path that names no regular file: nothing runs, no report.
TEST(ReadScriptLines, NonRegularFilesAreRefusedWithoutRunning) {
    ScratchDir dir;
    fs::path fifo = dir / "pipe.plx";
    // A FIFO, a directory and /dev/zero are each not a regular file. A FIFO opened for reading can
    // wait for a writer, and /dev/zero has no end, so they have to be told apart without reading
    // them through.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), dir.path().string(), std::string("/dev/zero")}) {
        // A stale entry is put in first so the check below shows that readScript empties the list.
        std::vector<std::string> read{"old"};
        EXPECT_EQ(readScript(path, read), FileRead::NotRegular) << path;
        EXPECT_TRUE(read.empty());
        FakeConsole console;
        std::vector<int32_t> codes(1), lines(1);
        bool ran = false;
        // Records whether it ran, and would report a first-pass failure if it did.
        ScriptRunner runner = [&ran](const std::vector<std::string>&, std::vector<int32_t>&,
                                     std::vector<int32_t>&) {
            ran = true;
            return -1;
        };
        // The call returns kNotAScript and does not call the runner. The message names the path
        // and its kind, and standard output stays empty.
        EXPECT_EQ(runScriptFile(path, codes, lines, console.console, runner), kNotAScript) << path;
        EXPECT_FALSE(ran) << path;
        EXPECT_NE(console.err.str().find(path + " is a"), std::string::npos) << console.err.str();
        EXPECT_EQ(console.out.str(), "") << "no report and no wait for Enter";
    }
    // None of the three paths left a report file.
    EXPECT_FALSE(fs::exists(dir / "plxerror.txt"));
}

TEST(ReadScriptLines, MixedLineEndsOverManyChunks) {
    ScratchDir dir;
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += (i % 2 ? "WAIT\n" : "\r\n");
    writeFile(dir / "s.plx", bytes + "END");
    std::vector<std::string> lines = readScriptLines((dir / "s.plx").string());
    ASSERT_EQ(lines.size(), 200001u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[199999], "WAIT");
    EXPECT_EQ(lines.back(), "END");
}

// A runner that returns a fixed result with fixed error lists, and keeps the lines it got.
struct FakeRun {
    // Holds the result and the error lists the runner will hand back.
    FakeRun(int32_t r, std::vector<int32_t> c, std::vector<int32_t> l)
        : result(r), codes(std::move(c)), lines(std::move(l)) {}
    int32_t result;
    std::vector<int32_t> codes, lines;
    std::vector<std::string> seen;
    int calls = 0;
    // The runner copies its lists out only for -1 and -2, the first- and second-pass results, so
    // any other result leaves the caller's lists untouched. It keeps the last script it received
    // and counts its calls. The lambda captures this, so the FakeRun must outlive it.
    ScriptRunner runner() {
        return [this](const std::vector<std::string>& script, std::vector<int32_t>& c,
                      std::vector<int32_t>& l) {
            ++calls;
            seen = script;
            if (result == -1 || result == -2) {
                c = codes;
                l = lines;
            }
            return result;
        };
    }
};

class ScriptFileReport : public testing::Test {
protected:
    // PLX_INIT runs before each test of this fixture.
    void SetUp() override { PLX_INIT(); }
    ScratchDir dir;
    std::string script() const { return (dir / "lesson.plx").string(); }
    std::string report() const { return (dir / "plxerror.txt").string(); }
    // Each list starts with one zeroed entry, the form runScriptFile is given; clean runs must
    // leave the lists that way.
    std::vector<int32_t> codes = std::vector<int32_t>(1), lines = std::vector<int32_t>(1);
};

TEST_F(ScriptFileReport, FirstPassErrorsGoToTheConsoleAndTheReportWithCrLf) {
    writeFile(script(), "one\ntwo\n");
    // The old report is longer than the new one, so any tail left over after rewriting would show.
    writeFile(report(), "an old report that is longer than the new one will be .......\r\n");
    // 0x120A is reported as error 10, its low byte 0x0A, and 0x7310 as 16, from 0x10. The message
    // texts are still chosen from the whole codes.
    FakeRun run{-1, {0x120A, 0x7310}, {3, 7}};
    // One empty input line answers the Enter prompt.
    FakeConsole console("\n");
    EXPECT_EQ(runScriptFile(script(), codes, lines, console.console, run.runner()), -1);

    EXPECT_EQ(run.seen, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(readFile(report()),
              "2 Errors in First Pass.\r\n"
              "Error 10 in Line 3\r\n"
              "        Type Mismatch: First defined as Line, now used as Point\r\n"
              "Error 16 in Line 7\r\n"  // the low byte only; the message uses the whole code
              "        Syntax error in argument 3\r\n");
    // The console gets the same lines with plain "\n", then where the report went, then the
    // prompt.
    EXPECT_EQ(console.out.str(),
              "2 Errors in First Pass.\n"
              "Error 10 in Line 3\n"
              "        Type Mismatch: First defined as Line, now used as Point\n"
              "Error 16 in Line 7\n"
              "        Syntax error in argument 3\n"
              "Error Report written to " + report() + "\n"
              "Press Enter to continue.\n");
    // The lists from a failed pass are handed back to the caller.
    EXPECT_EQ(codes, run.codes);
    EXPECT_EQ(lines, run.lines);
}

TEST_F(ScriptFileReport, SecondPassErrorsAndThreeErrorsGiveSevenLines) {
    // 0x16 is 22. 0x51C is reported as 28, from its low byte 0x1C, while its message says 5, which
    // is 0x51C >> 8. 0x11F gives 31. No script file is written here, so the missing file runs as
    // an empty script.
    FakeRun run{-2, {0x16, 0x51C, 0x11F}, {2, 4, 9}};
    FakeConsole console;
    EXPECT_EQ(runScriptFile(script(), codes, lines, console.console, run.runner()), -2);
    EXPECT_EQ(readFile(report()),
              "3 Errors in Second Pass.\r\n"
              "Error 22 in Line 2\r\n"
              "        No match found for procedure name used in CALL\r\n"
              "Error 28 in Line 4\r\n"
              "        Wrong number of parameters in CALL - expected 5\r\n"
              "Error 31 in Line 9\r\n"
              "        Illegal instruction in CONSTRUCTION.\r\n");
}

TEST_F(ScriptFileReport, RuntimeErrorIsOneConsoleLineAndNoReport) {
    // A stale report must be removed even when the run stops with a runtime error.
    writeFile(report(), "old\r\n");
    // The bits from 16 up give the procedure number, and the low part selects the message:
    // 0x00030020 is error 0x20 in Proc.3. 0x7F has no message of its own.
    const struct {
        int32_t result;
        std::string line;
    } cases[] = {
        {0x00000021, "Runtime Error in Proc.0: Too many MENUITEMs"},
        {0x00030020, "Runtime Error in Proc.3: MENU without ENDMENU"},
        {0x00000081, "Runtime Error in Proc.0: Number of MENUITEMs differs from the MENU"},
        {0x00020082, "Runtime Error in Proc.2: CALLs nested too deeply (more than 100 levels, or "
                     "out of memory)"},
        {0x0000007F, "Runtime Error in Proc.0: Illegal error message generated."},
    };
    for (const auto& c : cases) {
        FakeRun run{c.result, {}, {}};
        FakeConsole console;
        EXPECT_EQ(runScriptFile(script(), codes, lines, console.console, run.runner()), c.result);
        // A runtime error prints one line and waits for Enter, but writes no report.
        EXPECT_EQ(console.out.str(), c.line + "\nPress Enter to continue.\n");
        EXPECT_FALSE(std::filesystem::exists(report()));
    }
}

TEST_F(ScriptFileReport, CleanRunsPrintNothingWaitForNothingAndRemoveAnOldReport) {
    // Both 0 and 255 count as a clean run, and runScriptFile returns 0 for each.
    for (int32_t result : {0, 255}) {
        writeFile(report(), "old\r\n");
        FakeRun run{result, {}, {}};
        // Input typed ahead must stay unread, which shows that a clean run does not wait.
        FakeConsole console("typed ahead\n");
        EXPECT_EQ(runScriptFile(script(), codes, lines, console.console, run.runner()), 0);
        EXPECT_EQ(console.out.str(), "");
        EXPECT_EQ(console.unread(), "typed ahead\n");
        EXPECT_FALSE(std::filesystem::exists(report()));
        EXPECT_EQ(codes, std::vector<int32_t>(1)) << "the lists stay as they were passed";
    }
}

TEST_F(ScriptFileReport, AReportInTheWayIsReplacedNotWrittenThrough) {
    // plxerror.txt a link to someone else's file: the link goes, the file stays as it was.
    writeFile(dir / "victim.txt", "keep me\n");
    // Before the run, plxerror.txt is made a symbolic link to another file.
    std::filesystem::create_symlink(dir / "victim.txt", report());
    FakeRun run{-1, {0x0C}, {1}};
    FakeConsole console;
    runScriptFile(script(), codes, lines, console.console, run.runner());
    EXPECT_EQ(readFile(dir / "victim.txt"), "keep me\n");
    // After the run the link itself has been replaced by a plain report, and the file it pointed
    // to is unchanged.
    EXPECT_FALSE(std::filesystem::is_symlink(report()));
    EXPECT_EQ(readFile(report()), "1 Errors in First Pass.\r\nError 12 in Line 1\r\n        Too few arguments\r\n");
}

TEST_F(ScriptFileReport, BareFileNameReportsToTheCurrentDirectory) {
    // The scratch folder is the working directory here, so the bare name has no directory part and
    // the report lands in that folder.
    WorkingDir here(dir.path());
    FakeRun run{-1, {0x0C}, {1}};
    FakeConsole console;
    runScriptFile("lesson.plx", codes, lines, console.console, run.runner());
    EXPECT_TRUE(readFile(dir / "plxerror.txt").has_value());
    EXPECT_NE(console.out.str().find("Error Report written to plxerror.txt\n"), std::string::npos);
}

TEST_F(ScriptFileReport, MissingScriptRunsAsEmptyAndAReportThatCannotBeWrittenStillPrints) {
    std::string script = (dir / "no-such-dir" / "lesson.plx").string();
    FakeRun run{-1, {0x24}, {0}};
    // The stale entry shows that the runner really received an empty script in its place.
    run.seen = {"not called"};
    FakeConsole console;
    EXPECT_EQ(runScriptFile(script, codes, lines, console.console, run.runner()), -1);
    EXPECT_EQ(run.calls, 1);
    EXPECT_TRUE(run.seen.empty());
    // For the missing directory the reason given is "the folder does not exist", and the wait for
    // Enter still follows.
    EXPECT_EQ(console.out.str(),
              "1 Errors in First Pass.\n"
              "Error 36 in Line 0\n"
              "        No END found in main module.\n"
              "Error Report could not be written to " +
                  (dir / "no-such-dir" / "plxerror.txt").string() + ": the folder does not exist\n"
              "Press Enter to continue.\n");
}

TEST_F(ScriptFileReport, AReportThatCannotBeWrittenIsNeverSaidToBeWritten) {
    // A folder named plxerror.txt (with a file in it) cannot be replaced by the report.
    std::filesystem::create_directory(report());
    writeFile(dir / "plxerror.txt" / "inside.txt", "x");
    // A script path through a file: the report's folder is no folder.
    writeFile(dir / "plain", "x");
    const struct {
        std::string script, report, why;
    } cases[] = {
        {script(), report(), "a folder of that name is in the way"},
        {(dir / "plain" / "lesson.plx").string(), (dir / "plain" / "plxerror.txt").string(),
         "the folder does not exist"},
    };
    for (const auto& c : cases) {
        FakeRun run{-1, {0x0C}, {1}};
        FakeConsole console;
        // The last argument, false, turns off the wait for Enter.
        runScriptFile(c.script, codes, lines, console.console, run.runner(), false);
        EXPECT_EQ(console.out.str().find("Error Report written"), std::string::npos) << c.script;
        EXPECT_NE(console.out.str().find("Error Report could not be written to " + c.report + ": " +
                                         c.why + "\n"),
                  std::string::npos)
            << console.out.str();
    }
    // The folder in the way is still there afterwards.
    EXPECT_TRUE(std::filesystem::is_directory(report()));
    // No temporary file is left beside the report.
    auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                 std::filesystem::directory_iterator());
    // Only plxerror.txt and plain remain in the scratch folder, so neither failed write left a
    // temporary file behind.
    EXPECT_EQ(entries, 2);  // plxerror.txt and plain
}

TEST(ScriptText, Utf8IsReadAsTheFontsCodePageAndOtherBytesAsTheyStand) {
    const struct {
        // Each case is a whole file, its lines joined with CRLF. UTF-8 or plain bytes is decided
        // for the whole file: in the fourth case the second line alone would be UTF-8, but the
        // lone high byte of the first line keeps both lines as they stand.
        std::vector<std::string> file, seen;
    } cases[] = {
        // UTF-8: each character becomes its Windows-1252 byte; what the code page lacks is '?'.
        {{"TEXT \"H\xC3\xB6he\"", "TITLE \"\xE2\x82\xAC 5 \xE2\x80\x93 \xC2\xB0\""},
         {"TEXT \"H\xF6he\"", "TITLE \"\x80 5 \x96 \xB0\""}},
        {{"' \xE2\x86\x92 \xF0\x9F\x98\x80 \xCE\xB1"}, {"' ? ? ?"}},
        // A byte-order mark at the start goes.
        {{"\xEF\xBB\xBFPOINT A, 1, 2", "END"}, {"POINT A, 1, 2", "END"}},
        // Not UTF-8 (a Windows-1252 lesson, or one line of it): every byte as it stands.
        {{"TEXT \"H\xF6he\"", "TEXT \"H\xC3\xB6he\""}, {"TEXT \"H\xF6he\"", "TEXT \"H\xC3\xB6he\""}},
        // Overlong forms and surrogates are no UTF-8 either.
        {{"\xC0\xAF x \xC3\xB6"}, {"\xC0\xAF x \xC3\xB6"}},
        {{"\xED\xA0\x80 \xC3\xB6"}, {"\xED\xA0\x80 \xC3\xB6"}},
        {{"plain", ""}, {"plain", ""}},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        std::string text;
        // CRLF endings are cut before the runner sees the lines, so the expected lines carry no
        // line ends.
        for (const std::string& line : c.file) text += line + "\r\n";
        writeFile(dir / "s.plx", text);
        std::vector<std::string> seen;
        // Keeps what the runner is given. Returning 0 means a clean run, so no report is written
        // and there is no wait.
        ScriptRunner keep = [&seen](const std::vector<std::string>& script, std::vector<int32_t>&,
                                    std::vector<int32_t>&) {
            seen = script;
            return 0;
        };
        FakeConsole console;
        std::vector<int32_t> codes(1), lines(1);
        runScriptFile((dir / "s.plx").string(), codes, lines, console.console, keep);
        EXPECT_EQ(seen, c.seen) << c.file.front();
    }
}

TEST(ScriptText, AByteAbove0x7FIsSeenAtEveryPlaceOfEveryLength) {
    // The test reads words and an overlapping last word: a high byte in any of them, at each
    // place of lines of each length around the word sizes, is seen.
    for (size_t n = 0; n <= 40; ++n) {
        // For each length from 0 to 40, an all-ASCII line passes. Then one high byte, 0x80 | i, is
        // set at each place i in turn and must be found.
        std::string line(n, 'a');
        EXPECT_TRUE(isAscii(line)) << n;
        for (size_t i = 0; i < n; ++i) {
            std::string high = line;
            high[i] = static_cast<char>(0x80 | i);
            EXPECT_FALSE(isAscii(high)) << n << " " << i;
            // The rest of the line after the high byte must still read as ASCII, so a high bit is
            // not reported at a neighbouring place.
            EXPECT_TRUE(isAscii(std::string_view(high).substr(i + 1))) << n << " " << i;
        }
    }
}

TEST_F(ScriptFileReport, WithoutWaitThereIsNoPrompt) {
    FakeRun run{-1, {0x0C}, {1}};
    // With the wait off, the typed input stays unread and no prompt appears.
    FakeConsole console("keep\n");
    runScriptFile(script(), codes, lines, console.console, run.runner(), false);
    EXPECT_EQ(console.out.str().find("Press Enter"), std::string::npos);
    EXPECT_EQ(console.unread(), "keep\n");
}

TEST(PressEnter, TakesOneLineOrTheEndOfInput) {
    // Only one Enter is taken: the empty first line is consumed and "second" stays unread.
    FakeConsole typed("\nsecond\n");
    pressEnterToContinue(typed.console);
    EXPECT_EQ(typed.out.str(), "Press Enter to continue.\n");
    EXPECT_EQ(typed.unread(), "second\n");

    FakeConsole closed("");  // no input at all: the wait ends at once
    pressEnterToContinue(closed.console);
    EXPECT_EQ(closed.out.str(), "Press Enter to continue.\n");

    // A last line without a newline is taken whole as the answer.
    FakeConsole partial("no newline");
    pressEnterToContinue(partial.console);
    EXPECT_EQ(partial.unread(), "");
}

}  // namespace
