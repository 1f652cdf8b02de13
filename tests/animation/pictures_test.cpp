// Pictures of the animations: the representative frames of a few scenes are written as PNG
// under <build>/test-output/animation/<scene>/, for looking at (every frame when PLX_ALL_FRAMES=1
// is set). With PLX_UPDATE_DOCS=1 they are also written to docs/frames/ in the source tree.
#include <cstdlib>
#include <filesystem>

#include "animation/animate.h"
#include "animation/menu.h"
#include "drawing/draw.h"
#include "fixture.h"
#include "platform/backend.h"

namespace {

using namespace plxtest;
namespace fs = std::filesystem;

class Pictures : public Headless {
protected:
    void SetUp() override {
        PLX_INIT();
        start("");
    }

    // Writes the recorded frames of a scene, and the chosen ones (by index) to docs/frames.
    static void keep(const std::string& scene, const FrameRecorder& rec,
                     std::initializer_list<std::pair<size_t, const char*>> chosen) {
        // Removing the scene directory first keeps frames from an earlier run with more frames
        // from staying next to the new ones.
        fs::path dir = fs::path(PLX_BINARY_DIR) / "test-output" / "animation" / scene;
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Frame numbers are zero-padded to three digits so the files sort in frame order, for
        // example frame 7 becomes 007.png.
        auto frameName = [](size_t i) {
            char name[32];
            std::snprintf(name, sizeof name, "%03zu.png", i);
            return std::string(name);
        };
        // Every frame is written only when the variable is set. The chosen frames below are always
        // written.
        if (envSet("PLX_ALL_FRAMES"))
            for (size_t i = 0; i < rec.frames.size(); ++i) write(dir / frameName(i), rec.frames[i]);
        fs::path docs = fs::path(PLX_SOURCE_DIR) / "docs" / "frames";
        for (auto [index, what] : chosen) {
            // A failing ASSERT here returns only from keep. The rest of the test still runs.
            ASSERT_LT(index, rec.frames.size()) << scene << " " << what;
            write(dir / frameName(index), rec.frames[index]);
            if (envSet("PLX_UPDATE_DOCS")) {
                fs::create_directories(docs);
                write(docs / (scene + "-" + what + ".png"), rec.frames[index]);
            }
        }
    }

    // Only the exact value "1" counts. An unset, empty or other value counts as off.
    static bool envSet(const char* name) {
        const char* value = std::getenv(name);
        return value && std::string(value) == "1";
    }

    static void write(const fs::path& path, const Frame& frame) {
        // The pixels start after the 4-byte header and are read as 16-bit 565 values.
        const uint8_t* image = frame.image.data();
        std::string error;
        ASSERT_TRUE(writePng565(path.string(), reinterpret_cast<const uint16_t*>(image + 4),
                                imageWidth(image), imageHeight(image), error))
            << error;
    }

    // The page of every scene: paper, a line l and two named points.
    static void lesson(uint8_t* page) {
        drawLineWhole(page, ln(0, 300, 1, -0.1, 0x010101));
        drawPointMark(page, pt(200, 280, 0x010101, 8, 0));
        drawPointMark(page, pt(420, 120, 0xB00000, 8, 0));
    }
};

// One page is shared by the three scenes, so each later scene is drawn over whatever the earlier
// ones left on it. Each recorder is scoped so that its hook is removed before the next one is
// installed.
TEST_F(Pictures, SegmentAndArc) {
    Image page(640, 480);
    lesson(page.get());
    {
        FrameRecorder rec;
        animateLine(Canvas{page.get(), 0, 0}, pt(200, 280), pt(420, 120), pen(0x010101), 2.0, 160,
                    kStrokePencilAndRuler);
        keep("segment", rec, {{20, "middle"}});
    }
    {
        FrameRecorder rec;
        Circle k{200, 280, 120, 0.2, 2.6, 0x010101, 1};
        animateArc(Canvas{page.get(), 0, 0}, k, 2.0, 160, 0xB0B0B0 | kStrokeShowTool);
        keep("arc", rec, {{25, "middle"}});
    }
    {
        FrameRecorder rec;
        startLine(Canvas{page.get(), 0, 0}, pt(80, 420), pt(380, 420), pen(0x000080), 2.0, 160,
                  kStrokeMeasured);
        keep("startline", rec, {{39, "last"}});
    }
}

TEST_F(Pictures, InstrumentMoves) {
    const Line l = ln(0, 300, 1, -0.1, 0x010101);
    const Point p = pt(420, 120, 0xB00000, 8, 0);
    // The same event variable is passed to all three moves and is never reset between them.
    int32_t event = 0;
    {
        Image page(640, 480);
        lesson(page.get());
        FrameRecorder rec;
        animateDrawRightAngle(Stage{{page.get(), 0, 0}, kInstruments, event}, l, p, 2.0, pen(0x010101),
                              SquareAndRuler{160, 50, 0x0000B0, 0x0000B0}, kStrokeShowTool);
        // Frame 0 shows the square and frame 1 the ruler. Frames 2 to 41 are the 40 slide frames,
        // and frame 62 is 20 frames into the pencil stroke.
        keep("rightangle", rec, {{0, "square"}, {1, "ruler"}, {41, "slid"}, {62, "pencil"}});
    }
    {
        Image page(640, 480);
        lesson(page.get());
        FrameRecorder rec;
        animateDrawParallel(Stage{{page.get(), 0, 0}, kInstruments, event}, l, p, 2.0, pen(0x010101),
                            SquareAndRuler{160, 50, 0x0000B0, 0x0000B0}, kStrokeShowTool);
        keep("parallel", rec, {{0, "square"}, {1, "ruler"}, {41, "slid"}, {62, "pencil"}});
    }
    {
        Image page(640, 480);
        lesson(page.get());
        FrameRecorder rec;
        animateProtractor(Stage{{page.get(), 0, 0}, kInstruments, event}, l, pt(200, 280), 1.0, 2.0, 160,
                          pen(0x010101), 0x0000B0 | kStrokeShowTool);
        keep("protractor", rec, {{0, "protractor"}, {35, "mark"}, {42, "ruler"}, {62, "pencil"}});
    }
}

TEST_F(Pictures, Menu) {
    start("100 key Down\n300 key Enter");
    // With a null page these draws go to the screen, so the menu opens over the lesson drawing.
    drawLine(nullptr, 0, 0, 639, 479, 0xFFFFFF, LineKind::FilledBox);
    lesson(nullptr);
    FrameRecorder rec;
    showMenu({"Perpendicular bisector", "Angle bisector", "Tangents from a point", "Quit"});
    // Frame 1 is the one shown after Down at 0.1 s, with the second item highlighted.
    keep("menu", rec, {{1, "second"}});
}

}  // namespace
