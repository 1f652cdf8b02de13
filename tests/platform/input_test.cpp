// Waiting and input polling on the headless display: the event and its word, waits that the user
// breaks into, and the frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "animation/input.h"
#include "base/settings.h"
#include "platform/display.h"

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override { resetSettingsDefaults(); }
    void TearDown() override { resetSettingsDefaults(); }
    void start(const std::string& events) {
        std::string error;
        ASSERT_TRUE(displayResetHeadless(events, error)) << error;
    }
};

// The event of one poll's reads, as its word.
int32_t wordOfReads(const std::string& key, int x, int y, int buttons) {
    uint8_t bytes[2] = {0, 0};
    for (size_t i = 0; i < key.size() && i < 2; ++i) bytes[i] = uint8_t(key[i]);
    return InputEvent::fromReads(bytes, int(key.size()), x, y, buttons).word();
}

TEST_F(Input, EventWordPacksKeysAndClicks) {
    struct Case {
        std::string key;
        int x, y, buttons;
        uint32_t word;
    };
    const Case cases[] = {
        {"", -1, -1, -1, 0},                          // nothing
        {"", 10, 10, 0, 0},                           // the mouse without a button
        {"\r", -1, -1, -1, 0x4000000D},               // Enter
        {"\xFFH", -1, -1, -1, 0x400048FF},            // Up arrow: 255, 72
        {"\xE9", -1, -1, 0, 0x400000E9},              // a byte above 127
        {"", 100, 200, 1, 0x810C8064},                // left click
        {"a", 100, 200, 1, 0x810C8064},               // a click drops the key of the same poll
        {"", 5000, 7, 2, 0x82007388},                 // x = 5000 keeps its low 12 bits: 904
        {"", 1, 2, 4, 0x84002001},                    // middle button
        {"", 0, 0, 0x17, 0x87000000},                 // the mask keeps 4 bits
        {"", -1, -1, 1, 0x81FFFFFF},                  // a click outside: 12-bit -1s
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(wordOfReads(c.key, c.x, c.y, c.buttons)), c.word)
            << "key \"" << c.key << "\" at " << c.x << ", " << c.y << " buttons " << c.buttons;
}

// The key bytes of an event as text: "" for no key, one byte for an ordinary key, two for an
// extended one.
std::string keyText(const InputEvent& e) {
    if (e.kind != InputEvent::Key) return "";
    std::string key(1, char(e.bytes[0]));
    if (e.bytes[1] != 0) key.push_back(char(e.bytes[1]));
    return key;
}

TEST_F(Input, EventFromWordUnpacksWhatTheWordPacked) {
    struct Case {
        uint32_t word;
        std::string key;
        int x, y, result;
    };
    const Case cases[] = {
        {0, "", -1, -1, 0},
        {0x4000000D, "\r", -1, -1, 0},
        {0x400048FF, "\xFFH", -1, -1, 0},
        {0x810C8064, "", 100, 200, 1},
        {0x82007388, "", 904, 7, 2},
        {0xC0000041, "", -1, -1, 0},  // both top bits: not an event
        {0x40000000, std::string(1, '\0'), -1, -1, 0},
    };
    for (const Case& c : cases) {
        InputEvent e = InputEvent::fromWord(int32_t(c.word));
        EXPECT_EQ(e.buttons, c.result) << std::hex << c.word;
        EXPECT_EQ(keyText(e), c.key) << std::hex << c.word;
        EXPECT_EQ(e.x, c.x) << std::hex << c.word;
        EXPECT_EQ(e.y, c.y) << std::hex << c.word;
        if (c.word != 0xC0000041) {
            EXPECT_EQ(uint32_t(e.word()), c.word) << "a word survives the round trip";
        }
    }
}

TEST_F(Input, PollInputReportsWhatIsPendingNow) {
    start("10 key Up\n"
          "20 key a\n20 down 5000 300\n"
          "30 up\n30 move 7 8\n");
    EXPECT_TRUE(pollInput().none());
    displaySleep(10);
    EXPECT_TRUE(pollInput().isExtended(kScanUp));
    EXPECT_TRUE(pollInput().none());
    displaySleep(10);
    EXPECT_EQ(uint32_t(pollInput().word()), 0x8112C388u) << "the click wins; x 5000 gives 904";
    displaySleep(10);
    EXPECT_TRUE(pollInput().none()) << "the key of the click's poll is lost";
}

TEST_F(Input, WaitEndsAtAKeyOrClickButNotAtAMove) {
    struct Case {
        const char* events;
        uint32_t word;
        double endsBy;  // virtual seconds
    };
    const Case cases[] = {
        {"300 key r\n", 0x40000072, 0.330},
        {"300 down 10 20\n", 0x8101400A, 0.330},
        {"300 down 10 20\n300 up\n", 0x8101400A, 0.330},  // a quick click still ends it
        {"300 move 10 20\n", 0, 1.0},                        // the time runs out
        {"", 0, 1.0},
    };
    for (const Case& c : cases) {
        start(c.events);
        int32_t e = waitMs(1000);
        EXPECT_EQ(uint32_t(e), c.word) << c.events;
        EXPECT_GE(displayTimer(), c.word ? 0.300 : 1.0) << c.events;
        EXPECT_LE(displayTimer(), c.endsBy + 0.025) << c.events;
    }
}

TEST_F(Input, WaitOfZeroSleepsOneSliceAndPollsOnce) {
    start("");
    EXPECT_EQ(waitMs(0), 0);
    // One 20 ms slice and one poll (a key read and a mouse read of 1 ms each).
    EXPECT_DOUBLE_EQ(displayTimer(), 0.022);
}

TEST_F(Input, WaitsReturnAtOnceOnceTheWindowIsClosed) {
    start("100 close\n");
    EXPECT_EQ(waitMs(5000), 0);
    double closedAt = displayTimer();
    EXPECT_LT(closedAt, 0.130);
    EXPECT_EQ(waitMs(5000), 0);
    FrameClock clock(2.0);
    EXPECT_EQ(clock.waitFrame(), 0);
    EXPECT_TRUE(FrameClock::stopped());
    EXPECT_EQ(displayTimer(), closedAt);
}

TEST_F(Input, FrameStepsRoundToNearestWithHalvesToEven) {
    EXPECT_EQ(frameSteps(2.0), 40);
    EXPECT_EQ(frameSteps(0.025), 0);
    EXPECT_EQ(frameSteps(0.026), 1);
    EXPECT_EQ(frameSteps(0.0), 0);
    EXPECT_EQ(frameSteps(-3.0), 0);
    EXPECT_EQ(frameSteps(std::nan("")), 0);
    EXPECT_EQ(frameSteps(std::numeric_limits<double>::infinity()), kMaxFrames);
    EXPECT_EQ(frameSteps(1e30), kMaxFrames);
    settings.frameSeconds = 0.5f;
    settings.frameMillis = 500;
    EXPECT_EQ(frameSteps(1.25), 2);  // 2.5 -> 2
    EXPECT_EQ(frameSteps(1.75), 4);  // 3.5 -> 4
    EXPECT_EQ(frameSteps(0.25), 0);  // 0.5 -> 0
    settings.frameSeconds = 0.0f;    // FRAMESPEED 0: a period of 1 ms
    EXPECT_EQ(frameSteps(2.0), 2000);
    settings.frameSeconds = -1.0f;
    EXPECT_EQ(frameSteps(2.0), 2000);
}

TEST_F(Input, FrameDeadlinesAdvanceFromTheStartNotFromTheDrawing) {
    start("");
    FrameClock clock(2.0);
    ASSERT_EQ(clock.steps, 40);
    for (int32_t count = 1; count <= clock.steps; ++count) {
        if (count == 3) displaySleep(180);  // a frame that takes long to draw
        ASSERT_EQ(clock.waitFrame(), 0);
    }
    // 40 frames of 50 ms; the slow frame is caught up by the frames after it, and each wait
    // overshoots its deadline by less than one 10 ms slice and its poll.
    EXPECT_GT(displayTimer(), 2.0);
    EXPECT_LE(displayTimer(), 2.0 + 0.012);
}

TEST_F(Input, AKeyDuringAnAnimationEndsItsFrameAtOnce) {
    start("130 key Esc\n");
    FrameClock clock(2.0);
    int32_t event = 0;
    int32_t frames = 0;
    for (int32_t count = 1; count <= clock.steps && event == 0; ++count) {
        ++frames;
        event = clock.waitFrame();
    }
    EXPECT_EQ(uint32_t(event), 0x4000001Bu);
    EXPECT_EQ(frames, 3);
    EXPECT_LT(displayTimer(), 0.145);
}

}  // namespace
