// Menus: size and border, highlight, keys, clicks with their pause and release, cancelling,
// menus taller than the screen, and the screen put back as it was.
#include <string>
#include <vector>

#include "animation/menu.h"
#include "drawing/fonts.h"
#include "drawing/text.h"
#include "fixture.h"

namespace {

using namespace plxtest;

constexpr uint32_t kPattern = 0x336699;

class Menus : public Headless {
protected:
    // Replaces the fixture's SetUp: begin calls start itself and then paints the pattern, so every
    // test opens on the patterned screen with no events queued.
    void SetUp() override {
        PLX_INIT();
        begin("");
    }
    // A fresh screen covered with a pattern colour and a stripe, with the timed events.
    void begin(const std::string& events, int width = 640, int height = 480) {
        start(events, width, height);
        // Drawing with a null image goes to the screen, which is what the snapshot below copies
        // and what the recorded frames are compared against.
        drawLine(nullptr, 0, 0, width - 1, height - 1, kPattern, LineKind::FilledBox);
        // The red stripe at row 30 crosses the menu area, so restoring rows at the wrong place
        // would leave a visible difference that a single colour would hide.
        drawLine(nullptr, 0, 30, width - 1, 30, 0xFF0000);
        // Copies the header's 4 bytes plus 2 bytes per pixel, for example 4 + 640 * 480 * 2 =
        // 614404 bytes, so screenRestored compares the header as well as every pixel.
        before_ = std::vector<uint8_t>(screen(), screen() + 4 + size_t(width) * height * 2);
    }
    bool screenRestored() const { return std::memcmp(screen(), before_.data(), before_.size()) == 0; }
    // Expected menu width: the widest item in the 16-pixel built-in font plus 8, so an item 60
    // pixels wide gives 68.
    static int menuWidth(const std::vector<std::string>& items) {
        int widest = 0;
        for (const auto& item : items) widest = std::max(widest, stringWidth(item, builtinFont(false, 16)));
        return widest + 8;
    }

private:
    std::vector<uint8_t> before_;
};

const std::vector<std::string> kThree = {"Circle", "Bisector of the angle", "Tangent"};

TEST_F(Menus, SizeBorderAndHighlightedGlyphCells) {
    // A menu whose widest item is 60 pixels wide is 68 x 60.
    const Font& font = builtinFont(false, 16);
    std::string sixty;
    // Looks for the first lowercase letter whose glyph width divides 60 and repeats it, for
    // example a width of 6 gives ten copies, so the item is exactly 60 pixels wide.
    for (int c = 'a'; c <= 'z' && sixty.empty(); ++c) {
        int w = glyphWidth(font, uint8_t(c));
        if (w > 0 && 60 % w == 0) sixty = std::string(size_t(60 / w), char(c));
    }
    ASSERT_FALSE(sixty.empty());
    std::vector<std::string> items = {"ab", sixty, "c"};
    ASSERT_EQ(menuWidth(items), 68);

    // Down at 0.1 s moves the highlight to item 1 and Esc at 0.2 s cancels, so at least two frames
    // are shown and showMenu returns -1.
    begin("100 key Down\n200 key Esc");
    FrameRecorder rec;
    EXPECT_EQ(showMenu(items), -1);
    EXPECT_TRUE(screenRestored());
    ASSERT_GE(rec.frames.size(), 2u);
    const uint8_t* first = rec.frames[0].image.data();  // item 0 highlighted
    const uint8_t* moved = rec.frames[1].image.data();  // item 1 highlighted
    // Three rows of 20 pixels give a height of 60, so (67, 59) is the bottom-right corner, and
    // (68, 10) and (10, 60) lie just outside it.
    for (const uint8_t* f : {first, moved}) {
        EXPECT_TRUE(hasColour(f, 0, 0, 0xF0F0F0));   // light top and left edges
        EXPECT_TRUE(hasColour(f, 0, 59, 0xF0F0F0));
        EXPECT_TRUE(hasColour(f, 67, 1, 0x909090));  // dark right and bottom edges
        EXPECT_TRUE(hasColour(f, 67, 59, 0x909090));
        EXPECT_TRUE(hasColour(f, 30, 59, 0x909090));
        EXPECT_TRUE(hasColour(f, 68, 10, kPattern));  // just outside: untouched
        EXPECT_TRUE(hasColour(f, 10, 60, kPattern));
        EXPECT_TRUE(hasColour(f, 66, 50, 0xC0C0C0));  // background right of the short item 2
    }
    // Only the selected item's glyph cells take the selection colour, not its whole row.
    EXPECT_GT(countColour(first, 0x000080, 4, 2, 66, 17), 0);
    // In the first frame rows 1 and 2 hold no selection colour, and (64, 10) lies past the short
    // "ab" glyphs of row 0, so the highlight covers the glyphs and not the row.
    EXPECT_EQ(countColour(first, 0x000080, 0, 20, 67, 59), 0);
    EXPECT_TRUE(hasColour(first, 64, 10, 0xC0C0C0));
    EXPECT_EQ(countColour(moved, 0x000080, 0, 0, 67, 19), 0);
    EXPECT_GT(countColour(moved, 0x000080, 4, 22, 66, 37), 0);
    EXPECT_EQ(countColour(moved, 0x000080, 0, 40, 67, 59), 0);
}

TEST_F(Menus, KeysAndClicksChooseOrCancel) {
    const int w = menuWidth(kThree);
    struct Case {
        const char* name;
        std::string events;
        int32_t choice;
        double atLeast;  // virtual seconds before the menu may close
    };
    // With rows 20 pixels high, y = 55 is row 2 and y = 25 is row 1. The click cases close no
    // earlier than about 1 s after the press and not before the release, and a press at x = W or y
    // = 60 is outside the menu and cancels.
    const Case cases[] = {
        {"Up at the first item", "100 key Up\n200 key Enter", 0, 0.2},
        {"Down past the last item", "100 key Down\n150 key Down\n200 key Down\n250 key Down\n300 key Enter", 2, 0.3},
        {"Down then Up twice", "100 key Down\n200 key Up\n300 key Up\n400 key Enter", 0, 0.4},
        {"an ignored key", "100 key a\n200 key F1\n300 key Enter", 0, 0.3},
        {"Esc", "100 key Esc", -1, 0.1},
        {"click in row 2, released at once", "1000 down 10 55\n1050 up", 2, 2.0},
        {"click in row 2, held", "1000 down 10 55\n5000 up", 2, 5.0},
        {"right click in row 1", "300 down 5 25 right\n400 up", 1, 1.3},
        {"click at x = W", "300 down " + std::to_string(w) + " 10\n400 up", -1, 0.3},
        {"click at y = H", "300 down 10 60\n400 up", -1, 0.3},
        {"click at the last pixel", "300 down " + std::to_string(w - 1) + " 59\n400 up", 2, 1.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(c.events);
        EXPECT_EQ(showMenu(kThree), c.choice);
        EXPECT_GE(now(), c.atLeast);
        // Caps each case at atLeast + 1.2 virtual seconds, so a menu that waits for an extra pause
        // beyond the expected one fails.
        EXPECT_LT(now(), c.atLeast + 1.2);
        EXPECT_TRUE(screenRestored());
    }
}

// Ten rows need 200 pixels on a screen 100 high, so only rows 0 to 4 show. Seven Downs still reach
// item 7, and a click on y = 99 picks row 4.
TEST_F(Menus, TallerThanTheScreenIsCutButReachableByKeys) {
    std::vector<std::string> items;
    for (int i = 0; i < 10; ++i) items.push_back("Item " + std::to_string(i));
    std::string sevenDowns;
    for (int i = 1; i <= 7; ++i) sevenDowns += std::to_string(100 * i) + " key Down\n";
    struct Case {
        std::string events;
        int32_t choice;
    };
    const Case cases[] = {
        {sevenDowns + "900 key Enter", 7},
        {"100 down 10 99\n200 up", 4},  // the last row of the screen
    };
    for (const Case& c : cases) {
        begin(c.events, 640, 100);
        FrameRecorder rec;
        EXPECT_EQ(showMenu(items), c.choice);
        EXPECT_TRUE(screenRestored());
        ASSERT_FALSE(rec.frames.empty());
        // The dark bottom edge sits on the last screen row, 99, so the drawn part is cut at the
        // screen edge.
        EXPECT_TRUE(hasColour(rec.frames[0].image.data(), 20, 99, 0x909090));  // cut at the bottom
    }
}

TEST_F(Menus, NothingToShowOrWindowClosed) {
    // An empty list, and the C entry point given a null array with a count of 0, both return -1
    // without touching the screen.
    EXPECT_EQ(showMenu({}), -1);
    int32_t none = 0;
    EXPECT_EQ(PLXS_MENU(nullptr, &none), -1);
    EXPECT_TRUE(screenRestored());

    // A close event at 0.5 s ends the menu with -1 before 1 s of virtual time has passed.
    begin("500 close");
    EXPECT_EQ(showMenu(kThree), -1);
    EXPECT_LT(now(), 1.0);

    begin("100 key Down\n200 key Enter");
    const char* texts[] = {"first", "second"};
    int32_t two = 2;
    EXPECT_EQ(PLXS_MENU(texts, &two), 1);
    EXPECT_TRUE(screenRestored());
}

}  // namespace
