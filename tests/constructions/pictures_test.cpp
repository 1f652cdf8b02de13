// Pictures of the constructions with the instruments (mode 2): for every construction the
// middle frame of each stroke or move is written as PNG under
// <build>/test-output/constructions/<scene>/, and the final figures are tiled into one sheet,
// <build>/test-output/constructions/sheet.png. With PLX_UPDATE_DOCS=1 in the environment the
// sheet is also written to docs/constructions-sheet.png in the source tree.
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "animation/animate.h"
#include "constructions/constructions.h"
#include "drawing/draw.h"
#include "drawing/fonts.h"
#include "drawing/text.h"
#include "platform/backend.h"
#include "tests/animation/fixture.h"

namespace {

using namespace plxtest;
namespace fs = std::filesystem;

// The page is 640 x 360 and is handed to each construction through the Stage at (0, 60), so the
// frames captured from the display show it 60 pixels down.
constexpr int kPageW = 640, kPageH = 360, kPageX = 0, kPageY = 60;
// Each sheet tile is half the page in each direction (320 x 180), and four tiles make one row of
// the sheet (1280 pixels wide).
constexpr int kTileW = kPageW / 2, kTileH = kPageH / 2, kColumns = 4;

// Treats the image as a 4-byte header followed by 16-bit 5-6-5 pixels, so it suits only 2-byte
// images; the error text is dropped and only success is returned.
bool writeImage(const fs::path& path, const uint8_t* image) {
    std::string error;
    return writePng565(path.string(), reinterpret_cast<const uint16_t*>(image + 4),
                       imageWidth(image), imageHeight(image), error);
}

// Writes the middle frame of every stroke or move of one construction.
class StrokeFrames {
public:
    // Removes any pictures left from an earlier run so numbering restarts at 00. It then routes
    // every displayed frame to onFrame and every animation start to onStart until the destructor
    // unhooks them.
    explicit StrokeFrames(fs::path dir) : dir_(std::move(dir)) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        displaySetFrameHook(&StrokeFrames::onFrame, this);
        setAnimationTraceHook(&StrokeFrames::onStart, this);
    }
    // The last stroke has no following start to close it, so it is flushed here. The object
    // therefore has to be destroyed before the page's results are used.
    ~StrokeFrames() {
        flush();
        displaySetFrameHook(nullptr, nullptr);
        setAnimationTraceHook(nullptr, nullptr);
    }
    // Copying is deleted because both hooks hold this object's address.
    StrokeFrames(const StrokeFrames&) = delete;
    StrokeFrames& operator=(const StrokeFrames&) = delete;
    // Counts the PNGs written and gives the two-digit prefix of the next one; a failed write keeps
    // the number.
    int written = 0;

private:
    // Copies the whole frame, header and pixels: a 640 x 480 frame is 4 + 640 * 480 * 2 = 614404
    // bytes.
    static void onFrame(const uint8_t* image, double, void* user) {
        auto* self = static_cast<StrokeFrames*>(user);
        size_t bytes = 4 + size_t(imageWidth(image)) * imageHeight(image) * 2;
        self->run_.emplace_back(image, image + bytes);
    }
    // The frames gathered so far belong to the previous label, so they are written before the
    // label changes.
    static void onStart(const char* what, void* user) {
        auto* self = static_cast<StrokeFrames*>(user);
        self->flush();
        self->what_ = what;
    }
    // Writes the middle frame of the run: with 5 frames index 2, with 4 frames also index 2. An
    // empty run writes nothing and uses no number.
    void flush() {
        if (run_.empty()) return;
        char name[64];
        std::snprintf(name, sizeof name, "%02d-%s.png", written, what_.c_str());
        if (writeImage(dir_ / name, run_[run_.size() / 2].data())) ++written;
        run_.clear();
    }

    fs::path dir_;
    // Labels frames shown before the first animation start.
    std::string what_ = "start";
    // Frames since the last animation start, each a full copy.
    std::vector<std::vector<uint8_t>> run_;
};

struct Scene {
    const char* name;
    std::function<void(uint8_t*)> inputs;  // draws the given objects on the page
    std::function<void(const Stage&)> construct;
};

// Draws the mark and writes its name 6 pixels right of and 20 pixels above the point.
void point(uint8_t* page, double x, double y, const char* name) {
    drawPointMark(page, pt(x, y, 0x010101, 8, 0));
    printText(page, name, builtinFont(false, 16), int(x) + 6, int(y) - 20, 0x010101, kMaskColour);
}

// Both lines pass through (40, 300); y grows downward, so a negative dy rises to the right: kL
// gently, kL2 at about 48 degrees.
const Line kL = ln(40, 300, 1, -0.12, 0x010101);
const Line kL2 = ln(40, 300, 1, -1.1, 0x010101);
// Centre (250, 180), radius 90, start and end angles both 0, which makes a whole circle.
const Circle kK{250, 180, 90, 0, 0, 0x010101, 1};

// Angles are in 256ths of a degree (12800 is 50 degrees, 30720 is 120), and lengths and radii are
// 16.16 fixed point (250 * 65536 is 250 pixels).
std::vector<Scene> scenes() {
    return {
        {"line AB", [](uint8_t* p) { point(p, 150, 250, "A"); point(p, 480, 120, "B"); },
         [](const Stage& s) { makeLine(s, pt(150, 250), pt(480, 120), Pen{}); }},
        {"perpendicular", [](uint8_t* p) { drawLineWhole(p, kL); point(p, 330, 90, "P"); },
         [](const Stage& s) { makeLinePolar(s, pt(330, 90), kL, kAngle90, Pen{}); }},
        {"parallel", [](uint8_t* p) { drawLineWhole(p, kL); point(p, 330, 90, "P"); },
         [](const Stage& s) { makeLinePolar(s, pt(330, 90), kL, 0, Pen{}); }},
        {"angle 50 degrees", [](uint8_t* p) { drawLineWhole(p, kL); point(p, 240, 276, "P"); },
         [](const Stage& s) { makeLinePolar(s, pt(240, 276), kL, 12800, Pen{}); }},
        {"start segment", [](uint8_t* p) { point(p, 120, 260, "P"); },
         [](const Stage& s) {
             // Receives the segment's end point, which this picture does not use.
             Point q{};
             // 7680 units is 30 degrees, and the segment is 250 pixels long.
             makeStartLine(s, pt(120, 260), q, 7680, 250 * 65536, Pen{});
         }},
        {"circle through P", [](uint8_t* p) { point(p, 320, 180, "Z"); point(p, 420, 120, "P"); },
         [](const Stage& s) { makeCircleP(s, pt(320, 180), pt(420, 120), -1, 0, Pen{}); }},
        {"circle touching l", [](uint8_t* p) { drawLineWhole(p, kL); point(p, 320, 170, "Z"); },
         [](const Stage& s) { makeCircleTangent(s, pt(320, 170), kL, -1, 0, Pen{}); }},
        {"arc through P", [](uint8_t* p) { point(p, 320, 260, "Z"); point(p, 320, 90, "P"); },
         [](const Stage& s) { makeArc(s, pt(320, 260), pt(320, 90), 30720, Pen{}); }},
        {"arc between lines", [](uint8_t* p) { drawLineWhole(p, kL); drawLineWhole(p, kL2); },
         [](const Stage& s) { makeArcLines(s, kL, kL2, 120 * 65536, Pen{}); }},
        {"perpendicular bisector", [](uint8_t* p) { point(p, 180, 220, "A"); point(p, 460, 160, "B"); },
         [](const Stage& s) { makeMidLine(s, pt(180, 220), pt(460, 160), Pen{}); }},
        {"angle bisector", [](uint8_t* p) { drawLineWhole(p, kL); drawLineWhole(p, kL2); },
         [](const Stage& s) { makeBisector(s, kL, kL2, Pen{}); }},
        {"reflex bisector", [](uint8_t* p) { drawLineWhole(p, kL); drawLineWhole(p, kL2); },
         [](const Stage& s) { makeBisector(s, kL2, kL, Pen{}); }},
        {"bisector of opposite lines",
         [](uint8_t* p) { drawLineWhole(p, ln(320, 200, 1, 0, 0x010101)); point(p, 320, 200, "V"); },
         [](const Stage& s) {
             // The lines point in opposite directions along the same row, which is the case where
             // the bisector is the perpendicular at the first line's anchor.
             makeBisector(s, ln(320, 200, 1, 0), ln(100, 200, -1, 0), Pen{});
         }},
        {"tangents from P", [](uint8_t* p) { drawCircleStroke(p, kK); point(p, 250, 180, "Z"); point(p, 530, 220, "P"); },
         [](const Stage& s) {
             Line t{};
             // t receives one tangent and the returned line holds the other.
             makeTangent(s, pt(530, 220), kK, t, Pen{});
         }},
        {"tangent at P", [](uint8_t* p) { drawCircleStroke(p, kK); point(p, 250, 180, "Z"); point(p, 313.6, 116.4, "P"); },
         [](const Stage& s) {
             Line t{};
             // P is 63.6 * sqrt(2), about 89.94, from the centre, so it lies on the circle of
             // radius 90 to within a tenth of a pixel.
             makeTangent(s, pt(313.6, 116.4), kK, t, Pen{});
         }},
    };
}

// Halves the page for the sheet, keeping from every 2 x 2 block its first pixel that is not
// paper, so that one-pixel strokes survive.
void shrinkInto(uint8_t* sheet, const uint8_t* page, int left, int top) {
    // Converts white to its 5-6-5 value, since the page pixels are compared as 16-bit values.
    const uint32_t paper = to565(0xFFFFFF);
    for (int y = 0; y < kTileH; ++y)
        for (int x = 0; x < kTileW; ++x) {
            uint32_t v = paper;
            // k visits (0,0), (1,0), (0,1), (1,1) of the block and stops at the first pixel that
            // is not paper; an all-paper block stays paper.
            for (int k = 0; k < 4 && v == paper; ++k) v = readPixel(page, 2 * x + k % 2, 2 * y + k / 2);
            uint16_t p = uint16_t(v);
            std::memcpy(imageRow(sheet, top + y) + 2 * (left + x), &p, 2);
        }
}

// Only the exact value "1" counts; "true" or "yes" leave the docs untouched.
bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && std::string(value) == "1";
}

class Pictures : public Headless {
protected:
    void SetUp() override {
        PLX_INIT();
        start("");
    }
};

TEST_F(Pictures, ConstructionsWithTheInstrumentsAndTheSheet) {
    fs::path out = fs::path(PLX_BINARY_DIR) / "test-output" / "constructions";
    fs::create_directories(out);
    std::vector<Scene> all = scenes();
    // Rounds the row count up: 15 scenes give (15 + 3) / 4 = 4 rows, so the sheet is 1280 x 4 *
    // (180 + 18) = 792.
    int rows = int(all.size() + kColumns - 1) / kColumns;
    const int labelH = 18;
    uint8_t* sheet = createImage(kColumns * kTileW, rows * (kTileH + labelH), 2);
    ASSERT_NE(sheet, nullptr);
    // Fills the whole sheet with white so that tiles and labels sit on paper.
    drawLine(sheet, 0, 0, imageWidth(sheet) - 1, imageHeight(sheet) - 1, 0xFFFFFF, LineKind::FilledBox);
    for (size_t i = 0; i < all.size(); ++i) {
        const Scene& scene = all[i];
        SCOPED_TRACE(scene.name);
        start("");
        Image page(kPageW, kPageH);
        scene.inputs(page.get());
        int32_t event = 0;
        {
            // The inner scope ends before the checks, so the last stroke is written and the hooks
            // are removed before the next scene.
            StrokeFrames frames(out / scene.name);
            // kInstruments draws with the instruments, the mode whose frames are captured.
            scene.construct(Stage{{page.get(), kPageX, kPageY}, kInstruments, event});
        }
        EXPECT_EQ(event, 0);
        EXPECT_EQ(liveBackupCount(), 0);
        // Scene 5, for example, goes to column 1, row 1: left 320, top 198.
        int left = int(i % kColumns) * kTileW, top = int(i / kColumns) * (kTileH + labelH);
        printText(sheet, scene.name, builtinFont(false, 12), left + 4, top + 2, 0x000080, kMaskColour);
        shrinkInto(sheet, page.get(), left, top + labelH);
        // Grey frame around the label and the tile together.
        drawLine(sheet, left, top, left + kTileW - 1, top + kTileH + labelH - 1, 0x808080, LineKind::Box);
    }
    EXPECT_TRUE(writeImage(out / "sheet.png", sheet));
    if (envSet("PLX_UPDATE_DOCS")) {
        EXPECT_TRUE(writeImage(fs::path(PLX_SOURCE_DIR) / "docs" / "constructions-sheet.png", sheet));
    }
    destroyImage(sheet);
}

}  // namespace
