// The display's interrupt check (what --watch uses to end a run when the file is saved): it
// ends waits like a closed window, but only until it is cleared; a real quit outlasts it.
#include <gtest/gtest.h>

#include "platform/display.h"

namespace {

struct Countdown {
    int polls = 0;  // the check answers true at this poll
};

bool countdownCheck(void* user) {
    auto* c = static_cast<Countdown*>(user);
    return --c->polls == 0;
}

class Interrupt : public testing::Test {
protected:
    void TearDown() override { displaySetInterruptCheck(nullptr, nullptr); }
};

TEST_F(Interrupt, EndsWaitsUntilCleared) {
    ASSERT_TRUE(displayResetHeadless());
    Countdown c{3};
    displaySetInterruptCheck(countdownCheck, &c);
    displaySleep(10);
    displaySleep(10);
    EXPECT_FALSE(displayQuitRequested());
    double before = displayTimer();
    displaySleep(10);  // the third poll: interrupted before the sleep
    EXPECT_TRUE(displayQuitRequested());
    EXPECT_TRUE(displayInterrupted());
    EXPECT_EQ(displayTimer(), before) << "an interrupted sleep does not wait";
    uint8_t key[2];
    EXPECT_EQ(displayReadKey(key), 0);
    displayClearInterrupt();
    EXPECT_FALSE(displayQuitRequested());
    EXPECT_FALSE(displayInterrupted());
    displaySleep(10);
    EXPECT_DOUBLE_EQ(displayTimer(), before + 0.010);
}

TEST_F(Interrupt, AClosedWindowStaysClosed) {
    std::string error;
    // The window is closed at 5 ms, after the interrupt came.
    ASSERT_TRUE(displayResetHeadless("5 close\n", error, 600)) << error;
    Countdown c{1};
    displaySetInterruptCheck(countdownCheck, &c);
    displaySleep(1);
    ASSERT_TRUE(displayInterrupted());
    displayClearInterrupt();
    displaySleep(10);
    EXPECT_TRUE(displayQuitRequested());
    EXPECT_FALSE(displayInterrupted());
    displayClearInterrupt();
    EXPECT_TRUE(displayQuitRequested()) << "clearing an interrupt never reopens a closed window";
}

}  // namespace
