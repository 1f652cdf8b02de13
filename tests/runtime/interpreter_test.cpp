// interpreter_test.cpp - what lesson scripts cannot reach: the run-time MENU errors on programs
// the compiler would not produce, the control bar's reading of events, the saved page copies,
// and runs that never open the window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/input.h"
#include "drawing/raster.h"
#include "platform/display.h"
#include "runtime/compiled.h"
#include "runtime/interpreter.h"
#include "runtime/page.h"

namespace {

// Compiles a script into a context with its stores; fails the test when it does not compile.
RunContext compiled(const std::vector<std::string>& lines) {
    RunContext context;
    std::vector<int32_t> codes, errorLines;
    EXPECT_EQ(compileScript(lines, context, codes, errorLines), 0);
    createObjectStores(context);
    return context;
}

// The slot of the first instruction of block 0 with this opcode, or -1.
int32_t slotOf(const RunContext& c, int32_t opcode) {
    for (int32_t s = 1; s < c.program.slots; ++s) {
        if (opcodeOf(c.program.get(0, s, 0)) == opcode) return s;
    }
    return -1;
}

const std::vector<std::string> kMenuScript = {
    "MENU",
    "MENUITEM \"one\"",
    "IPOINT A, 1, 1",
    "MENUITEM \"two\"",
    "IPOINT A, 2, 2",
    "ENDMENU",
    "IPOINT B, 3, 3",
    "END",
};

// The three errors of the MENU instruction, raised before the menu shows; each ends the main
// program with its code (procedure 0), and nothing after the MENU runs.
struct MenuFault {
    const char* name;
    void (*tamper)(RunContext&);
    int32_t code;
};

const MenuFault kMenuFaults[] = {
    {"closing statement missing",
     [](RunContext& c) { c.program.at(0, slotOf(c, kOpEndMenu), 0) = 0; }, kRunErrMenuWithoutEnd},
    {"count differs from the items",
     [](RunContext& c) { c.program.at(0, slotOf(c, kOpMenu), 0) = makeWord(kOpMenu, 3); }, kRunErrMenuItemCount},
};

TEST(MenuErrors, EndTheProcedureWithTheirCode) {
    for (const MenuFault& fault : kMenuFaults) {
        SCOPED_TRACE(fault.name);
        displayResetHeadless("0 key Enter\n");
        RunContext context = compiled(kMenuScript);
        fault.tamper(context);
        EXPECT_EQ(runMainProgram(context), fault.code);
        EXPECT_EQ(context.points[1].x, 0.0) << "B was set after the failed MENU";
    }
}

TEST(MenuErrors, AtMostOneHundredAndTwentySixItems) {
    // 126 items compile and run; a 127th item (an instruction turned into a MENUITEM) fails.
    std::vector<std::string> lines = {"MENU"};
    for (int k = 0; k < 126; ++k) lines.push_back("MENUITEM \"item\"");
    lines.push_back("IPOINT A, 1, 1");
    lines.insert(lines.end(), {"ENDMENU", "END"});
    displayResetHeadless("3000 key Enter\n");
    RunContext fine = compiled(lines);
    EXPECT_EQ(runMainProgram(fine), kEndResult);

    displayResetHeadless("3000 key Enter\n");
    RunContext context = compiled(lines);
    int32_t extra = slotOf(context, kOpPoint);
    context.program.at(0, extra, 0) = makeWord(kOpMenuItem, slotOf(context, kOpEndMenu));
    EXPECT_EQ(runMainProgram(context), kRunErrTooManyMenuItems);
}

TEST(MenuErrors, ReachTheConsoleWithTheirMessages) {
    EXPECT_EQ(errorMessage(kRunErrMenuWithoutEnd), "MENU without ENDMENU");
    EXPECT_EQ(errorMessage(kRunErrTooManyMenuItems), "Too many MENUITEMs");
    for (int32_t code : {kRunErrMenuItemCount, kRunErrCallsTooDeep, kRunErrScreenSize}) {
        ASSERT_NE(runtimeErrorText(code), nullptr);
        EXPECT_NE(std::string(runtimeErrorText(code)), "");
    }
}

TEST(DamagedPrograms, RunWithinTheStore) {
    // An end index far beyond the store: the run stays within the store's rows, runs out of
    // instructions there (END removed) and ends with 0.
    displayResetHeadless();
    RunContext context = compiled({"IPOINT A, 1, 1", "IPOINT B, 2, 2", "END"});
    context.program.at(0, 0, kHeaderEndIndex) = INT32_MAX;
    context.program.at(0, slotOf(context, kOpEnd), 0) = 0;
    EXPECT_EQ(runMainProgram(context), 0);
    EXPECT_EQ(context.points[1].x, 2.0);
}

// ---- The control bar --------------------------------------------------------------------------

struct BarCase {
    const char* name;
    int32_t event;
    int32_t action;
};

int32_t key(uint8_t b0, uint8_t b1 = 0) { return int32_t(0x40000000u | b0 | (uint32_t(b1) << 8)); }
int32_t click(int x, int y) { return int32_t(0x81000000u | uint32_t(y) << 12 | uint32_t(x)); }

TEST(BarActionOf, ReadsKeysAndButtons) {
    displayResetHeadless();
    ASSERT_TRUE(displayOpen(640, 480));
    const BarCase cases[] = {
        {"Enter", key(13), kBarStopResume},
        {"r", key('r'), kBarReplay},
        {"R", key('R'), kBarReplay},
        {"Page Up", key(255, 73), kBarReplay},
        {"Page Down", key(255, 81), kBarNone},
        {"Esc", key(27), kBarExit},
        {"other key", key('x'), kBarNone},
        {"no input", 0, kBarNone},
        {"x 0 on the bar", click(0, 470), kBarStopResume},
        {"x 127", click(127, 470), kBarStopResume},
        {"x 128", click(128, 470), kBarReplay},
        {"x 383", click(383, 479), kBarExit},
        {"x 384", click(384, 470), kBarNone},
        {"top border y 460", click(10, 460), kBarNone},
        {"first row y 461", click(10, 461), kBarStopResume},
        {"on the page", click(100, 100), kBarNone},
    };
    for (const BarCase& c : cases) {
        EXPECT_EQ(barActionOf(InputEvent::fromWord(c.event), 480), c.action) << c.name;
        EXPECT_EQ(takeBarAction(InputEvent::fromWord(c.event)), c.action) << c.name << " on the window";
    }
    EXPECT_EQ(barActionOf(InputEvent::fromWord(click(10, 470)), 0), kBarNone) << "no window, no bar";
}

TEST(TakeBarAction, AButtonHeldOnTheBarGivesOneActionAfterItsRelease) {
    std::string error;
    ASSERT_TRUE(displayResetHeadless("0 down 200 470\n500 up\n", error)) << error;
    ASSERT_TRUE(displayOpen(640, 480));
    InputEvent event = pollInput();
    ASSERT_EQ(barActionOf(event, 480), kBarReplay);
    EXPECT_LT(displayTimer(), 0.5) << "the classifier waited";
    ASSERT_EQ(takeBarAction(event), kBarReplay);
    EXPECT_GE(displayTimer(), 0.5) << "the action came before the button was released";
    EXPECT_TRUE(pollInput().none()) << "the held button gave a second event";
}

// ---- Page copies --------------------------------------------------------------------------------

TEST(ImageCopy, RestoresItsPictureAlsoOntoAReplacedPage) {
    uint8_t* page = createImage(20, 10, 2);
    drawLine(page, 0, 0, 19, 9, 0xFF0000, LineKind::FilledBox);
    ImageCopy saved;
    ASSERT_TRUE(saved.take(page));
    drawLine(page, 0, 0, 19, 9, 0x0000FF, LineKind::FilledBox);
    saved.restore(page);
    EXPECT_EQ(readPixel(page, 19, 9), to565(0xFF0000));

    uint8_t* larger = createImage(30, 15, 2);  // WINDOW replaced the page: what fits comes back
    drawLine(larger, 0, 0, 29, 14, 0x00FF00, LineKind::FilledBox);
    saved.restore(larger);
    EXPECT_EQ(readPixel(larger, 19, 9), to565(0xFF0000));
    EXPECT_EQ(readPixel(larger, 20, 9), to565(0x00FF00));
    destroyImage(page);
    destroyImage(larger);
}

// A copy of a picture of one colour keeps no pixels, of any other a buffer: either way what
// comes back is the picture, byte for byte, on the same page and where it fits on another.
TEST(ImageCopy, GivesBackEveryPictureExactly) {
    struct Case {
        const char* name;
        int bytesPerPixel;
        int x1, y1, x2, y2;  // a box of another colour, or x1 < 0 for none
    };
    const Case cases[] = {
        {"one colour", 2, -1, 0, 0, 0},          {"one colour, 1 byte", 1, -1, 0, 0, 0},
        {"one colour, 4 bytes", 4, -1, 0, 0, 0}, {"last pixel", 2, 12, 6, 12, 6},
        {"end of the first row", 2, 12, 0, 12, 0}, {"start of the second row", 4, 0, 1, 0, 1},
        {"last column", 2, 12, 0, 12, 6},        {"second column", 1, 1, 0, 1, 6},
    };
    for (const Case& c : cases) {
        uint8_t* page = createImage(13, 7, c.bytesPerPixel);
        drawLine(page, 0, 0, 12, 6, 0x102030, LineKind::FilledBox);
        if (c.x1 >= 0) drawLine(page, c.x1, c.y1, c.x2, c.y2, 0xFFFFFF, LineKind::FilledBox);
        const std::vector<uint8_t> picture(page, page + imageByteSize(page));
        ImageCopy saved, other;
        ASSERT_TRUE(saved.take(page)) << c.name;
        drawLine(page, 0, 0, 12, 6, 0x0000FF, LineKind::FilledBox);
        ASSERT_TRUE(other.take(page)) << c.name;  // alive beside it: its own pixels
        saved.restore(page);
        EXPECT_EQ(std::vector<uint8_t>(page, page + imageByteSize(page)), picture) << c.name;
        other.restore(page);
        EXPECT_EQ(readPixel(page, 12, 6), pixelValue(0x0000FF, c.bytesPerPixel)) << c.name;

        uint8_t* larger = createImage(15, 9, c.bytesPerPixel);  // what fits comes back
        drawLine(larger, 0, 0, 14, 8, 0x00FF00, LineKind::FilledBox);
        saved.restore(larger);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 15; ++x) {
                uint32_t want = x < 13 && y < 7 ? readPixel(picture.data(), x, y) : pixelValue(0x00FF00, c.bytesPerPixel);
                ASSERT_EQ(readPixel(larger, x, y), want) << c.name << " at " << x << ", " << y;
            }
        uint8_t* shown = saved.image();
        ASSERT_NE(shown, nullptr) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(shown, shown + saved.bytes()), picture) << c.name;
        destroyImage(page);
        destroyImage(larger);
    }
}

// ---- What the screen marks as changed ------------------------------------------------------------

// Every frame's changes lie inside the rectangle and the row's columns handed to the recorder,
// and text and the control bar mark only their own boxes: after the window opened, no frame
// leaves the recorder to search the whole screen.
struct MarkCheck {
    std::vector<uint16_t> before;  // the frame before, empty at first
    int frames = 0, wholeScreen = 0;
    std::vector<std::string> faults;
};
MarkCheck markCheck;

const DisplayRecorder kMarkChecker = {
    [](const uint16_t* pixels, int width, int height, const ScreenRect& changed, const ScreenRowSpan* rows,
       double seconds) {
        MarkCheck& m = markCheck;
        ++m.frames;
        if (rows == nullptr || (changed.width == width && changed.height == height)) ++m.wholeScreen;
        if (m.before.size() == size_t(width) * height) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    size_t i = size_t(y) * width + x;
                    if (pixels[i] == m.before[i]) continue;
                    bool inRect = x >= changed.x && x < changed.x + changed.width && y >= changed.y &&
                                  y < changed.y + changed.height;
                    bool inRow = rows == nullptr || (x >= rows[y].left && x < rows[y].right);
                    if ((!inRect || !inRow) && m.faults.size() < 5)
                        m.faults.push_back("at " + std::to_string(seconds) + " s: " + std::to_string(x) +
                                           "," + std::to_string(y) + " changed unmarked");
                }
        }
        m.before.assign(pixels, pixels + size_t(width) * height);
    },
    [](double, std::string&) { return true; }};

TEST(ScreenMarks, TextAndTheControlBarMarkTheirOwnBoxes) {
    displayResetHeadless();
    markCheck = MarkCheck{};
    displaySetRecorder(&kMarkChecker);
    RunContext context = compiled({"WINDOW 200, 150", "CLS &HC0C0FF", "TEXTWINDOW 210, 10, 90, 60",
                                   "TEXT \"A segment and its midpoint\"", "WAIT 100",
                                   "POINT A, 20, 30", "WAIT 100", "TEXT \"Yellow on blue\", &HFFFF00, &H0000FF",
                                   "WAIT 100", "TEXT \"Wrapped into the box, line after line of it\"",
                                   "WAIT 100", "END"});
    EXPECT_EQ(runMainProgram(context), kEndResult);
    displayPresent();
    displaySetRecorder(nullptr);
    EXPECT_GE(markCheck.frames, 5);
    EXPECT_LE(markCheck.wholeScreen, 2) << "the window's opening and its first page only";
    for (const std::string& fault : markCheck.faults) ADD_FAILURE() << fault;
}

// ---- Runs without a window ----------------------------------------------------------------------

TEST(Window, HiddenObjectsOnlyNeverOpenIt) {
    displayResetHeadless();
    RunContext context = compiled({"IPOINT A, 10, 10", "IPOINT B, 50, 10", "l = ILINE A, B",
                                   "M = IMIDDLE A, B", "END"});
    EXPECT_EQ(runMainProgram(context), kEndResult);
    EXPECT_FALSE(displayIsOpen());
    EXPECT_EQ(context.points[2].x, 30.0);
    EXPECT_LT(displayTimer(), 0.1) << "no splash, no pause";
}

TEST(Window, ClosingItEndsTheRunAtTheNextInstruction) {
    // A WAITALWAYS would wait for ever; closing the window ends the run with 0.
    displayResetHeadless("3000 close\n");
    RunContext context = compiled({"POINT A, 10, 10", "WAITALWAYS", "POINT B, 20, 20", "END"});
    EXPECT_EQ(runMainProgram(context), 0);
    EXPECT_EQ(context.points[1].x, 0.0);
}

TEST(Window, AComputingLoopStillEndsWhenClosed) {
    // A CONSTRUCTION repeated two thousand million times at FAST never waits; the display still
    // gets its turns, so the time limit (a closed window) ends it.
    std::string error;
    ASSERT_TRUE(displayResetHeadless("", error, 2.2));
    RunContext context = compiled({"IPOINT A, 10, 10", "IPOINT B, 50, 10", "CALL spin, FAST", "END",
                                   "CONSTRUCTION spin", "M = IMIDDLE A, B", "l = ILINE A, M",
                                   "REPEAT 2000000000"});
    EXPECT_EQ(runMainProgram(context), 0);
    EXPECT_TRUE(displayQuitRequested());
}

}  // namespace
