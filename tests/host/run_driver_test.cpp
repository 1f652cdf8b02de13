// The run driver: compiling into a run context and sizing the object stores from the counts.
#include <gtest/gtest.h>

#include "runtime/run_driver.h"

namespace {

// Counts worked through: with no objects each store still has its one record. Points A and B give
// 3 point records, and the one LINE l gives 2 line records. One point, three circles and one line
// give 2, 4 and 2.
TEST(RunDriver, StoresHoldOneRecordMoreThanThereAreNamesAndStartZeroed) {
    const struct {
        std::vector<std::string> script;
        size_t points, lines, circles, flags;
    } cases[] = {
        {{"END"}, 1, 1, 1, 1},  // no objects at all: one record each
        {{"POINT A, 1, 2", "POINT B, 3, 4", "l = LINE A, B", "END"}, 3, 2, 1, 3},
        {{"POINT A, 1, 2", "CIRCLE c, 1, 1, 5", "CIRCLE d, 2, 2, 5", "CIRCLE e, 3, 3, 5",
          "LINE m, 0, 0, 1, 1", "END"},
         2, 2, 4, 4},
    };
    for (const auto& c : cases) {
        // The script's line count is enough to tell the three cases apart in a failure.
        SCOPED_TRACE(c.script.size());
        RunContext context;
        // Each error list starts with one entry, and a failed compile shows its first code.
        std::vector<int32_t> codes(1), lines(1);
        ASSERT_EQ(compileScript(c.script, context, codes, lines), 0) << codes[0];
        createObjectStores(context);
        ASSERT_EQ(context.points.size(), c.points);
        ASSERT_EQ(context.lines.size(), c.lines);
        ASSERT_EQ(context.circles.size(), c.circles);
        ASSERT_EQ(context.visible.size(), c.flags);
        for (const Point& p : context.points) {
            EXPECT_EQ(p.x, 0);
            EXPECT_EQ(p.y, 0);
            EXPECT_EQ(p.colour, 0u);
        }
        for (const Circle& k : context.circles) EXPECT_EQ(k.radius, 0);
        for (uint8_t flag : context.visible) EXPECT_EQ(flag, 0);
    }
}

TEST(RunDriver, CompilationErrorsCreateNoStores) {
    std::vector<int32_t> codes(1), lines(1);
    EXPECT_EQ(runScript({"POINT A, 1", "END"}, codes, lines), -1);
    EXPECT_EQ(codes, std::vector<int32_t>{12});
    EXPECT_EQ(lines, std::vector<int32_t>{1});

    RunContext context;
    // The unknown procedure is found only in the second pass (result -2), and the context's stores
    // stay empty.
    EXPECT_EQ(compileScript({"CALL nowhere", "END"}, context, codes, lines), -2);
    EXPECT_TRUE(context.points.empty());
    EXPECT_EQ(checkScript({"POINT A, 1, 2", "END"}, codes, lines), 0);
}

TEST(RunDriver, ErrorListsCrossTheCInterface) {
    Int32List list{nullptr, 0};
    // vectorToList fills the C struct. The test frees items with std::free, so after the call the
    // caller owns that block.
    vectorToList({5, 6, 7}, &list);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(listToVector(&list), (std::vector<int32_t>{5, 6, 7}));
    vectorToList({}, &list);
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(listToVector(&list).empty());
    std::free(list.items);
    // A null list pointer reads as an empty vector.
    EXPECT_TRUE(listToVector(nullptr).empty());
}

}  // namespace
