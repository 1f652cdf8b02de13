// The command line: which options are accepted, what they set, and which are refused.
#include <gtest/gtest.h>

#include "host/host.h"

namespace {

// One accepted command line, with the mode, script and backend options that parsing must produce.
struct GoodCase {
    std::vector<std::string> args;
    HostMode mode;
    std::string script;
    BackendOptions backend;
};

// Takes a plain function pointer, so only lambdas without captures fit. It starts from default
// BackendOptions, so each case names just the fields it changes.
BackendOptions backendWith(void (*set)(BackendOptions&)) {
    BackendOptions b;
    set(b);
    return b;
}

TEST(HostOptions, AcceptedCommandLines) {
    // Options may stand before or after the script, --dump wins over --check, and --help keeps the
    // script. "--" makes the next argument a script even when it looks like an option, and "-" is
    // a script name. A value may follow "=" or come as the next argument, even one starting with
    // '-'. Scales 1 and 8 are the accepted ends of the range.
    const GoodCase cases[] = {
        {{}, HostMode::Run, "", {}},
        {{"lesson.plx"}, HostMode::Run, "lesson.plx", {}},
        {{""}, HostMode::Run, "", {}},  // an empty argument asks for a script, as no argument does
        {{"--check", "a.plx"}, HostMode::Check, "a.plx", {}},
        {{"a.plx", "--check"}, HostMode::Check, "a.plx", {}},
        {{"--dump", "a.plx"}, HostMode::Dump, "a.plx", {}},
        {{"--check", "--dump", "a.plx"}, HostMode::Dump, "a.plx", {}},
        {{"--help", "a.plx"}, HostMode::Help, "a.plx", {}},
        {{"-h"}, HostMode::Help, "", {}},
        {{"--version"}, HostMode::Version, "", {}},
        {{"--", "--check"}, HostMode::Run, "--check", {}},
        {{"-"}, HostMode::Run, "-", {}},
        {{"--headless", "a.plx"}, HostMode::Run, "a.plx",
         backendWith([](BackendOptions& b) { b.headless = true; })},
        {{"--input", "ev.txt", "--max-time", "2.5", "x.plx"}, HostMode::Run, "x.plx",
         backendWith([](BackendOptions& b) { b.inputFile = "ev.txt"; b.maxTimeSeconds = 2.5; })},
        {{"--snapshot=shot.png", "--frames", "out", "--scale=3"}, HostMode::Run, "",
         backendWith([](BackendOptions& b) {
             b.snapshotPath = "shot.png";
             b.framesDir = "out";
             b.scale = 3;
         })},
        {{"--scale", "1"}, HostMode::Run, "", backendWith([](BackendOptions& b) { b.scale = 1; })},
        {{"--scale", "8"}, HostMode::Run, "", backendWith([](BackendOptions& b) { b.scale = 8; })},
        {{"--fullscreen", "a.plx"}, HostMode::Run, "a.plx",
         backendWith([](BackendOptions& b) { b.fullscreen = true; })},
        {{"--input", "-weird name"}, HostMode::Run, "",
         backendWith([](BackendOptions& b) { b.inputFile = "-weird name"; })},
    };
    for (const GoodCase& c : cases) {
        std::string args;
        // Each argument is quoted so that an empty one still shows in the trace.
        for (const std::string& a : c.args) args += "'" + a + "' ";
        SCOPED_TRACE(args);
        HostOptions options;
        // A stale script name is set first. Cases with no script expect "", so parseOptions must
        // clear it.
        options.script = "left over";
        std::string error;
        ASSERT_EQ(parseOptions(c.args, options, error), 0) << error;
        EXPECT_EQ(options.mode, c.mode);
        EXPECT_EQ(options.script, c.script);
        EXPECT_EQ(options.backend.headless, c.backend.headless);
        EXPECT_EQ(options.backend.inputFile, c.backend.inputFile);
        // Exact comparison of a double holds here because 2.5 is exact in binary.
        EXPECT_EQ(options.backend.maxTimeSeconds, c.backend.maxTimeSeconds);
        EXPECT_EQ(options.backend.snapshotPath, c.backend.snapshotPath);
        EXPECT_EQ(options.backend.framesDir, c.backend.framesDir);
        EXPECT_EQ(options.backend.scale, c.backend.scale);
        EXPECT_EQ(options.backend.fullscreen, c.backend.fullscreen);
    }
}

TEST(HostOptions, RefusedCommandLinesGiveStatus2AndSayWhy) {
    // Each refused line comes with a word its message must contain. --check takes no value,
    // --input needs a non-empty one, --scale must be a whole number from 1 to 8, and --max-time
    // must be a finite number above zero. A second script is refused and named.
    const struct {
        std::vector<std::string> args;
        std::string inMessage;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"a.plx", "-x"}, "-x"},
        {{"--check=yes"}, "--check"},
        {{"--input"}, "--input"},
        {{"--input="}, "--input"},
        {{"--scale", "0"}, "--scale"},
        {{"--scale", "9"}, "--scale"},
        {{"--scale", "2x"}, "--scale"},
        {{"--scale", "-1"}, "--scale"},
        {{"--max-time", "0"}, "--max-time"},
        {{"--max-time", "-3"}, "--max-time"},
        {{"--max-time", "inf"}, "--max-time"},
        {{"--max-time", "nan"}, "--max-time"},
        {{"--max-time", "ten"}, "--max-time"},
        {{"a.plx", "b.plx"}, "b.plx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inMessage);
        HostOptions options;
        std::string error;
        // Every refusal returns kUsageStatus, not any other failure status.
        EXPECT_EQ(parseOptions(c.args, options, error), kUsageStatus);
        EXPECT_NE(error.find(c.inMessage), std::string::npos) << error;
    }
}

}  // namespace
