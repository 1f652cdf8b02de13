// The program as a whole: exit statuses, --check and --dump on real scripts, the chooser's
// cancel and failure, and the real plexida binary with no standard input.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host_fixture.h"
#include "tests/compiler/worked_example.h"

namespace {

using namespace hosttest;

const char* const kGoodScript = "POINT A, 10, 20\nPOINT B, 50, 20\nEND\n";
const char* const kThreeFirstPassErrors = "POINT A, 1\nPOINT B, 2\r\nPOINT C, 3\nEND\n";
const char* const kSecondPassError = "CALL nowhere\nEND\n";
const char* const kRuntimeError = "POINT A, 10, 20\nSCREEN 0, 10\nEND\n";

// The tests expect plxerror.txt in the script's own folder, which is the scratch directory here.
class Entry : public testing::Test {
protected:
    ScratchDir dir;
    std::string script(const std::string& name, const std::string& text) {
        writeFile(dir / name, text);
        return (dir / name).string();
    }
    std::string report() const { return (dir / "plxerror.txt").string(); }
};

// The console text ends lines with LF and adds the "written to" line, while the report file uses
// CR LF and has no such line.
TEST_F(Entry, CheckGivesStatus0ForAGoodScriptAnd1WithTheUsualReport) {
    writeFile(report(), "old report\r\n");
    FakeConsole good("never read\n");
    EXPECT_EQ(hostMain({"--check", script("good.plx", kGoodScript)}, good.console), 0);
    EXPECT_EQ(good.out.str(), "");
    EXPECT_FALSE(std::filesystem::exists(report())) << "an old report is removed";
    EXPECT_EQ(good.unread(), "never read\n");

    FakeConsole bad("never read\n");
    EXPECT_EQ(hostMain({"--check", script("bad.plx", kThreeFirstPassErrors)}, bad.console), 1);
    std::string expected =
        "3 Errors in First Pass.\n"
        "Error 12 in Line 1\n        Too few arguments\n"
        "Error 12 in Line 2\n        Too few arguments\n"
        "Error 12 in Line 3\n        Too few arguments\n"
        "Error Report written to " + report() + "\n";
    EXPECT_EQ(bad.out.str(), expected);
    EXPECT_EQ(bad.unread(), "never read\n") << "--check does not wait for Enter";
    EXPECT_EQ(readFile(report()),
              "3 Errors in First Pass.\r\n"
              "Error 12 in Line 1\r\n        Too few arguments\r\n"
              "Error 12 in Line 2\r\n        Too few arguments\r\n"
              "Error 12 in Line 3\r\n        Too few arguments\r\n");
}

TEST_F(Entry, EmptyAndMissingScriptsAreCompiledAsEmpty) {
    for (const std::string& path : {script("empty.plx", ""), (dir / "missing.plx").string()}) {
        FakeConsole console;
        EXPECT_EQ(hostMain({"--check", path}, console.console), 1);
        EXPECT_EQ(console.out.str(),
                  "1 Errors in First Pass.\n"
                  "Error 36 in Line 0\n"
                  "        No END found in main module.\n"
                  "Error Report written to " + report() + "\n");
    }
}

// Errors in a normal run still give status 0, unlike --check. The Enter wait reads exactly one
// line, which leaves "after\n" unread.
TEST_F(Entry, RunReportsSecondPassErrorsAndWaitsForEnter) {
    FakeConsole console("\nafter\n");
    EXPECT_EQ(hostMain({"--headless", script("call.plx", kSecondPassError)}, console.console), 0);
    EXPECT_EQ(console.out.str(),
              "1 Errors in Second Pass.\n"
              "Error 22 in Line 1\n"
              "        No match found for procedure name used in CALL\n"
              "Error Report written to " + report() + "\n"
              "Press Enter to continue.\n");
    EXPECT_EQ(console.unread(), "after\n");
}

// A good script lists its compiled form, with "store " entries and "name 1 1 B". A failing one
// prints only its errors, returns 1 and reads no input.
TEST_F(Entry, DumpPrintsTheCompiledProgramOrTheErrors) {
    FakeConsole good;
    EXPECT_EQ(hostMain({"--dump", script("good.plx", kGoodScript)}, good.console), 0);
    EXPECT_NE(good.out.str().find("store "), std::string::npos) << good.out.str();
    EXPECT_NE(good.out.str().find("name 1 1 B\n"), std::string::npos) << good.out.str();

    FakeConsole bad("never read\n");
    EXPECT_EQ(hostMain({"--dump", script("bad.plx", kSecondPassError)}, bad.console), 1);
    EXPECT_EQ(bad.out.str().find("store "), std::string::npos);
    EXPECT_NE(bad.out.str().find("1 Errors in Second Pass.\n"), std::string::npos);
    EXPECT_EQ(bad.unread(), "never read\n");
}

TEST_F(Entry, DumpOfTheWorkedExampleIsItsTable) {
    // The real program, CR LF line ends: the listing of the eight-line lesson, slot 6 included.
    std::string lesson = script("worked.plx",
                                "POINT A, 100, 50\r\nPOINT B, 200, 50\r\n"
                                "l = LINE A, B, DEFAULT, &HFF0000\r\nCALL con, A, B\r\nEND\r\n"
                                "CONSTRUCTION con P Q\r\nM = MIDDLE P, Q\r\nREPEAT\r\n");
    // runProgram starts the real binary with the scratch directory as its working directory and
    // captures out, err and status.
    ProgramRun run = runProgram({"--dump", lesson}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kWorkedExampleDump);
    EXPECT_EQ(run.err, "");
    // readFile gives no value for an absent file, so this checks that --dump wrote no report.
    EXPECT_FALSE(readFile(report()).has_value());
}

TEST_F(Entry, UsageErrorsHelpAndVersion) {
    FakeConsole unknown;
    EXPECT_EQ(hostMain({"--frobnicate", "x.plx"}, unknown.console), kUsageStatus);
    EXPECT_EQ(unknown.out.str(), "");
    EXPECT_EQ(unknown.err.str(),
              std::string("plexida: unknown option '--frobnicate'\n") + kUsageLine + "\n");

    FakeConsole help;
    EXPECT_EQ(hostMain({"--help"}, help.console), 0);
    // rfind(prefix, 0) == 0 checks that the output starts with the prefix.
    EXPECT_EQ(help.out.str().rfind(kUsageLine, 0), 0u);

    FakeConsole version;
    EXPECT_EQ(hostMain({"--version"}, version.console), 0);
    EXPECT_EQ(version.out.str().rfind("plexida ", 0), 0u);
}

// An --input file that does not exist is a usage error, with a "plexida: " message on the error
// stream.
TEST_F(Entry, UnusableDisplayOptionsEndWithStatus2) {
    FakeConsole console;
    EXPECT_EQ(hostMain({"--headless", "--input", (dir / "no-events.txt").string(),
                        script("good.plx", kGoodScript)},
                       console.console),
              kUsageStatus);
    EXPECT_NE(console.err.str().find("plexida: "), std::string::npos);
}

// A directory, a FIFO nobody writes to, a device: refused at once with status 2, before the
// display starts, and nothing is written beside them.
TEST_F(Entry, ScriptPathsThatAreNoRegularFileAreRefused) {
    fs::path fifo = dir / "pipe.plx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder.plx");
    const struct {
        std::string path, kind;
    } cases[] = {
        {fifo.string(), "a FIFO"},
        {(dir / "folder.plx").string(), "a directory"},
        {"/dev/null", "a device"},
    };
    for (const auto& c : cases) {
        for (const char* mode : {"--headless", "--check", "--dump"}) {
            FakeConsole console;
            EXPECT_EQ(hostMain({mode, c.path}, console.console), kUsageStatus) << c.path << mode;
            EXPECT_EQ(console.err.str(), "plexida: " + c.path + " is " + c.kind + ", not a script file\n");
            EXPECT_EQ(console.out.str(), "");
        }
    }
    // The refusals leave no report next to the FIFO and none inside the directory.
    EXPECT_FALSE(fs::exists(report()));
    EXPECT_FALSE(fs::exists(dir / "folder.plx" / "plxerror.txt"));

    // The real program on the FIFO ends at once instead of waiting for a writer.
    ProgramRun run = runProgram({"--headless", fifo.string()}, dir.path());
    EXPECT_EQ(run.status, kUsageStatus) << run.err;
}

// Memory that runs out during a run ends it with a run-time error and a clean exit, never with
// "terminate called ...": the real program under an address-space limit, growing a long trail.
TEST_F(Entry, MemoryRunningOutIsARunTimeError) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    std::string text = "POINT P, -50, -50\nCALL grow\nEND\nANIMATION grow\n";
    for (int i = 0; i < 1000; ++i) text += "TRACE P, P, P, P, P, P, P, P, P, P, P, P, P, P\n";
    text += "REPEAT 100000\n";
    std::string path = script("grow.plx", text);
    // PLX_BINARY_DIR names the build folder holding the plexida binary.
    std::string program = std::string(PLX_BINARY_DIR) + "/plexida";
    fs::path out = dir / "out.txt", err = dir / "err.txt";
    // The child caps its address space at 200 << 20 bytes (200 MiB). It takes standard input from
    // /dev/null so the Enter wait ends at end of input, and it sends output to files. _exit(127)
    // ends the child without running the parent's exit handlers if execl fails.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = rlim_t{200} << 20;
        setrlimit(RLIMIT_AS, &limit);
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        execl(program.c_str(), program.c_str(), "--headless", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string console = readFile(out).value_or("");
    // A child killed by a signal, such as an abort after an uncaught exception, fails here, and
    // its error output is shown.
    ASSERT_TRUE(WIFEXITED(status)) << readFile(err).value_or("");
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The main program reports as Proc.0 elsewhere, so Proc.1 here is the grow animation.
    EXPECT_EQ(console, "Runtime Error in Proc.1: Out of memory\nPress Enter to continue.\n")
        << readFile(err).value_or("");
#endif
}

// Empty console input is a cancel, and hostMain then returns -1. A typed path is used like a path
// given on the command line.
TEST_F(Entry, NoScriptAsksOnTheConsoleWhenHeadless) {
    EnvVar x11("DISPLAY", ":77");  // --headless never starts the desktop chooser
    FakeConsole cancel("");
    EXPECT_EQ(hostMain({"--headless"}, cancel.console), -1);
    EXPECT_EQ(cancel.out.str(), "Chose a Plexida file to run: ");

    FakeConsole typed(script("good.plx", kGoodScript) + "\n");
    EXPECT_EQ(hostMain({"--check", "--headless"}, typed.console), 0);

    FakeConsole typedBad(script("bad.plx", kThreeFirstPassErrors) + "\n");
    EXPECT_EQ(hostMain({"--check", "--headless"}, typedBad.console), 1);
}

TEST_F(Entry, ChooserCancelPrintsNothingAndFailurePrintsItsCode) {
    // PATH holds only bin, and each case rewrites zenity there; owner_all makes it executable for
    // the owner.
    std::filesystem::create_directories(dir / "bin");
    EnvVar path("PATH", (dir / "bin").string());
    EnvVar x11("DISPLAY", ":77");
    const struct {
        std::string body;
        int status;
        std::string out;
    } cases[] = {
        {"exit 1", -1, ""},
        {"exit 5", 0, "API ERROR: 5\n"},  // then a wait for Enter, without a prompt
    };
    for (const auto& c : cases) {
        writeFile(dir / "bin" / "zenity", "#!/bin/sh\n" + c.body + "\n");
        std::filesystem::permissions(dir / "bin" / "zenity", std::filesystem::perms::owner_all);
        FakeConsole console("\nrest\n");
        EXPECT_EQ(hostMain({}, console.console), c.status) << c.body;
        EXPECT_EQ(console.out.str(), c.out);
        EXPECT_EQ(console.unread(), c.status == -1 ? "\nrest\n" : "rest\n");
    }
}

// The real program, with standard input at its end from the start.
TEST_F(Entry, ProgramStatusesWithoutStandardInput) {
    std::string good = script("good.plx", kGoodScript);
    std::string bad = script("bad.plx", kThreeFirstPassErrors);

    ProgramRun checkGood = runProgram({"--check", good}, dir.path());
    EXPECT_EQ(checkGood.status, 0) << checkGood.err;
    EXPECT_EQ(checkGood.out, "");

    ProgramRun checkBad = runProgram({"--check", bad}, dir.path());
    EXPECT_EQ(checkBad.status, 1) << checkBad.err;
    EXPECT_EQ(checkBad.out.rfind("3 Errors in First Pass.\n", 0), 0u) << checkBad.out;

    // Without --check the program waits for Enter; the end of input ends the wait.
    ProgramRun runBad = runProgram({"--headless", "bad.plx"}, dir.path());
    EXPECT_EQ(runBad.status, 0) << runBad.err;
    EXPECT_NE(runBad.out.find("Error Report written to plxerror.txt\nPress Enter to continue.\n"),
              std::string::npos)
        << runBad.out;
    // This report, written by runBad, uses CR LF line ends; the run-time error run below must
    // remove it.
    EXPECT_EQ(readFile(report()).value_or("").rfind("3 Errors in First Pass.\r\n", 0), 0u);

    // A run-time error: one console line, no report, the wait, status 0.
    ProgramRun runtime = runProgram({"--headless", script("screen.plx", kRuntimeError)}, dir.path());
    EXPECT_EQ(runtime.status, 0) << runtime.err;
    EXPECT_EQ(runtime.out,
              "Runtime Error in Proc.0: SCREEN or WINDOW size must be at least 1 x 1\n"
              "Press Enter to continue.\n");
    EXPECT_FALSE(readFile(report()).has_value()) << "the old report went, no new one came";

    // --frames: a missing folder is made and filled; one that cannot be made stops the program
    // before the lesson runs (the run would be lost for nothing).
    ProgramRun frames = runProgram({"--headless", "--frames", "out/frames", good}, dir.path());
    EXPECT_EQ(frames.status, 0) << frames.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "frames" / "frame-000001-000000000ms.png"));
    // plain is a regular file, so plain/frames cannot be created.
    writeFile(dir / "plain", "x");
    ProgramRun noFrames = runProgram({"--headless", "--frames", "plain/frames", bad}, dir.path());
    EXPECT_EQ(noFrames.status, 2);
    EXPECT_NE(noFrames.err.find("cannot create the frames folder plain/frames"), std::string::npos)
        << noFrames.err;
    EXPECT_EQ(noFrames.out, "") << "nothing ran";

    ProgramRun unknown = runProgram({"--nope"}, dir.path());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("usage: plexida"), std::string::npos);

    ProgramRun cancelled = runProgram({"--headless"}, dir.path());
    // A process exit status keeps only its low eight bits, so the -1 from a cancelled prompt
    // reaches the shell as 255.
    EXPECT_EQ(cancelled.status, 255) << "-1 as the shell sees it";
}

}  // namespace
