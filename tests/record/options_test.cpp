// options_test.cpp - the recording's command-line options: what they set, what they refuse.
#include <gtest/gtest.h>

#include "host/host.h"

namespace {

// Each argument list is parsed into a fresh HostOptions. A nonzero status must come with a
// message, and only accepted lists have their path, scale and bar compared. For example, "--record
// d.avi" must give kUsageStatus and a non-empty error.
TEST(RecordOptions, ValuesAreReadAndBadOnesRefused) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string path;
        int scale;
        bool bar;
    };
    // Without --record-scale the scale is 1. The extension match ignores case, since b.MP4 is
    // accepted. Scales 3 and 8 pass while 0, 9 and "2x" are refused. A bare "gif", a ".gif" that
    // names a directory, a missing value and a value given to --record-bar are all refused.
    const Case cases[] = {
        {{"--record", "a.gif", "x.plx"}, 0, "a.gif", 1, false},
        {{"--record=b.MP4", "--record-scale", "3", "--record-bar", "x.plx"}, 0, "b.MP4", 3, true},
        {{"--record", "c.webm", "--record-scale=8"}, 0, "c.webm", 8, false},
        {{"--record", "d.avi"}, kUsageStatus, "", 0, false},
        {{"--record", "gif"}, kUsageStatus, "", 0, false},
        {{"--record", "dir.gif/e"}, kUsageStatus, "", 0, false},
        {{"--record"}, kUsageStatus, "", 0, false},
        {{"--record-scale", "0"}, kUsageStatus, "", 0, false},
        {{"--record-scale", "9"}, kUsageStatus, "", 0, false},
        {{"--record-scale", "2x"}, kUsageStatus, "", 0, false},
        {{"--record-bar=1"}, kUsageStatus, "", 0, false},
    };
    for (const Case& c : cases) {
        HostOptions options;
        std::string error;
        int status = parseOptions(c.args, options, error);
        // Naming the first one or two arguments tells the failing case apart; the size check keeps
        // the one-argument "--record" case from reading past the end.
        EXPECT_EQ(status, c.status) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        if (status != 0) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.record.path, c.path);
        EXPECT_EQ(options.record.scale, c.scale);
        EXPECT_EQ(options.recordBar, c.bar);
    }
}

}  // namespace
