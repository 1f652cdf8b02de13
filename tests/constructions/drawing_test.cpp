// What the constructions draw: mode 0 exactly the stated strokes; mode 1 the page shown with a
// pause after each step; mode 2 the instruments in their order (read off the frames: pencil,
// compass and set square each have a colour of their own here), and the steps an event skips.
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

#include "animation/animate.h"
#include "constructions/constructions.h"
#include "drawing/draw.h"
#include "geometry/geometry.h"
#include "tests/animation/fixture.h"

namespace {

using namespace plxtest;

constexpr uint32_t kPencil = 0xFF0000;
constexpr uint32_t kCompass = 0x00C000;
constexpr uint32_t kSquare = 0x0000FF;
constexpr uint32_t kProtractor = 0xFFFF00;
constexpr int kPageX = 0, kPageY = 60;

class Drawing : public Headless {
protected:
    void SetUp() override {
        PLX_INIT();
        begin("");
    }
    void begin(const std::string& events) {
        start(events);
        settings.pencilColour = kPencil;
        settings.compassColour = kCompass;
        settings.squareColour = kSquare;
        settings.rulerColour = 0x00FFFF;
        settings.protractorColour = kProtractor;
    }
};

// The instruments a frame shows: "S" set square, "C" compass, "P" pencil, "R" protractor (whose
// pencil and ruler take its colour), in that order; "_" for none.
std::string look(const uint8_t* frame) {
    const std::pair<char, uint32_t> tools[] = {{'S', kSquare}, {'C', kCompass}, {'P', kPencil}, {'R', kProtractor}};
    bool seen[4] = {};
    uint16_t want[4];
    for (int t = 0; t < 4; ++t) want[t] = to565(tools[t].second);
    size_t pixels = size_t(imageWidth(frame)) * imageHeight(frame);
    for (size_t i = 0; i < pixels; ++i) {
        uint16_t v;
        std::memcpy(&v, frame + 4 + 2 * i, 2);
        for (int t = 0; t < 4; ++t) seen[t] |= v == want[t];
    }
    std::string kind;
    for (int t = 0; t < 4; ++t)
        if (seen[t]) kind += tools[t].first;
    return kind.empty() ? "_" : kind;
}

// Records what every presented frame shows and which animation it belongs to, and gives the
// phases as runs: "C4 C4 P40 _2". A run ends where the instruments change or another stroke or
// move starts.
class PhaseRecorder {
public:
    PhaseRecorder() {
        displaySetFrameHook(&PhaseRecorder::onFrame, this);
        setAnimationTraceHook(&PhaseRecorder::onStart, this);
    }
    ~PhaseRecorder() {
        displaySetFrameHook(nullptr, nullptr);
        setAnimationTraceHook(nullptr, nullptr);
    }
    PhaseRecorder(const PhaseRecorder&) = delete;
    PhaseRecorder& operator=(const PhaseRecorder&) = delete;

    std::string phases() const {
        std::ostringstream out;
        for (size_t i = 0, run = 1; i < frames_.size(); ++i, ++run) {
            bool last = i + 1 == frames_.size();
            if (last || frames_[i + 1] != frames_[i]) {
                out << frames_[i].second << run << (last ? "" : " ");
                run = 0;
            }
        }
        return out.str();
    }
    size_t frameCount() const { return frames_.size(); }
    const std::vector<uint8_t>& lastFrame() const { return last_; }

private:
    static void onFrame(const uint8_t* image, double, void* user) {
        auto* self = static_cast<PhaseRecorder*>(user);
        self->frames_.emplace_back(self->serial_, look(image));
        size_t bytes = 4 + size_t(imageWidth(image)) * imageHeight(image) * 2;
        self->last_.assign(image, image + bytes);
    }
    static void onStart(const char*, void* user) { ++static_cast<PhaseRecorder*>(user)->serial_; }

    int serial_ = 0;
    std::vector<std::pair<int, std::string>> frames_;
    std::vector<uint8_t> last_;
};

// A scene for every construction: runs it on the page in a mode with the page at (0, 60).
struct Scene {
    const char* name;
    std::function<void(const Stage&)> play;

    void run(uint8_t* page, int32_t mode, int32_t& event) const {
        play(Stage{{page, kPageX, kPageY}, mode, event});
    }
};

const Point kA = pt(200, 150), kB = pt(420, 220);
const Line kL1 = ln(100, 300, 1, -0.2), kL2 = ln(100, 300, 1, -1.5);
const Circle kK{320, 180, 80, 0, 0, 0x000080, 1};

std::vector<Scene> scenes() {
    return {
        {"line", [](const Stage& s) { makeLine(s, kA, kB, Pen{}); }},
        {"polar 90", [](const Stage& s) { makeLinePolar(s, kA, kL1, kAngle90, Pen{}); }},
        {"polar 0", [](const Stage& s) { makeLinePolar(s, kA, kL1, 0, Pen{}); }},
        {"polar 30", [](const Stage& s) { makeLinePolar(s, kA, kL1, 7680, Pen{}); }},
        {"start", [](const Stage& s) {
             Point q{};
             makeStartLine(s, kA, q, 5000, 9000000, Pen{});
         }},
        {"circle", [](const Stage& s) { makeCircleP(s, kA, kB, -1, 0, Pen{}); }},
        {"tangent circle", [](const Stage& s) { makeCircleTangent(s, kA, kL1, -1, 0, Pen{}); }},
        {"arc", [](const Stage& s) { makeArc(s, kA, kB, 12000, Pen{}); }},
        {"arc of lines", [](const Stage& s) { makeArcLines(s, kL1, kL2, 6553600, Pen{}); }},
        {"midline", [](const Stage& s) { makeMidLine(s, kA, kB, Pen{}); }},
        {"bisector", [](const Stage& s) { makeBisector(s, kL1, kL2, Pen{}); }},
        {"bisector of one direction", [](const Stage& s) {
             makeBisector(s, kL1, ln(0, 100, 2, -0.4), Pen{});
         }},
        {"bisector of opposite lines", [](const Stage& s) {
             makeBisector(s, ln(320, 200, 1, 0), ln(0, 100, -1, 0), Pen{});
         }},
        {"tangents", [](const Stage& s) {
             Line t{};
             makeTangent(s, kB, kK, t, Pen{});
         }},
        {"tangent at a point of the circle", [](const Stage& s) {
             Line t{};
             makeTangent(s, pt(320, 100), kK, t, Pen{});
         }},
        {"tangent from inside", [](const Stage& s) {
             Line t{};
             makeTangent(s, pt(330, 170), kK, t, Pen{});
         }},
    };
}

const Scene& scene(const char* name) {
    static const std::vector<Scene> all = scenes();
    for (const Scene& s : all)
        if (std::string(s.name) == name) return s;
    throw std::runtime_error(name);
}

Line withAttributes(Line l, uint32_t colour) {
    l.colour = colour;
    l.style = -1;
    l.width = 1;
    return l;
}

// Mode 0 draws exactly the stated strokes, and shows and waits for nothing.
TEST_F(Drawing, AtOnceDrawsExactlyTheResult) {
    const uint32_t ink = 0x010101, aux = 0xC0C0C0;
    double a30 = 7680 * kRadiansPerAngleUnit;
    Line midS = PLX_MAKELINE(&kA, &kB);
    Point mid = pt((kA.x + kB.x) / 2, (kA.y + kB.y) / 2);
    Line midR = withAttributes(PLX_MAKERIGHTANGLE(&mid, &midS), aux);
    Point polarQ{};
    const std::pair<const char*, std::function<void(uint8_t*)>> expectations[] = {
        {"line", [&](uint8_t* p) { drawSegment(p, kA, kB, withAttributes(PLX_MAKELINE(&kA, &kB), ink)); }},
        {"polar 90", [&](uint8_t* p) {
             double a = kAngle90 * kRadiansPerAngleUnit;
             Line n = withAttributes(PLX_MAKEANGLE(&kA, &kL1, &a), ink);
             drawLineWhole(p, n);
             markRightAngle(p, kL1, n, 0, 10.0);
         }},
        {"polar 30", [&](uint8_t* p) { drawLineWhole(p, withAttributes(PLX_MAKEANGLE(&kA, &kL1, &a30), ink)); }},
        {"start", [&](uint8_t* p) {
             double a = 5000 * kRadiansPerAngleUnit, len = 9000000 / 65536.0;
             Line polar = PLX_MAKELINEPOLAR(&kA, &a);
             polarQ = PLX_ADVANCEONLINE(&kA, &polar, &len);
             drawSegment(p, kA, polarQ, withAttributes(Line{}, ink));
             drawPointMark(p, polarQ);
         }},
        {"circle", [&](uint8_t* p) { drawCircleStroke(p, Circle{kA.x, kA.y, PLX_DISTANCE(&kA, &kB), 0, 0, ink, 1}); }},
        {"midline", [&](uint8_t* p) {
             drawLineWhole(p, midR);
             markRightAngle(p, midS, midR, 0, 10.0);
         }},
        {"tangents", [&](uint8_t* p) {
             Line t{};
             int32_t none = 0;
             Line r = makeTangent(Stage{{nullptr, 0, 0}, kComputeOnly, none}, kB, kK, t, Pen{});
             drawLineWhole(p, t);
             drawLineWhole(p, r);
         }},
        {"tangent from inside", [&](uint8_t*) {}},
        {"bisector", [&](uint8_t* p) {
             Point v = PLX_LINECROSS(&kL1, &kL2);
             double reach = 150;
             Point p1 = PLX_ADVANCEONLINE(&v, &kL1, &reach), p2 = PLX_ADVANCEONLINE(&v, &kL2, &reach);
             Point m = pt((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
             drawLineWhole(p, withAttributes(PLX_MAKELINE(&v, &m), ink));
         }},
        {"arc", [&](uint8_t* p) {
             double span = 12000 * kRadiansPerAngleUnit;
             Circle k = PLX_MAKEARC(&kA, &kB, &span);
             k.colour = ink;
             k.width = 1;
             drawCircleStroke(p, k);
         }},
        {"tangent circle", [&](uint8_t* p) {
             Line r = PLX_MAKERIGHTANGLE(&kA, &kL1);
             Point f = PLX_LINECROSS(&kL1, &r);
             drawCircleStroke(p, Circle{kA.x, kA.y, PLX_DISTANCE(&kA, &f), 0, 0, ink, 1});
         }},
        {"tangent at a point of the circle", [&](uint8_t* p) {
             Point on = pt(320, 100);
             Point z = pt(kK.x, kK.y);
             Line q = PLX_MAKELINE(&z, &on);
             drawLineWhole(p, withAttributes(PLX_MAKERIGHTANGLE(&on, &q), ink));
         }},
    };
    for (const auto& [name, expect] : expectations) {
        SCOPED_TRACE(name);
        Image page(640, 360), expected(640, 360);
        expect(expected.get());
        FrameRecorder rec;
        int32_t event = 0;
        scene(name).run(page.get(), kAtOnce, event);
        EXPECT_TRUE(expected.sameAs(page.get()));
        EXPECT_EQ(now(), 0.0);
        EXPECT_TRUE(rec.frames.empty());
    }
}

// Mode 1: after each step the page is shown and stays up for stepPause.
TEST_F(Drawing, StepByStepShowsThePageAndPausesAfterEachStep) {
    const std::pair<const char*, int> pauses[] = {
        {"line", 1}, {"polar 90", 1}, {"polar 30", 1}, {"start", 1}, {"circle", 1},
        {"tangent circle", 2}, {"arc", 1}, {"arc of lines", 1}, {"midline", 2}, {"bisector", 2},
        {"bisector of one direction", 1}, {"bisector of opposite lines", 2}, {"tangents", 2},
        {"tangent at a point of the circle", 2}, {"tangent from inside", 0},
    };
    settings.stepPause = 1500;
    for (const auto& [name, count] : pauses) {
        SCOPED_TRACE(name);
        begin("");
        settings.stepPause = 1500;
        Image page(640, 360);
        FrameRecorder rec;
        int32_t event = 0;
        scene(name).run(page.get(), kStepByStep, event);
        EXPECT_EQ(event, 0);
        EXPECT_GE(now(), 1.5 * count);
        EXPECT_LT(now(), 1.5 * count + 0.05 * count + 0.001);
        ASSERT_EQ(rec.frames.size(), size_t(count));
        if (count > 0) {
            EXPECT_TRUE(screenShows(rec.frames.back().image.data(), page.get(), kPageX, kPageY));
        }
    }
}

TEST_F(Drawing, StepByStepKeyEndsThePauseAndSkipsTheNextOne) {
    Image page(640, 360);
    Image full(640, 360);
    int32_t quiet = 0;
    scene("midline").run(full.get(), kStepByStep, quiet);
    begin("500 key a");
    int32_t event = 0;
    scene("midline").run(page.get(), kStepByStep, event);
    EXPECT_EQ(event, 0x40000061);
    EXPECT_LT(now(), 0.6);
    EXPECT_TRUE(full.sameAs(page.get()));  // the plain drawing steps all ran
    // The next construction starts with a quiet event again.
    scene("line").run(page.get(), kStepByStep, event);
    EXPECT_EQ(event, 0);
}

// Mode 2: the instruments in order. Short auxiliary arcs take 4 frames, strokes and slides 40.
TEST_F(Drawing, InstrumentsRunInTheStatedOrder) {
    const std::pair<const char*, const char*> orders[] = {
        {"line", "P40 _1"},
        {"start", "P40 _1"},
        {"polar 90", "S42 SP40 _1"},
        {"polar 0", "S42 SP40 _1"},
        // Vertex mark (then the protractor laid on), angle mark (then its pause and the ruler
        // laid on), the line; the protractor's pencil and ruler are in its colour.
        {"polar 30", "R41 R42 R40 _1"},
        {"circle", "C40 _1"},
        {"arc", "C40 _1"},
        {"tangent circle", "S42 SP40 _1 C40 _1"},
        {"midline", "C4 C4 C4 C4 _1 P40 _2"},
        {"bisector", "C4 C4 C4 C4 _1 P40 _2"},
        {"bisector of one direction", "_1"},
        {"bisector of opposite lines", "C4 C4 C4 C4 _1 P40 _2"},
        {"tangents", "P40 _2 C4 C4 C4 _1 P40 _1 P40 _1"},
        {"tangent at a point of the circle", "P40 _1 S42 _1"},
        {"tangent from inside", ""},
    };
    for (const auto& [name, order] : orders) {
        SCOPED_TRACE(name);
        begin("");
        Image page(640, 360);
        PhaseRecorder rec;
        int32_t event = 0;
        scene(name).run(page.get(), kInstruments, event);
        EXPECT_EQ(event, 0);
        EXPECT_EQ(rec.phases(), order);
        EXPECT_EQ(liveBackupCount(), 0);
    }
}

// An event during mode 2 skips exactly the steps that wait for a quiet event.
TEST_F(Drawing, AnEventSkipsOnlyTheConditionalSteps) {
    struct Case {
        const char* scene;
        const char* events;
        const char* order;
        int32_t event;  // what the construction hands back
        double seconds;  // when it ends
    };
    const Case cases[] = {
        // The second arc is cut short; the rest of the arcs, the pauses and the ruler stroke are
        // skipped, but the line and its mark are drawn and shown.
        {"midline", "300 key a", "C4 C2", 0x40000061, 0.3},
        // The set square is interrupted; the compass still sweeps the circle (its own quiet
        // event replaces the key), and the pause after it runs.
        {"tangent circle", "500 key a", "S1 C40 _1", 0, 4.55},
        // A key in the first stroke: the midpoint is still marked and shown; the arcs and the
        // tangent strokes are skipped.
        {"tangents", "1000 key a", "P20", 0x40000061, 1.0},
        // A key during the slide: no pencil stroke, but the line and its mark are drawn.
        {"polar 90", "5000 key a", "S22", 0x40000061, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        begin(c.events);
        Image page(640, 360);
        PhaseRecorder rec;
        int32_t event = 0;
        scene(c.scene).run(page.get(), kInstruments, event);
        EXPECT_EQ(event, c.event);
        EXPECT_EQ(rec.phases(), c.order);
        EXPECT_TRUE(screenShows(screen(), page.get(), kPageX, kPageY));
        EXPECT_NEAR(now(), c.seconds, 0.1);
        EXPECT_EQ(liveBackupCount(), 0);
    }
}

// Whatever the mode and whenever the user breaks in, the final figure holds the result.
TEST_F(Drawing, TheResultIsOnThePageWhateverHappened) {
    for (const char* events : {"", "10 key a", "2500 key a", "6000 key a"}) {
        SCOPED_TRACE(events);
        begin(events);
        Image page(640, 360);
        int32_t event = 0;
        Line r = makeMidLine(Stage{{page.get(), kPageX, kPageY}, kInstruments, event}, kA, kB,
                             Pen{-1, 0x000080, -1});
        Image line(640, 360);
        drawLineWhole(line.get(), r);
        int missing = 0;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x)
                missing += readPixel(line.get(), x, y) == to565(0x000080) &&
                           readPixel(page.get(), x, y) != to565(0x000080);
        EXPECT_EQ(missing, 0);
        EXPECT_TRUE(screenShows(screen(), page.get(), kPageX, kPageY));
    }
}

}  // namespace

namespace {

// Objects far off the page (the crossing of parallel lines, a huge circle) are animated and
// drawn without harm: the page is clipped, nothing lands on it, every animation ends.
TEST_F(Drawing, FarOffObjectsLeaveThePageAlone) {
    const Line a = ln(0, 100, 1, 0), b = ln(0, 200, 1, 0);
    for (int32_t mode : {kAtOnce, kStepByStep, kInstruments}) {
        SCOPED_TRACE(mode);
        begin("");
        Image page(640, 360);
        Image blank(page.get());
        int32_t event = 0;
        Circle far = makeArcLines(Stage{{page.get(), kPageX, kPageY}, mode, event}, a, b, 20 * 65536, Pen{});
        EXPECT_GT(far.x, 1e279);
        Circle huge = makeCircleP(Stage{{page.get(), kPageX, kPageY}, mode, event}, pt(-1e200, -1e200),
                                  pt(-1e200, 0), -1, 0, Pen{});
        EXPECT_EQ(huge.radius, 1e200);
        EXPECT_TRUE(blank.sameAs(page.get()));
        EXPECT_EQ(event, 0);
        // The bisector of parallel lines of one sense shows no aids: only its line (L1's copy).
        makeBisector(Stage{{page.get(), kPageX, kPageY}, mode, event}, a, b, Pen{});
        Image expected(blank.get());
        drawLineWhole(expected.get(), ln(0, 100, 1, 0, 0x010101));
        EXPECT_TRUE(expected.sameAs(page.get()));
    }
}

}  // namespace

namespace {

// Tangent strokes of mode 2 keep the style asked for, also a solid one when the default style is
// dashed (a solid style must not be taken for "default").
TEST_F(Drawing, TangentStrokesKeepTheirStyle) {
    settings.styleDefaults = int32_t(0x0F0F0000u);
    Image page(640, 360);
    Line t{};
    int32_t event = 0;
    Line r = makeTangent(Stage{{page.get(), kPageX, kPageY}, kInstruments, event}, kB, kK, t,
                         Pen{0xFFFF, 0x800000, 1});
    ASSERT_EQ(event, 0);
    EXPECT_EQ(uint16_t(r.style), 0xFFFF);
    // Points along the segments from P to the points of contact: every one is inked.
    for (const Line& tangent : {t, r}) {
        Point touch = pt(kB.x + tangent.dx, kB.y + tangent.dy);
        int gaps = 0;
        for (int i = 5; i <= 95; ++i) {
            double f = i / 100.0;
            int x = int(std::lround(kB.x + (touch.x - kB.x) * f));
            int y = int(std::lround(kB.y + (touch.y - kB.y) * f));
            gaps += countColour(page.get(), 0x800000, x - 1, y - 1, x + 1, y + 1) == 0;
        }
        EXPECT_EQ(gaps, 0);
    }
}

}  // namespace

namespace {

// Mode 1 draws the aids where a pupil draws them, then the result: the four arcs of the
// perpendicular bisector at the crossings |AB| / 2 either side of the midpoint (radius |AB| / √2),
// the bisector's arcs on both arms and beyond their midpoint, the circle on the diameter PZ of
// the tangents, the radius to the point of contact of the tangent circle.
TEST_F(Drawing, StepByStepDrawsTheAidsWhereAPupilDrawsThem) {
    const uint32_t ink = 0x010101, aux = 0xC0C0C0;
    auto arc = [](Point centre, Point through) {
        double span = 2560 * kRadiansPerAngleUnit;
        Circle k = PLX_MAKEARC(&centre, &through, &span);
        k.colour = 0xC0C0C0;
        k.width = 1;
        return k;
    };
    struct Case {
        const char* name;
        std::function<void(uint8_t*, int32_t&)> run;
        std::function<void(uint8_t*)> expect;
    };
    const Case cases[] = {
        {"midline of (100, 100)-(200, 100)",
         [](uint8_t* p, int32_t& e) { makeMidLine(Stage{{p, 0, 0}, kStepByStep, e}, pt(100, 100),
                                                  pt(200, 100), Pen{}); },
         [&](uint8_t* p) {
             const Point a = pt(100, 100), b = pt(200, 100), x1 = pt(150, 150), x2 = pt(150, 50);
             EXPECT_NEAR(arc(a, x1).radius, 70.71, 0.01);
             for (const Circle& k : {arc(a, x1), arc(a, x2), arc(b, x1), arc(b, x2)}) drawCircleStroke(p, k);
             Line s = PLX_MAKELINE(&a, &b);
             Line r = withAttributes(ln(150, 100, 0, 100), aux);
             drawLineWhole(p, r);
             markRightAngle(p, s, r, 0, 10.0);
         }},
        {"bisector of a right angle at (100, 300)",
         [](uint8_t* p, int32_t& e) {
             makeBisector(Stage{{p, 0, 0}, kStepByStep, e}, ln(100, 300, 1, 0), ln(100, 300, 0, -1), Pen{});
         },
         [&](uint8_t* p) {
             const Point v = pt(100, 300), p1 = pt(250, 300), p2 = pt(100, 150), x = pt(250, 150);
             for (const Circle& k : {arc(v, p1), arc(v, p2), arc(p1, x), arc(p2, x)}) drawCircleStroke(p, k);
             drawLineWhole(p, withAttributes(ln(100, 300, 75, -75), ink));
         }},
        {"tangents from (500, 200) to the circle of radius 100 about (300, 200)",
         [](uint8_t* p, int32_t& e) {
             Line t{};
             makeTangent(Stage{{p, 0, 0}, kStepByStep, e}, pt(500, 200), Circle{300, 200, 100, 0, 0, ink, 1},
                         t, Pen{});
         },
         [&](uint8_t* p) {
             drawCircleStroke(p, Circle{400, 200, 100, 0, 0, aux, 1});
             Line t{};
             int32_t none = 0;
             Line r = makeTangent(Stage{{nullptr, 0, 0}, kComputeOnly, none}, pt(500, 200),
                                  Circle{300, 200, 100, 0, 0, ink, 1}, t, Pen{});
             EXPECT_NEAR(t.x + t.dx, 350, 1e-9);
             EXPECT_NEAR(t.y + t.dy, 200 + std::sqrt(7500.0), 1e-9);
             drawLineWhole(p, t);
             drawLineWhole(p, r);
         }},
        {"circle about (300, 100) touching the row y = 250",
         [](uint8_t* p, int32_t& e) {
             makeCircleTangent(Stage{{p, 0, 0}, kStepByStep, e}, pt(300, 100), ln(0, 250, 1, 0), -1, 0,
                               Pen{});
         },
         [&](uint8_t* p) {
             Line l = ln(0, 250, 1, 0);
             drawSegment(p, pt(300, 100), pt(300, 250), Line{0, 0, 0, 0, aux, -1, 1});
             markRightAngle(p, l, ln(300, 100, 0, 1), 0, 10.0);
             drawCircleStroke(p, Circle{300, 100, 150, 0, 0, ink, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin("");
        Image page(640, 360), expected(640, 360);
        c.expect(expected.get());
        int32_t event = 0;
        c.run(page.get(), event);
        EXPECT_EQ(event, 0);
        EXPECT_TRUE(expected.sameAs(page.get())) << countDifferences(expected.get(), page.get());
    }
}

}  // namespace
