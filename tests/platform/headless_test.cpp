// The headless display: timed input, the virtual clock and its limit, frames and PNG files.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/display.h"

namespace {

namespace fs = std::filesystem;

// Writes one 16-bit pixel straight into the screen buffer, past its 4-byte header, in row-major
// order using the width from displayInfo; x and y must lie inside the open screen. The mark makes
// the change show at the next present, which is the next sleep or read.
void setPixel(int x, int y, uint16_t value) {
    int width = 0, height = 0, bits = 0;
    displayInfo(width, height, bits);
    // For example, on a 4-pixel-wide screen, pixel (1, 2) starts at byte 4 + (2 * 4 + 1) * 2 = 22.
    std::memcpy(displayScreen() + 4 + (size_t(y) * width + x) * 2, &value, 2);
    displayMarkDirty();
}

// Reads a PNG back as 0x00RRGGBB pixels.
std::vector<uint32_t> readPng(const std::string& path, int& width, int& height) {
    // The simplified libpng reader needs a zeroed png_image whose version field is set before it
    // begins reading.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Asks libpng to convert whatever the file holds to 3 bytes per pixel, so the buffer size
    // computed next is for RGB.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means packed rows. On any failure the result is empty and width and height
    // are left untouched, so callers check the size before reading pixels.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    std::vector<uint32_t> pixels(size_t(width) * height);
    // Packs the three bytes of a pixel as red, green, blue; for example the bytes 0x84, 0x82, 0x84
    // give 0x848284.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(bytes[i * 3]) << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2];
    return pixels;
}

// Removes the folder and makes it again, so files left by an earlier run cannot satisfy a later
// fs::exists check.
fs::path freshDir(const std::string& name) {
    fs::path dir = fs::path(PLX_BINARY_DIR) / "test-output" / "platform" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Mouse {
    int x, y, wheel, buttons;
};

// Each call is a display read, so in the headless backend it also moves the virtual clock by one
// poll of 1 ms.
Mouse readMouse() {
    Mouse m{};
    displayReadMouse(m.x, m.y, m.wheel, m.buttons);
    return m;
}

TEST(HeadlessInput, MalformedLinesAreReportedWithTheirLineNumber) {
    struct Case {
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {"abc key a", "events.txt:2: expected a time in milliseconds, found \"abc\""},
        {"-5 key a", "events.txt:2: expected a time"},
        {"10", "events.txt:2: missing event"},
        {"10 key", "events.txt:2: \"key\" takes one key"},
        {"10 key Foo", "events.txt:2: unknown key name \"Foo\""},
        {"10 key #256", "events.txt:2: unknown key name"},
        {"10 down 5", "events.txt:2: \"down\" takes x, y"},
        {"10 down 5 x", "events.txt:2: bad coordinates"},
        {"10 down 5 6 9", "events.txt:2: unknown button \"9\""},
        {"10 move 1 2 3", "events.txt:2: \"move\" takes x and y"},
        {"10 up now", "events.txt:2: \"up\" takes nothing"},
        {"10 jump", "events.txt:2: unknown event \"jump\""},
        {"\v", "events.txt:2: control character 0x0B in the line"},
        {"10 key\fa", "events.txt:2: control character 0x0C in the line"},
        {"10\vkey a", "events.txt:2: control character 0x0B"},
        {std::string("10 key a\0", 9), "events.txt:2: control character 0x00"},
    };
    fs::path file = freshDir("malformed") / "events.txt";
    for (const Case& c : cases) {
        // The temporary stream truncates the file on each case, so only the two lines of the
        // current case are ever read.
        std::ofstream(file) << "0 key a\n" << c.line << "\n";
        BackendOptions options;
        options.headless = true;
        options.inputFile = file.string();
        std::string error;
        EXPECT_FALSE(displayConfigure(options, error)) << c.line;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    // A file that does not exist also fails configuration, and the message names it.
    BackendOptions missing;
    missing.headless = true;
    missing.inputFile = (file.parent_path() / "none.txt").string();
    std::string error;
    EXPECT_FALSE(displayConfigure(missing, error));
    EXPECT_NE(error.find("none.txt"), std::string::npos);
}

TEST(HeadlessInput, EveryMalformedLineIsReported) {
    fs::path file = freshDir("every-malformed") / "events.txt";
    std::ofstream(file) << "0 key a\n\v\n# fine\n5 jump\n\n10 key \f\n20 up\n";
    BackendOptions options;
    options.headless = true;
    options.inputFile = file.string();
    std::string error;
    EXPECT_FALSE(displayConfigure(options, error));
    const std::string f = file.string();
    EXPECT_EQ(error, f + ":2: control character 0x0B in the line\n" + f +
                         ":4: unknown event \"jump\" (key, down, move, up or close)\n" + f +
                         ":6: control character 0x0C in the line");

    std::string many;
    // Thirty malformed lines: only the first 20 are reported one by one, then a single summary
    // counts the 30 - 20 = 10 that were left out.
    for (int i = 0; i < 30; ++i) many += "x\n";
    std::ofstream(file) << many;
    EXPECT_FALSE(displayConfigure(options, error));
    EXPECT_NE(error.find(f + ":20: "), std::string::npos);
    EXPECT_EQ(error.find(f + ":21: "), std::string::npos);
    EXPECT_NE(error.find(f + ": 10 more malformed lines"), std::string::npos) << error;
}

// A huge or endless input file is refused after reading no more than the limit; what is not a
// regular file is refused before it is read, so a FIFO without a writer cannot hang the start.
TEST(HeadlessInput, OversizedAndNonRegularInputFilesAreRefused) {
    fs::path dir = freshDir("input-limits");
    std::string line = "0 key a\n";
    std::string fits;
    while (fits.size() + line.size() <= kMaxInputBytes) fits += line;
    std::ofstream(dir / "fits.txt") << fits;
    // Pads with '#' to exactly kMaxInputBytes + 1 bytes, one byte over the limit.
    std::ofstream(dir / "big.txt") << fits << std::string(kMaxInputBytes + 1 - fits.size(), '#');
    // A FIFO with no writer would block a reader when opened, so it can be refused only by looking
    // at the file type first.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        fs::path path;
        const char* message;  // "" when accepted
    } cases[] = {
        {dir / "fits.txt", ""},
        {dir / "big.txt", " is larger than 4 MB"},
        {"/dev/zero", " is a device, not a regular file"},
        {dir / "fifo", " is a FIFO, not a regular file"},
        {dir, " is a directory, not a regular file"},
    };
    for (const auto& c : cases) {
        BackendOptions options;
        options.headless = true;
        options.inputFile = c.path.string();
        std::string error;
        // A case should be accepted exactly when its expected message is empty.
        EXPECT_EQ(displayConfigure(options, error), *c.message == '\0') << c.path;
        if (*c.message != '\0') {
            // Refusals carry the "input file: " prefix, the path and the reason, and nothing else.
            EXPECT_EQ(error, "input file: " + c.path.string() + c.message);
        }
    }
}

TEST(HeadlessInput, KeysArriveInOrderAtTheirTimes) {
    fs::path file = freshDir("keys") / "events.txt";
    std::ofstream(file) << "# a comment, then a blank line\n\n"
                           "5 key a\n5 key Enter\n5 key esc\n5 key TAB\n5 key Backspace\n"
                           "5 key Space\n5 key #176\n5 key \xC3\xA9\n5 key Up\n5 key PageUp\n"
                           "5 key pgdn\n5 key Home\n5 key End\n5 key Insert\n5 key Del\n"
                           "5 key F1\n5 key F10\n5 key F12\n5 key Left\n5 key Right\n5 key Down\n";
    BackendOptions options;
    options.headless = true;
    options.inputFile = file.string();
    std::string error;
    ASSERT_TRUE(displayConfigure(options, error)) << error;
    // The input file alone selects the headless backend.
    EXPECT_STREQ(displayBackendName(), "headless");

    uint8_t key[2] = {0, 0};
    // Each read is a 1 ms poll, so these four reads come before the 5 ms mark. All keys at 5 ms
    // come due on the fifth read.
    for (int t = 1; t < 5; ++t) EXPECT_EQ(displayReadKey(key), 0) << "before its time, at " << t;
    // Keys due at the same time come out one per read, in file order. Named keys come out as two
    // bytes, 255 followed by a code; "#176" gives the byte 176; the UTF-8 "é" (0xC3 0xA9) gives
    // the single byte 0xE9.
    const std::vector<std::vector<uint8_t>> expected = {
        {'a'},     {13},      {27},      {9},       {8},       {32},      {176},
        {0xE9},    {255, 72}, {255, 73}, {255, 81}, {255, 71}, {255, 79}, {255, 82},
        {255, 83}, {255, 59}, {255, 68}, {255, 88}, {255, 75}, {255, 77}, {255, 80},
    };
    for (const auto& want : expected) {
        int n = displayReadKey(key);
        ASSERT_EQ(n, int(want.size()));
        EXPECT_EQ(std::vector<uint8_t>(key, key + n), want);
    }
    // Once every key has been read, the queue is empty.
    EXPECT_EQ(displayReadKey(key), 0);
}

TEST(HeadlessInput, MouseIsOutsideUntilItsFirstEventAndPressesAreLatched) {
    std::string error;
    ASSERT_TRUE(displayResetHeadless("10 move 30 40\n"
                                     "20 down 50 60 right\n20 move 70 80\n20 up\n"
                                     "30 down 5000 7 4\n"
                                     "40 move -3 9\n",
                                     error))
        << error;
    // Before any mouse event, every field reads -1, which stands for a pointer outside the window.
    Mouse m = readMouse();  // t = 1
    EXPECT_EQ(m.x, -1);
    EXPECT_EQ(m.y, -1);
    EXPECT_EQ(m.wheel, -1);
    EXPECT_EQ(m.buttons, -1);
    displaySleep(9);  // t = 10
    m = readMouse();
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.y, 40);
    EXPECT_EQ(m.buttons, 0);
    // The down, move and up at 20 ms are all handled before this read. The press is latched, so
    // the read reports button 2 at the spot where it went down, not 0 at the later position.
    displaySleep(9);  // t = 20: pressed, moved and released before the read
    m = readMouse();
    EXPECT_EQ(m.buttons, 2) << "a quick click must not be lost";
    EXPECT_EQ(m.x, 50) << "reported where it went down";
    EXPECT_EQ(m.y, 60);
    // The latched press is reported once; the next read shows the current state, with no buttons
    // at the position of the last move.
    m = readMouse();
    EXPECT_EQ(m.buttons, 0) << "reported once";
    EXPECT_EQ(m.x, 70);
    // The "30 down" event is due by now. Button 4 stays held across reads and across the later
    // move, because no "up" follows it.
    displaySleep(10);  // t = 31
    m = readMouse();
    EXPECT_EQ(m.buttons, 4);
    EXPECT_EQ(m.x, 5000) << "positions are not clipped";
    m = readMouse();
    EXPECT_EQ(m.buttons, 4) << "still held";
    displaySleep(10);
    m = readMouse();
    EXPECT_EQ(m.buttons, 4) << "a move keeps the buttons";
    EXPECT_EQ(m.x, -3);
}

// The timer starts at 0 after a reset and moves only through sleeps and polls.
TEST(HeadlessClock, SleepsAndReadsMoveTheVirtualClock) {
    ASSERT_TRUE(displayResetHeadless());
    EXPECT_EQ(displayTimer(), 0.0);
    EXPECT_EQ(displayTimer(), 0.0) << "reading the timer does not move it";
    displaySleep(20);
    EXPECT_DOUBLE_EQ(displayTimer(), 0.020);
    // A zero sleep still costs 1 ms, so 0.020 becomes 0.021.
    displaySleep(0);
    EXPECT_DOUBLE_EQ(displayTimer(), 0.021) << "a sleep takes at least 1 ms";
    uint8_t key[2];
    // One key read and one mouse read add a poll of 1 ms each: 0.021 + 0.002 = 0.023.
    displayReadKey(key);
    Mouse m = readMouse();
    (void)m;
    EXPECT_DOUBLE_EQ(displayTimer(), 0.023) << "every read is a poll of 1 ms";
}

TEST(HeadlessClock, TheTimeLimitAndCloseEndTheRun) {
    std::string error;
    // No events and a limit of 1.0 s: only the clock can end this run.
    ASSERT_TRUE(displayResetHeadless("", error, 1.0));
    uint8_t key[2];
    int polls = 0;
    // The 100000 cap keeps the test from looping forever if the quit state never comes.
    while (!displayQuitRequested() && polls < 100000) {  // a loop that only polls ends too
        displayReadKey(key);
        ++polls;
    }
    EXPECT_TRUE(displayQuitRequested());
    // At 1 ms per poll, 1000 polls bring the clock to 1.000 s, and the 1001st poll is the one that
    // ends the run.
    EXPECT_EQ(polls, 1001);
    double stopped = displayTimer();
    // After the end, the clock is frozen: a 5 s sleep returns at once, and the mouse reads as
    // outside again.
    displaySleep(5000);
    EXPECT_EQ(displayTimer(), stopped) << "waits return at once after the end";
    Mouse m = readMouse();
    EXPECT_EQ(m.buttons, -1);

    // The close and the key share the time 100 ms. The close is handled, and the key at the same
    // time is never delivered.
    ASSERT_TRUE(displayResetHeadless("100 close\n100 key a\n"));
    EXPECT_FALSE(displayQuitRequested()) << "a reset clears the quit state";
    displaySleep(99);
    EXPECT_FALSE(displayQuitRequested());
    displaySleep(1);
    EXPECT_TRUE(displayQuitRequested());
    EXPECT_EQ(displayReadKey(key), 0) << "no input after the window is closed";
}

TEST(HeadlessClock, FedEventsMergeWithPendingOnes) {
    ASSERT_TRUE(displayResetHeadless("50 key b\n"));
    std::string error;
    // Fed events are sorted into the pending queue by time. The fed "c" at 50 ms comes after the
    // "b" that was already waiting at 50 ms.
    ASSERT_TRUE(displayFeedEvents("10 key a\n50 key c\n", error)) << error;
    // A feed with an unknown key name fails and reports the name; the result "abc" shows it added
    // no key.
    EXPECT_FALSE(displayFeedEvents("10 key nope\n", error));
    EXPECT_NE(error.find("nope"), std::string::npos);
    displaySleep(60);
    uint8_t key[2];
    std::string keys;
    while (displayReadKey(key)) keys += char(key[0]);
    EXPECT_EQ(keys, "abc");
}

TEST(HeadlessScreen, OpenResizesKeepingTheTopLeftAndRefusesBadSizes) {
    ASSERT_TRUE(displayResetHeadless());
    int w = -1, h = -1, bits = -1;
    // Before any open, the screen is 0 wide with 0 bits and has no buffer.
    displayInfo(w, h, bits);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(bits, 0);
    EXPECT_EQ(displayScreen(), nullptr);
    int maxW = 0, maxH = 0;
    displayMaxSize(maxW, maxH);
    // Zero, negative or over-the-maximum sizes in either direction are refused, and no screen is
    // left open.
    for (auto [bw, bh] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {maxW + 1, 10}, {10, maxH + 1}})
        EXPECT_FALSE(displayOpen(bw, bh)) << bw << " x " << bh;
    EXPECT_FALSE(displayIsOpen());

    ASSERT_TRUE(displayOpen(4, 3));
    displayInfo(w, h, bits);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(bits, 16);
    uint16_t header[2];
    std::memcpy(header, displayScreen(), 4);
    // The header's first word is the width shifted left by three with 2 in the low bits (4 << 3 |
    // 2 = 34); the second word is the height.
    EXPECT_EQ(header[0], 4 << 3 | 2);
    EXPECT_EQ(header[1], 3);
    // Each pixel's value encodes its place, 0x1000 + 16 * y + x, so the layout after a resize can
    // be checked.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) setPixel(x, y, uint16_t(0x1000 + y * 16 + x));

    // Reopening at 2 x 5 keeps the top-left 2 x 3 block (0x1000, 0x1001, 0x1010, ...). The two new
    // rows at the bottom are zero.
    ASSERT_TRUE(displayOpen(2, 5));
    std::memcpy(header, displayScreen(), 4);
    EXPECT_EQ(header[0], 2 << 3 | 2);
    EXPECT_EQ(header[1], 5);
    const uint16_t* p = reinterpret_cast<const uint16_t*>(displayScreen() + 4);
    const uint16_t want[10] = {0x1000, 0x1001, 0x1010, 0x1011, 0x1020, 0x1021, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint16_t>(p, p + 10), std::vector<uint16_t>(want, want + 10));
}

TEST(HeadlessScreen, ChangedFramesArePresentedAtTheNextSleepOrRead) {
    struct Seen {
        int calls = 0;
        double lastTime = -1;
        uint16_t firstPixel = 0;
    } seen;
    // The hook gets the presented image with its 4-byte header, the frame time, and the user
    // pointer given here.
    displaySetFrameHook(
        [](const uint8_t* image, double seconds, void* user) {
            auto* s = static_cast<Seen*>(user);
            ++s->calls;
            s->lastTime = seconds;
            std::memcpy(&s->firstPixel, image + 4, 2);
        },
        &seen);
    ASSERT_TRUE(displayResetHeadless());
    ASSERT_TRUE(displayOpen(3, 2));
    // Opening marks the new screen, so the first sleep presents frame 1; the second sleep has
    // nothing to show.
    displaySleep(10);
    EXPECT_EQ(displayFrameCount(), 1) << "the new window is shown";
    displaySleep(10);
    EXPECT_EQ(displayFrameCount(), 1) << "nothing changed";
    setPixel(0, 0, 0xF800);
    setPixel(1, 0, 0x07E0);  // a burst of drawing is one frame
    EXPECT_EQ(displayFrameCount(), 1) << "not shown before the next sleep or read";
    // The two pixel writes are presented together, as one frame, by this read.
    Mouse m = readMouse();
    (void)m;
    EXPECT_EQ(displayFrameCount(), 2);
    EXPECT_EQ(seen.calls, 2);
    // Two sleeps of 10 ms put the clock at 0.020 when the read presents, so the frame is stamped
    // 0.020.
    EXPECT_DOUBLE_EQ(seen.lastTime, 0.020);
    EXPECT_EQ(seen.firstPixel, 0xF800);
    const std::vector<uint8_t>& last = displayLastFrame();
    // The last frame keeps the header: 4 bytes plus 3 x 2 pixels of 2 bytes is 16 bytes. The
    // second pixel starts at byte 6.
    ASSERT_EQ(last.size(), 4u + 3 * 2 * 2);
    uint16_t second;
    std::memcpy(&second, last.data() + 6, 2);
    EXPECT_EQ(second, 0x07E0);
    // The hook holds a pointer to the local `seen`, so it is cleared before the test returns.
    displaySetFrameHook(nullptr, nullptr);
}

// What a recorder is told changed: the pixels an image put on the screen really changed (in
// screen coordinates, clipped), the union of everything marked between two presents, the whole
// screen for a plain mark, a resize or a recorder newly set; nothing for an image equal to the
// screen, which is still presented.
std::vector<ScreenRect> recordedChanges;
// The rows of the last frame, "left-right" per row with a change, " exact" added when the display
// vouches for the span ("" none, "?" not known).
std::vector<std::string> recordedRows;

// Stores the changed rectangle of each present, and turns the row spans into text: "?" for every
// row when no spans are given, "" for rows with no change. The span's right column is exclusive.
const DisplayRecorder kChangeRecorder = {
    [](const uint16_t*, int, int height, const ScreenRect& changed, const ScreenRowSpan* rows, double) {
        recordedChanges.push_back(changed);
        recordedRows.assign(size_t(height), rows ? "" : "?");
        for (int y = 0; rows && y < height; ++y)
            if (rows[y].right > rows[y].left)
                recordedRows[size_t(y)] = std::to_string(rows[y].left) + "-" + std::to_string(rows[y].right) +
                                          (rows[y].exact ? " exact" : "");
    },
    [](double, std::string&) { return true; }};

// An empty rectangle becomes an empty vector, so "nothing changed" compares equal to a step's {}.
std::vector<int> sides(const ScreenRect& r) {
    if (r.empty()) return {};
    return {r.x, r.y, r.width, r.height};
}

TEST(HeadlessScreen, AnImagePutOnTheScreenMarksOnlyWhatChanged) {
    ASSERT_TRUE(displayResetHeadless());
    ASSERT_TRUE(displayOpen(16, 12));
    displaySetRecorder(&kChangeRecorder);
    recordedChanges.clear();
    // A 10 x 8 page of 5-6-5 pixels.
    std::vector<uint8_t> page(4 + 10 * 8 * 2);
    const uint16_t header[2] = {10 << 3 | 2, 8};
    std::memcpy(page.data(), header, 4);
    auto setPagePixel = [&](int x, int y, uint16_t v) { std::memcpy(&page[4 + (size_t(y) * 10 + x) * 2], &v, 2); };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) setPagePixel(x, y, 0x1234);
    auto screenPixel = [](int x, int y) {
        uint16_t v;
        std::memcpy(&v, displayScreen() + 4 + (size_t(y) * 16 + x) * 2, 2);
        return v;
    };

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> changed;  // x, y, width, height; empty: nothing changed
    };
    // Worked traces for the steps. The corner (9, 7) of a page put at (3, 2) is screen pixel (12,
    // 9). Two corners at (3, 2) and (12, 2), with the marked box clipped to rows 10 and 11, give
    // the union x 1..13 and y 2..12, that is {1, 2, 12, 10}.
    const Step steps[] = {
        {"the screen before anything was put", [] {}, {0, 0, 16, 12}},
        {"a page put on it", [&] { EXPECT_TRUE(displayPutImage(page.data(), 3, 2)); }, {3, 2, 10, 8}},
        {"the same page again", [&] { EXPECT_TRUE(displayPutImage(page.data(), 3, 2)); }, {}},
        {"its bottom right corner",
         [&] {
             setPagePixel(9, 7, 0xF800);
             EXPECT_TRUE(displayPutImage(page.data(), 3, 2));
         },
         {12, 9, 1, 1}},
        {"two corners and a marked box",
         [&] {
             setPagePixel(0, 0, 0x001F);
             setPagePixel(9, 0, 0x07E0);
             EXPECT_TRUE(displayPutImage(page.data(), 3, 2));
             displayMarkChanged(ScreenRect{1, 10, 2, 5});  // clipped to the screen
         },
         {1, 2, 12, 10}},
        {"the page moved half off the screen", [&] { EXPECT_TRUE(displayPutImage(page.data(), -7, 6)); },
         {0, 6, 3, 6}},
        {"a change off the screen",
         [&] {
             // Page pixel (1, 1) maps to x = -6, off the screen, so the put changes nothing
             // visible. A frame is still presented.
             setPagePixel(1, 1, 0x0001);
             EXPECT_TRUE(displayPutImage(page.data(), -7, 6));
         },
         {}},
        {"a plain mark", [] { displayMarkDirty(); }, {0, 0, 16, 12}},
    };
    for (const Step& step : steps) {
        int before = displayFrameCount();
        recordedChanges.clear();
        step.act();
        // Each step's sleep must present exactly one frame and call the recorder exactly once.
        displaySleep(20);
        EXPECT_EQ(displayFrameCount(), before + 1) << step.what;
        ASSERT_EQ(recordedChanges.size(), 1u) << step.what;
        EXPECT_EQ(sides(recordedChanges[0]), step.changed) << step.what;
    }
    // Per row only the stretch that changed there; a plain mark leaves the rows unknown.
    auto rowsAfter = [](const std::function<void()>& act) {
        act();
        displaySleep(20);
        return recordedRows;
    };
    std::vector<std::string> rows = rowsAfter([&] {
        // Page pixel (9, 0) lands at screen (2, 6); pixels (7, 3) and (9, 3) land at (0, 9) and
        // (2, 9). Row 9's span is therefore 0-3: column 1 is unchanged but lies inside the bound.
        // The marked box gives rows 1 and 2 the span 14-16, which is not exact.
        setPagePixel(9, 0, 0x0001);
        setPagePixel(7, 3, 0x0001);
        setPagePixel(9, 3, 0x0001);
        EXPECT_TRUE(displayPutImage(page.data(), -7, 6));
        displayMarkChanged(ScreenRect{14, 1, 2, 2});
    });
    std::vector<std::string> want(12);
    want[1] = want[2] = "14-16";
    want[6] = "2-3 exact";
    want[9] = "0-3 exact";
    EXPECT_EQ(rows, want);
    // A plain mark gives the recorder no row spans at all. An empty marked rectangle gives spans,
    // but every one of them is empty.
    EXPECT_EQ(rowsAfter([] { displayMarkDirty(); }), std::vector<std::string>(12, "?"));
    EXPECT_EQ(rowsAfter([] { displayMarkChanged(ScreenRect{}); }), std::vector<std::string>(12));

    // The page itself is on the screen where it was put.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            uint16_t want;
            std::memcpy(&want, &page[4 + (size_t(y) * 10 + x) * 2], 2);
            // Only page columns 7 to 9 and rows 0 to 5 are visible after the last put at (-7, 6).
            if (x >= 7 && y < 6) {
                EXPECT_EQ(screenPixel(x - 7, y + 6), want) << x << "," << y;
            }
        }
    // Pixels from earlier puts stay where they were put; later puts overwrote only x 0..2.
    EXPECT_EQ(screenPixel(12, 9), 0xF800);
    EXPECT_EQ(screenPixel(3, 2), 0x001F);

    // Images of other pixels are left to the caller; a new recorder and a resize see everything.
    const uint8_t wide[4 + 4] = {1 << 3 | 4, 0, 1, 0};
    EXPECT_FALSE(displayPutImage(wide, 0, 0));
    // Setting a recorder again makes the next present report the whole screen, even though only
    // one pixel was marked.
    displaySetRecorder(&kChangeRecorder);
    displayMarkChanged(ScreenRect{2, 2, 1, 1});
    recordedChanges.clear();
    displaySleep(20);
    ASSERT_EQ(recordedChanges.size(), 1u);
    EXPECT_EQ(sides(recordedChanges[0]), std::vector<int>({0, 0, 16, 12}));
    // A resize also reports the whole new screen, 8 x 4.
    ASSERT_TRUE(displayOpen(8, 4));
    displayMarkChanged(ScreenRect{2, 2, 1, 1});
    recordedChanges.clear();
    displaySleep(20);
    ASSERT_EQ(recordedChanges.size(), 1u);
    EXPECT_EQ(sides(recordedChanges[0]), std::vector<int>({0, 0, 8, 4}));
    displaySetRecorder(nullptr);
}

// A row's span is exact only when one image put on the screen changed the row since the last
// present: its first and last columns then differ from what the row showed, and nothing outside
// it does. Two puts on a row, or a put and a mark, leave the span a bound only.
std::vector<uint16_t> shownBefore, shownNow;
std::vector<ScreenRowSpan> exactRows;

// Keeps the frame before and the frame now, so a test can see which pixels really changed,
// together with the spans the display gave for the present.
const DisplayRecorder kExactRecorder = {
    [](const uint16_t* pixels, int width, int height, const ScreenRect&, const ScreenRowSpan* rows, double) {
        shownBefore = shownNow;
        shownNow.assign(pixels, pixels + size_t(width) * height);
        exactRows = rows ? std::vector<ScreenRowSpan>(rows, rows + height) : std::vector<ScreenRowSpan>{};
    },
    [](double, std::string&) { return true; }};

TEST(HeadlessScreen, ARowChangedByOneImageHasAnExactSpan) {
    ASSERT_TRUE(displayResetHeadless());
    ASSERT_TRUE(displayOpen(12, 4));
    displaySetRecorder(&kExactRecorder);
    // This first present reports the whole screen with no row spans known. It fills shownNow, so
    // the steps have a frame to compare against.
    displaySleep(20);  // the whole screen, rows not known
    // A one-row image of 8 pixels, put at column 2 of the row asked.
    auto put = [](int row, std::vector<uint16_t> pixels) {
        std::vector<uint8_t> image(4 + pixels.size() * 2);
        const uint16_t header[2] = {uint16_t(pixels.size() << 3 | 2), 1};
        std::memcpy(image.data(), header, 4);
        std::memcpy(image.data() + 4, pixels.data(), pixels.size() * 2);
        EXPECT_TRUE(displayPutImage(image.data(), 2, row));
    };
    // In a, pixels 1 and 4 are set, which land at screen columns 3 and 6 when put at column 2. In
    // b, pixel 6 is set, at column 8. Undone keeps only the pixel at column 6.
    const std::vector<uint16_t> plain(8, 0), a = {0, 5, 0, 0, 5, 0, 0, 0}, b = {0, 0, 0, 0, 0, 0, 7, 0},
                                undone = {0, 0, 0, 0, 5, 0, 0, 0};
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<bool> exact;  // per row
    };
    const Step steps[] = {
        {"one image on two rows", [&] { put(0, a); put(2, b); }, {true, false, true, false}},
        {"two images on one row", [&] { put(0, plain); put(0, b); }, {}},
        {"a change put and put back", [&] { put(1, a); put(1, undone); }, {}},
        {"an image after a mark", [&] { displayMarkChanged(ScreenRect{0, 3, 1, 1}); put(3, a); }, {}},
        {"a mark after an image", [&] { put(2, a); displayMarkChanged(ScreenRect{11, 2, 1, 1}); }, {}},
    };
    for (const Step& step : steps) {
        step.act();
        displaySleep(20);
        ASSERT_EQ(exactRows.size(), 4u) << step.what;
        for (int y = 0; y < 4; ++y) {
            const ScreenRowSpan& s = exactRows[size_t(y)];
            // A step with an empty `exact` list expects no exact row at all.
            EXPECT_EQ(s.exact, y < int(step.exact.size()) && step.exact[size_t(y)]) << step.what << ", row " << y;
            for (int x = 0; x < 12; ++x) {
                bool differs = shownNow[size_t(y) * 12 + x] != shownBefore[size_t(y) * 12 + x];
                // Every changed pixel must lie inside its row's span. When a span is exact, its
                // first and last columns must themselves have changed.
                if (differs || (s.exact && (x == s.left || x == s.right - 1))) {
                    EXPECT_TRUE(differs && x >= s.left && x < s.right) << step.what << " at " << x << "," << y;
                }
            }
        }
    }
    displaySetRecorder(nullptr);
}

TEST(HeadlessScreen, FramesAndSnapshotAreWrittenAsPngWithExactColours) {
    fs::path dir = freshDir("frames");
    BackendOptions options;
    options.headless = true;
    options.framesDir = dir.string();
    options.snapshotPath = (dir / "snapshot.png").string();
    std::string error;
    ASSERT_TRUE(displayConfigure(options, error)) << error;
    ASSERT_TRUE(displayOpen(4, 2));
    // Opening marked the screen, so this sleep presents frame 1 at t = 0 and then moves the clock
    // to 40 ms.
    displaySleep(40);  // frame 1 at t = 0
    // Bit replication: full channels give 0xFF, the lowest step of each channel stays small.
    const std::pair<uint16_t, uint32_t> colours[] = {
        {0xF800, 0xFF0000}, {0x07E0, 0x00FF00}, {0x001F, 0x0000FF}, {0xFFFF, 0xFFFFFF},
        {0x0821, 0x080408}, {0x8410, 0x848284}, {0xB596, 0xB5B2B5}, {0x0000, 0x000000},
    };
    for (int i = 0; i < 8; ++i) setPixel(i % 4, i / 4, colours[i].first);
    displaySleep(10);  // frame 2 at t = 40
    setPixel(0, 0, 0x001F);
    // The snapshot counts as frame 3 at 50 ms. It shows the pixel just turned blue, so snapshot[0]
    // is 0x0000FF.
    ASSERT_TRUE(displayTakeSnapshot()) << displayLastError();  // frame 3 at t = 50

    EXPECT_EQ(displayFrameCount(), 3);
    // Frame file names carry the frame number in six digits and its time in milliseconds in nine
    // digits.
    for (const char* name : {"frame-000001-000000000ms.png", "frame-000002-000000040ms.png",
                             "frame-000003-000000050ms.png"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    int w = 0, h = 0;
    std::vector<uint32_t> frame2 = readPng((dir / "frame-000002-000000040ms.png").string(), w, h);
    ASSERT_EQ(frame2.size(), 8u);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(frame2[i], colours[i].second) << "pixel " << i;
    std::vector<uint32_t> snapshot = readPng((dir / "snapshot.png").string(), w, h);
    ASSERT_EQ(snapshot.size(), 8u);
    EXPECT_EQ(snapshot[0], 0x0000FFu);
    EXPECT_EQ(snapshot[1], 0x00FF00u);
}

TEST(HeadlessScreen, UnwritablePicturesAreReported) {
    fs::path dir = freshDir("unwritable");
    BackendOptions options;
    options.headless = true;
    // The snapshot's folder does not exist, yet configuration succeeds; the failure comes only
    // when a picture is written.
    options.snapshotPath = (dir / "no-such-dir" / "snapshot.png").string();
    std::string error;
    ASSERT_TRUE(displayConfigure(options, error)) << error;
    ASSERT_TRUE(displayOpen(2, 2));
    displaySleep(1);
    EXPECT_FALSE(displayTakeSnapshot());
    EXPECT_FALSE(displaySavePng((dir / "no-such-dir" / "x.png").string()));
    EXPECT_TRUE(displaySavePng((dir / "x.png").string()));

    // Configuring again leaves no screen open, so a snapshot fails with a "no screen" error.
    ASSERT_TRUE(displayConfigure(options, error)) << error;
    EXPECT_FALSE(displayTakeSnapshot()) << "no screen yet";
    EXPECT_NE(displayLastError().find("no screen"), std::string::npos) << displayLastError();
}

TEST(HeadlessScreen, AMissingFramesFolderIsMadeAndOneThatCannotBeIsRefused) {
    fs::path dir = freshDir("frames-folder");
    BackendOptions options;
    options.headless = true;
    options.framesDir = (dir / "new" / "deeper").string();
    std::string error;
    // Missing frame folders, parents included, are made when the display is configured.
    ASSERT_TRUE(displayConfigure(options, error)) << error;
    ASSERT_TRUE(displayOpen(2, 2));
    displaySleep(5);
    EXPECT_TRUE(fs::exists(dir / "new" / "deeper" / "frame-000001-000000000ms.png"));
    EXPECT_EQ(displayLastError(), "");

    // Below a plain file no folder can be made: the configuration fails before anything runs.
    std::ofstream(dir / "plain") << "x";
    // Both a folder below a plain file and a path that is itself a plain file make configuration
    // fail with the folder's name in the message.
    options.framesDir = (dir / "plain" / "frames").string();
    EXPECT_FALSE(displayConfigure(options, error));
    EXPECT_NE(error.find("cannot create the frames folder " + options.framesDir), std::string::npos) << error;
    options.framesDir = (dir / "plain").string();
    EXPECT_FALSE(displayConfigure(options, error));
    EXPECT_NE(error.find("cannot create the frames folder"), std::string::npos) << error;
}

}  // namespace

namespace {

// Without a display the window backend must not be chosen, not even SDL's invisible drivers.
TEST(DisplayChoice, NoDisplayMeansHeadless) {
    // The empty driver name is the case where SDL_VIDEODRIVER is unset.
    for (const char* driver : {"", "offscreen", "dummy"}) {
        // With neither DISPLAY nor WAYLAND_DISPLAY set, default options must pick the headless
        // backend whatever SDL driver is named.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (*driver) setenv("SDL_VIDEODRIVER", driver, 1);
        else unsetenv("SDL_VIDEODRIVER");
        std::string error;
        ASSERT_TRUE(displayConfigure(BackendOptions{}, error)) << driver << ": " << error;
        EXPECT_STREQ(displayBackendName(), "headless") << driver;
        ASSERT_TRUE(displayOpen(8, 8)) << driver;
        // Only the headless backend's virtual clock reads exactly 1.0 after a sleep of 1000 ms.
        displaySleep(1000);
        EXPECT_DOUBLE_EQ(displayTimer(), 1.0) << driver << ": the virtual clock";
        // After shutdown no backend is chosen, so the name is empty.
        displayShutdown();
        EXPECT_STREQ(displayBackendName(), "");
    }
    // Leaves SDL_VIDEODRIVER unset so that later tests do not inherit the last driver.
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
