// gif_test.cpp - the GIF recorder: the writer fed with pictures directly (colours, rectangles,
// delays, enlargement), and whole lessons recorded and decoded back against their PNG frames.
#include <signal.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/display.h"
#include "record/internal.h"
#include "record/record.h"
#include "tests/host/host_fixture.h"
#include "tests/record/decode.h"

namespace {

using namespace recordtest;
using hosttest::ScratchDir;

// ---- The writer ------------------------------------------------------------------------------

struct Shot {
    std::vector<uint16_t> pixels;
    int64_t slot;
};

// Writes pictures of w x h through the GIF writer and decodes the file.
DecodedGif writeGif(const fs::path& path, int w, int h, int scale, const std::vector<Shot>& shots,
                    int64_t endSlot) {
    OutputFile out;
    std::string error;
    EXPECT_TRUE(outputOpen(out, path.string(), error)) << error;
    GifWriter* gif = gifBegin(out, w, h, scale, error);
    EXPECT_NE(gif, nullptr) << error;
    for (const Shot& s : shots) EXPECT_TRUE(gifPut(gif, s.pixels.data(), s.slot)) << gifError(gif);
    EXPECT_TRUE(gifFinish(gif, endSlot)) << gifError(gif);
    gifFree(gif);
    EXPECT_TRUE(outputCommit(out, error)) << error;
    return decodeGif(path.string());
}

Picture widen(const std::vector<uint16_t>& pixels, int w, int h, int scale = 1) {
    Picture p{w * scale, h * scale, std::vector<uint32_t>(size_t(w) * h * scale * scale)};
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            p.pixels[size_t(y) * w * scale + x] = expand565(pixels[size_t(y / scale) * w + x / scale]);
    return p;
}

TEST(GifWriter, StoresOnlyTheChangedRectangleAndMergesPicturesThatChangeNothing) {
    ScratchDir dir;
    std::vector<uint16_t> white(8 * 6, 0xFFFF), marked = white, back = white;
    marked[2 * 8 + 3] = 0xF800;  // (3, 2) red and (5, 4) blue: the rectangle 3..5 x 2..4
    marked[4 * 8 + 5] = 0x001F;
    DecodedGif gif = writeGif(dir / "a.gif", 8, 6, 1,
                              {{white, 0}, {white, 3}, {marked, 7}, {marked, 9}, {back, 20}}, 400);
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_TRUE(gif.loopsForever);
    EXPECT_EQ(gif.frames[0].width * gif.frames[0].height, 48);
    EXPECT_EQ(std::vector<int>({gif.frames[1].left, gif.frames[1].top, gif.frames[1].width,
                                gif.frames[1].height}),
              std::vector<int>({3, 2, 3, 3}));
    EXPECT_EQ(gif.frames[0].picture, widen(white, 8, 6));
    EXPECT_EQ(gif.frames[1].picture, widen(marked, 8, 6));
    EXPECT_EQ(gif.frames[2].picture, widen(back, 8, 6));
    // Slots are 20 ms: 7 * 2 cs, 13 * 2 cs, then the rest of the run.
    EXPECT_EQ(gif.frames[0].delayCs, 14);
    EXPECT_EQ(gif.frames[1].delayCs, 26);
    EXPECT_EQ(gif.frames[2].delayCs, 760);
}

TEST(GifWriter, TheLastPictureStaysThreeSecondsAndLongPausesSurviveTheDelayLimit) {
    struct Case {
        int64_t changeSlot, endSlot;
        std::vector<int> delays;
    };
    // 65535 cs is the longest delay one frame can carry; 800 s = 80000 cs.
    const Case cases[] = {
        {5, 6, {10, 300}},
        {5, 400, {10, 790}},
        {40000, 40001, {65535, 14465, 300}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::vector<uint16_t> a(4 * 3, 0x0000), b(4 * 3, 0x07E0);
        DecodedGif gif = writeGif(dir / "b.gif", 4, 3, 1, {{a, 0}, {b, c.changeSlot}}, c.endSlot);
        ASSERT_TRUE(gif.ok) << gif.error;
        std::vector<int> delays;
        for (const GifFrame& f : gif.frames) delays.push_back(f.delayCs);
        EXPECT_EQ(delays, c.delays) << "change at slot " << c.changeSlot;
        EXPECT_EQ(gif.frames.back().picture, widen(b, 4, 3));
        EXPECT_EQ(gif.at(c.changeSlot * 20.0 - 1), widen(a, 4, 3));
    }
}

TEST(GifWriter, ColoursAreExactUpTo256AndTheFixedPaletteBeyond) {
    for (int colours : {2, 255, 256, 300}) {
        ScratchDir dir;
        // `colours` distinct 5-6-5 values spread over the cube, one per pixel, on 20 x 16.
        std::vector<uint16_t> first(20 * 16, 7);  // the first colour of the spread
        for (int i = 0; i < colours; ++i) first[size_t(i)] = uint16_t(i * 211 + 7);
        std::vector<uint16_t> second = first;
        second[0] = first[1];
        second[319] = first[1];
        DecodedGif gif = writeGif(dir / "c.gif", 20, 16, 1, {{first, 0}, {second, 10}}, 200);
        ASSERT_TRUE(gif.ok) << gif.error;
        ASSERT_EQ(gif.frames.size(), 2u);
        if (colours <= 256) {
            EXPECT_EQ(gif.frames[0].picture, widen(first, 20, 16)) << colours << " colours";
            EXPECT_EQ(gif.frames[1].picture, widen(second, 20, 16)) << colours << " colours";
            continue;
        }
        // Beyond 256: each channel at its nearest level of 6 (red, blue) or 7 (green).
        const int levels6[] = {0, 51, 102, 153, 204, 255}, levels7[] = {0, 42, 85, 128, 170, 213, 255};
        auto nearest = [](const int* levels, int n, int v) {
            int best = levels[0];
            for (int i = 1; i < n; ++i)
                if (std::abs(levels[i] - v) < std::abs(best - v)) best = levels[i];
            return best;
        };
        int mismatches = 0;
        for (size_t i = 0; i < second.size(); ++i) {
            uint32_t c = expand565(second[i]);
            uint32_t want = uint32_t(nearest(levels6, 6, int(c >> 16))) << 16 |
                            uint32_t(nearest(levels7, 7, int(c >> 8 & 255))) << 8 |
                            uint32_t(nearest(levels6, 6, int(c & 255)));
            mismatches += gif.frames[1].picture.pixels[i] != want;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(GifWriter, EnlargementRepeatsEveryPixelAsASquare) {
    ScratchDir dir;
    std::vector<uint16_t> a = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410};
    std::vector<uint16_t> b = a;
    b[4] = 0xFFE0;
    DecodedGif gif = writeGif(dir / "d.gif", 3, 2, 3, {{a, 0}, {b, 1}}, 10);
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.width, 9);
    EXPECT_EQ(gif.height, 6);
    EXPECT_EQ(gif.frames[0].picture, widen(a, 3, 2, 3));
    EXPECT_EQ(gif.frames[1].picture, widen(b, 3, 2, 3));
    EXPECT_EQ(std::vector<int>({gif.frames[1].left, gif.frames[1].top, gif.frames[1].width}),
              std::vector<int>({3, 3, 3}));
}

// Noise of many colours fills the coder's table again and again; long stretches of one colour
// and of unchanged pixels go through its run path; odd sizes end the data at every code width;
// the largest case goes to the file in pieces before the colour table is known.
TEST(GifWriter, NoiseLongRunsAndOddSizesDecodeExactly) {
    struct Case {
        int w, h, scale, colours;
    };
    const Case cases[] = {{1, 1, 1, 2},   {17, 3, 1, 5},   {300, 200, 1, 200}, {97, 61, 2, 256},
                          {640, 48, 1, 3}, {1000, 40, 1, 2}, {800, 600, 1, 256}, {45, 7, 3, 2}};
    for (const Case& c : cases) {
        ScratchDir dir;
        uint32_t seed = 12345;
        auto random = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
        std::vector<uint16_t> palette;
        for (int i = 0; i < c.colours; ++i) palette.push_back(uint16_t(i * 257 + 3));
        size_t n = size_t(c.w) * c.h;
        // Noise over the top half, one colour below; then stretches of every length repainted.
        std::vector<uint16_t> a(n, palette[0]);
        for (size_t i = 0; i < n / 2; ++i) a[i] = palette[random() % palette.size()];
        std::vector<uint16_t> b = a;
        for (size_t i = 0, len = 1; i < n; i += len * 2, ++len)
            for (size_t k = i; k < std::min(n, i + len); ++k) b[k] = palette[(k / 7) % palette.size()];
        std::vector<uint16_t> d = b;
        for (size_t i = 0; i < n; i += 3) d[i] = palette[random() % palette.size()];
        DecodedGif gif = writeGif(dir / "n.gif", c.w, c.h, c.scale, {{a, 0}, {b, 1}, {d, 2}}, 3);
        ASSERT_TRUE(gif.ok) << gif.error;
        EXPECT_EQ(gif.at(10), widen(a, c.w, c.h, c.scale)) << c.w << " x " << c.h;
        EXPECT_EQ(gif.frames.back().picture, widen(d, c.w, c.h, c.scale)) << c.w << " x " << c.h;
        EXPECT_EQ(gif.at(30), widen(b, c.w, c.h, c.scale)) << c.w << " x " << c.h;
    }
}

// The frame's rectangle is exactly the box of the changed pixels, whichever rows widen it: the
// first and last rows, a middle row reaching further left or right (also across the 16-pixel
// steps of the row scan), unchanged rows between, changes only inside the box found so far.
TEST(GifWriter, TheFramesRectangleIsTheBoxOfTheChangedPixels) {
    struct Case {
        std::vector<std::pair<int, int>> changed;  // (x, y)
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {{{10, 0}, {12, 8}}, 10, 0, 12, 8},
        {{{20, 2}, {3, 5}, {37, 6}, {21, 7}}, 3, 2, 37, 7},
        {{{39, 4}}, 39, 4, 39, 4},
        {{{0, 3}, {39, 3}}, 0, 3, 39, 3},
        {{{5, 1}, {30, 1}, {18, 4}, {6, 7}}, 5, 1, 30, 7},
        {{{17, 1}, {16, 2}, {33, 5}, {32, 6}, {0, 7}, {1, 8}}, 0, 1, 33, 8},
    };
    const int w = 40, h = 9;
    for (const Case& c : cases) {
        ScratchDir dir;
        std::vector<uint16_t> base(size_t(w) * h);
        for (size_t i = 0; i < base.size(); ++i) base[i] = uint16_t(i % 3 == 0 ? 0x07E0 : 0x0000);
        std::vector<uint16_t> changed = base;
        for (auto [x, y] : c.changed) changed[size_t(y) * w + x] = 0xF81F;
        DecodedGif gif = writeGif(dir / "b.gif", w, h, 1, {{base, 0}, {changed, 5}, {base, 10}}, 20);
        ASSERT_TRUE(gif.ok) << gif.error;
        ASSERT_EQ(gif.frames.size(), 3u);
        for (int k : {1, 2}) {
            const auto& f = gif.frames[size_t(k)];
            EXPECT_EQ(std::vector<int>({f.left, f.top, f.left + f.width - 1, f.top + f.height - 1}),
                      std::vector<int>({c.left, c.top, c.right, c.bottom}))
                << "case box " << c.left << "," << c.top << " frame " << k;
        }
        EXPECT_EQ(gif.frames[1].picture, widen(changed, w, h));
        EXPECT_EQ(gif.frames[2].picture, widen(base, w, h));
    }
}

// Two pictures within one 20 ms step: the later one is what the step shows, and a picture that
// goes back to what was shown before the step still keeps the times of the rest.
TEST(GifWriter, APictureOfTheSameStepReplacesTheOneBefore) {
    ScratchDir dir;
    std::vector<uint16_t> a(6 * 4, 0x0000), b = a, c = a;
    b[7] = 0xF800;
    c[20] = 0x001F;
    DecodedGif gif = writeGif(dir / "r.gif", 6, 4, 1, {{a, 0}, {b, 5}, {c, 5}, {b, 9}}, 200);
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.at(50), widen(a, 6, 4));
    EXPECT_EQ(gif.at(150), widen(c, 6, 4));
    EXPECT_EQ(gif.at(250), widen(b, 6, 4));
    EXPECT_EQ(gif.totalCs(), 400);

    DecodedGif back = writeGif(dir / "s.gif", 6, 4, 1, {{a, 0}, {b, 5}, {a, 5}, {c, 9}}, 200);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.at(150), widen(a, 6, 4));
    EXPECT_EQ(back.at(170), widen(a, 6, 4));
    EXPECT_EQ(back.at(190), widen(c, 6, 4));
    EXPECT_EQ(back.totalCs(), 400);
}

// ---- Whole lessons -----------------------------------------------------------------------------

struct LessonRun {
    int status = -1;
    std::string err;
};

LessonRun runHost(const std::vector<std::string>& args) {
    hosttest::FakeConsole console("\n\n");
    LessonRun run;
    run.status = hostMain(args, console.console);
    run.err = console.err.str();
    return run;
}

std::string lesson(const std::string& name) {
    return std::string(PLX_SOURCE_DIR) + "/examples/" + name;
}

// Every frame of the run shown longer than one 20 ms step appears in the GIF, pixel for pixel,
// at its time, and the GIF ends with the run's last picture. The run ends with the last frame
// (the display shows the screen once more as the run leaves it); the GIF lasts as long as the
// run, or 3 s beyond the last change when that came later.
void expectGifMatchesFrames(const DecodedGif& gif, const std::vector<PngFrame>& frames, int rows,
                            int scale) {
    ASSERT_GE(frames.size(), 3u);
    std::vector<Picture> pngs;
    for (const PngFrame& f : frames) pngs.push_back(topRows(readPng(f.path.string()), rows));
    int64_t start = frames.front().ms, end = frames.back().ms, lastChange = start;
    for (size_t i = 1; i < frames.size(); ++i)
        if (pngs[i] != pngs[i - 1]) lastChange = frames[i].ms;
    EXPECT_NEAR(gif.totalCs() * 10.0, double(std::max(end, lastChange + 3000) - start), 10.0);
    auto shownAt = [&](double ms) {
        const Picture& shown = gif.at(ms);
        Picture small{pngs[0].width, pngs[0].height, {}};
        for (int y = 0; y < small.height; ++y)
            for (int x = 0; x < small.width; ++x)
                small.pixels.push_back(shown.pixels[size_t(y * scale) * shown.width + x * scale]);
        return small;
    };
    int compared = 0;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        int64_t from = frames[i].ms - start, to = frames[i + 1].ms - start;
        if (to - from <= 20) continue;
        EXPECT_EQ(shownAt((from + to) / 2.0), pngs[i]) << frames[i].path.filename();
        ++compared;
    }
    EXPECT_GE(compared, int(frames.size()) / 2);
    EXPECT_EQ(shownAt(gif.totalCs() * 10.0 - 1), pngs.back());
}

TEST(GifRecording, ALessonRecordedHeadlessShowsEveryFrameAtItsTime) {
    ScratchDir dir;
    fs::create_directories(dir / "frames");
    std::string gifPath = (dir / "lesson.gif").string();
    LessonRun run = runHost({"--headless", "--max-time", "25", "--frames", (dir / "frames").string(),
                             "--record", gifPath, lesson("perpendicular-bisector.plx")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    DecodedGif gif = decodeGif(gifPath);
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_TRUE(gif.loopsForever);
    EXPECT_EQ(gif.width, 640);
    EXPECT_EQ(gif.height, 460);  // the control bar left out
    expectGifMatchesFrames(gif, listFrames(dir / "frames"), 460, 1);
    // Only the beside-the-target files the run asked for.
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path().filename() == "lesson.gif" || e.path().filename() == "frames")
            << e.path();
}

// The time limit ends the run in the middle of the compass's second arc: the file is complete
// and valid, and ends with the picture on screen at that moment.
TEST(GifRecording, ARunCutShortByTheTimeLimitGivesACompleteFile) {
    ScratchDir dir;
    fs::create_directories(dir / "frames");
    std::string gifPath = (dir / "cut.gif").string();
    LessonRun run = runHost({"--headless", "--max-time", "9.5", "--frames", (dir / "frames").string(),
                             "--record", gifPath, lesson("perpendicular-bisector.plx")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    DecodedGif gif = decodeGif(gifPath);
    ASSERT_TRUE(gif.ok) << gif.error;
    std::vector<PngFrame> frames = listFrames(dir / "frames");
    ASSERT_GE(frames.size(), 3u);
    EXPECT_GT(frames.back().ms, 9000);  // the arc was being drawn
    expectGifMatchesFrames(gif, frames, 460, 1);
}

TEST(GifRecording, DraggingWithTheBarAndEnlarged) {
    ScratchDir dir;
    fs::create_directories(dir / "frames");
    hosttest::writeFile(dir / "drag.txt",
                        "3000 down 100 330\n3100 move 130 300\n3200 move 160 280\n3300 up\n"
                        "3500 key Esc\n");
    std::string gifPath = (dir / "drag.gif").string();
    LessonRun run = runHost({"--headless", "--max-time", "6", "--input", (dir / "drag.txt").string(),
                             "--frames", (dir / "frames").string(), "--record", gifPath,
                             "--record-bar", "--record-scale", "2", lesson("drag-triangle.plx")});
    ASSERT_EQ(run.status, 0) << run.err;
    DecodedGif gif = decodeGif(gifPath);
    ASSERT_TRUE(gif.ok) << gif.error;
    std::vector<PngFrame> frames = listFrames(dir / "frames");
    Picture first = readPng(frames.front().path.string());
    EXPECT_EQ(gif.width, first.width * 2);
    EXPECT_EQ(gif.height, first.height * 2);  // the bar kept
    expectGifMatchesFrames(gif, frames, first.height, 2);
}

// The recorder looks for changes only where the screen says it changed: a page put with one
// pixel changed in a corner, the page moved, drawing straight on the screen, a page equal to
// the screen; every picture is recorded pixel for pixel, each frame's rectangle is the change.
TEST(GifRecording, ChangesAnywhereOnTheScreenAreRecorded) {
    ScratchDir dir;
    ASSERT_TRUE(displayResetHeadless());
    ASSERT_TRUE(displayOpen(40, 30));
    struct Shown {
        std::vector<uint16_t> pixels;
        double seconds;
    };
    static std::vector<Shown> shown;
    shown.clear();
    displaySetFrameHook(
        [](const uint8_t* image, double seconds, void*) {
            const auto* p = reinterpret_cast<const uint16_t*>(image + 4);
            shown.push_back({std::vector<uint16_t>(p, p + 40 * 30), seconds});
        },
        nullptr);
    RecordOptions options;
    options.path = (dir / "screen.gif").string();
    std::string error;
    ASSERT_TRUE(recordStart(options, error)) << error;

    std::vector<uint8_t> page(4 + 40 * 30 * 2);
    const uint16_t header[2] = {40 << 3 | 2, 30};
    std::memcpy(page.data(), header, 4);
    auto set = [&](uint8_t* image, int x, int y, uint16_t v) { std::memcpy(image + 4 + (size_t(y) * 40 + x) * 2, &v, 2); };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) set(page.data(), x, y, uint16_t((x + 2 * y) % 50 * 0x0421));
    std::vector<std::vector<int>> rects;  // the rectangle each change should store
    auto put = [&](int x, int y, std::vector<int> rect) {
        EXPECT_TRUE(displayPutImage(page.data(), x, y));
        displaySleep(40);
        rects.push_back(std::move(rect));
    };
    put(0, 0, {0, 0, 40, 30});
    set(page.data(), 39, 29, 0xFFFF);
    put(0, 0, {39, 29, 1, 1});
    set(page.data(), 0, 0, 0xF800);
    set(page.data(), 39, 0, 0x001F);
    put(0, 0, {0, 0, 40, 1});
    put(0, 0, {});  // nothing changed: the picture before lasts longer
    set(displayScreen(), 5, 20, 0x07E0);  // straight on the screen
    displayMarkDirty();
    displaySleep(40);
    rects.push_back({5, 20, 1, 1});
    put(0, 0, {5, 20, 1, 1});  // the page covers it again
    put(-1, 2, {0, 2, 39, 28});  // moved: the rows it left and its last column keep their pixels
    ASSERT_TRUE(displayTakeSnapshot()) << displayLastError();
    displaySetFrameHook(nullptr, nullptr);

    DecodedGif gif = decodeGif(options.path);
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(shown.size(), rects.size());
    std::vector<std::vector<int>> stored;
    for (const GifFrame& f : gif.frames) stored.push_back({f.left, f.top, f.width, f.height});
    std::vector<std::vector<int>> wanted;
    for (const auto& r : rects)
        if (!r.empty()) wanted.push_back(r);
    EXPECT_EQ(stored, wanted);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(gif.at((shown[i].seconds - shown[0].seconds) * 1000 + 20), widen(shown[i].pixels, 40, 30))
            << "picture " << i;
}

// ---- Bad input and faults ----------------------------------------------------------------------

TEST(GifRecording, UnusableTargetsAreRefusedBeforeTheRun) {
    ScratchDir dir;
    fs::create_directories(dir / "folder.gif");
    hosttest::writeFile(dir / "locked.gif", "old");
    fs::permissions(dir / "locked.gif", fs::perms::owner_read);
    struct Case {
        std::string target, message;
    };
    const Case cases[] = {
        {(dir / "lesson.avi").string(), "--record needs a file ending in .gif, .mp4 or .webm"},
        {(dir / "lesson").string(), "--record needs a file ending in .gif, .mp4 or .webm"},
        {(dir / "no-such-folder" / "a.gif").string(), "No such file or directory"},
        {(dir / "folder.gif").string(), "it is a folder"},
    };
    for (const Case& c : cases) {
        fs::create_directories(dir / "frames");
        LessonRun run = runHost({"--headless", "--frames", (dir / "frames").string(), "--record",
                                 c.target, lesson("perpendicular-bisector.plx")});
        EXPECT_EQ(run.status, 2) << c.target;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_empty(dir / "frames")) << "the run started for " << c.target;
    }
    if (geteuid() != 0) {  // root may write anything
        LessonRun run = runHost({"--headless", "--record", (dir / "locked.gif").string(),
                                 lesson("perpendicular-bisector.plx")});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(hosttest::readFile(dir / "locked.gif").value_or(""), "old");
    }
}

// The folder holds nothing but the files named (the runner's own .stdout and .stderr).
void expectOnly(const fs::path& dir, std::vector<std::string> names) {
    names.push_back(".stdout");
    names.push_back(".stderr");
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_NE(std::find(names.begin(), names.end(), e.path().filename().string()), names.end())
            << "left behind: " << e.path();
}

TEST(GifRecording, AFullDiskOrACompileErrorLeavesNoFile) {
    ScratchDir dir;
    hosttest::writeFile(dir / "old.gif", "an older recording");
    // Files limited to 20 kB: the write fails as on a full disk (the signal that would end the
    // program is ignored, so the write itself reports the error).
    std::string script = lesson("perpendicular-bisector.plx");
    std::string program = std::string(PLX_BINARY_DIR) + "/plexida";
    std::string command = "ulimit -f 20; trap '' XFSZ; exec '" + program +
                          "' --headless --max-time 30 --record old.gif '" + script + "'";
    int status = std::system(("cd '" + dir.path().string() + "' && bash -c \"" + command +
                              "\" 2>'" + (dir / ".stderr").string() + "'").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string err = hosttest::readFile(dir / ".stderr").value_or("");
    EXPECT_NE(err.find("no recording written: cannot write"), std::string::npos) << err;
    EXPECT_EQ(hosttest::readFile(dir / "old.gif").value_or(""), "an older recording");
    expectOnly(dir.path(), {"old.gif"});

    hosttest::writeFile(dir / "broken.plx", "POINT A, 1\n");
    LessonRun run = runHost({"--headless", "--record", (dir / "broken.gif").string(),
                             (dir / "broken.plx").string()});
    EXPECT_EQ(run.status, 0);
    expectOnly(dir.path(), {"old.gif", "broken.plx", "plxerror.txt"});
}

TEST(GifRecording, AKilledRunLeavesNoFile) {
    for (int signal : {SIGINT, SIGTERM, SIGKILL}) {
        ScratchDir dir;
        std::string program = std::string(PLX_BINARY_DIR) + "/plexida";
        pid_t pid = fork();
        if (pid == 0) {
            // A long run: ten virtual minutes of waiting at the end of the lesson.
            execl(program.c_str(), program.c_str(), "--headless", "--max-time", "100000",
                  "--record", (dir / "long.gif").c_str(), lesson("perpendicular-bisector.plx").c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "signal " << signal;
        expectOnly(dir.path(), {});
    }
}

}  // namespace
