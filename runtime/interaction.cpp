// interaction.cpp - INTERACTION and ANIMATION procedures between their passes.
//
// [SECTION] Declarations read in advance
// [SECTION] INTERACTION: picking and dragging
// [SECTION] ANIMATION: steps and trails
//
// An INTERACTION lets the user drag its clickable points: a press less than 7 pixels from a
// point (in x and in y) grabs it, freely or along its guiding line or circle, and the body
// rebuilds the figure from the new positions every pass. An ANIMATION moves its stepped points
// and circles by fixed amounts per frame and leaves trails of its traced points. Mouse
// positions are window pixels, which equal page pixels since the page lies at (0, 0).
#include <algorithm>
#include <cmath>

#include "animation/animate.h"
#include "animation/input.h"
#include "constructions/constructions.h"
#include "drawing/draw.h"
#include "drawing/raster.h"
#include "platform/display.h"
#include "runtime/machine.h"

namespace {

constexpr int32_t kGrabDistance = 7;  // a press grabs a point closer than this in x and in y
constexpr int32_t kPathFree = 0;
constexpr int32_t kPathLine = 2;
constexpr int32_t kPathCircle = 3;
constexpr int32_t kPollSleepMillis = 10;

double fixedValue(int32_t field) { return double(field) / 65536.0; }

// ---- [SECTION] Declarations read in advance -----------------------------------------------

// Calls `visit` for every instruction of the procedure's body.
template <typename Visit>
void forEachInstruction(Run& run, const Frame& frame, Visit visit) {
    for (int32_t s = frame.firstSlot; s <= frame.endIndex; ++s) visit(run.row(frame.block, s));
}

void addPointList(const int32_t* f, std::vector<int32_t>& out) {
    int32_t n = std::clamp(targetOf(f[0]), 0, kMaxListPoints);
    for (int k = 1; k <= n; ++k) out.push_back(pointListIndex(f, k));
}

// ---- [SECTION] INTERACTION: picking and dragging --------------------------------------------

struct Mouse {
    int32_t x = -1, y = -1, buttons = 0;
};

Mouse readMouse() {
    Mouse m;
    int wheel = 0;
    int x = -1, y = -1, b = 0;
    displayReadMouse(x, y, wheel, b);
    m.x = x;
    m.y = y;
    m.buttons = b;
    return m;
}

// Moves the grabbed point to the mouse position by its entry's path; only x and y change.
void movePoint(Run& run, Frame& frame, const Clickable& entry, const Mouse& mouse) {
    Point& p = run.point(entry.point);
    Point target{};
    if (entry.pathKind == kPathLine) {
        Point m{};
        m.x = mouse.x;
        m.y = mouse.y;
        Line path = run.line(entry.pathIndex);
        Line normal = PLX_MAKERIGHTANGLE(&m, &path);
        target = PLX_LINECROSS(&normal, &path);
    } else if (entry.pathKind == kPathCircle) {
        Point m{};
        m.x = mouse.x;
        m.y = mouse.y;
        Circle path = run.circle(entry.pathIndex);
        Point centre{};
        centre.x = path.x;
        centre.y = path.y;
        if (isUndefined(path)) centre.x = UNDEFINED;
        double radius = path.radius;
        target = PLX_ADVANCETOPOINT(&centre, &m, &radius);
    } else {
        target.x = mouse.x + frame.grabPointX - frame.grabMouseX;
        target.y = mouse.y + frame.grabPointY - frame.grabMouseY;
    }
    p.x = target.x;
    p.y = target.y;
}

// The first entry, in table order, whose point lies less than 7 pixels from the mouse in both
// directions; -1 when none.
int32_t pick(Run& run, const Frame& frame, const Mouse& mouse) {
    for (size_t i = 0; i < frame.clickables.size(); ++i) {
        const Point& p = run.point(frame.clickables[i].point);
        if (isUndefined(p)) continue;
        if (std::fabs(mouse.x - p.x) < kGrabDistance && std::fabs(mouse.y - p.y) < kGrabDistance) {
            return int32_t(i);
        }
    }
    return -1;
}

void grab(Run& run, Frame& frame, int32_t entry, const Mouse& mouse) {
    frame.grabbed = entry;
    frame.grabMouseX = mouse.x;
    frame.grabMouseY = mouse.y;
    const Point& p = run.point(frame.clickables[size_t(entry)].point);
    frame.grabPointX = std::nearbyint(p.x);
    frame.grabPointY = std::nearbyint(p.y);
}

// Waits for a press on a clickable point or a bar action. Returns Next with frame.grabbed set,
// or Finish / Replay as the user chose. `usePending`: a pending event is first turned into a
// bar action (PACE and SLOW), and then no button counts as pressed.
Flow waitForPick(Run& run, Frame& frame, bool usePending, Mouse& mouse) {
    for (;;) {
        if (displayQuitRequested()) return Flow::finish(0);
        InputEvent event;
        bool pressed = false;
        if (usePending && frame.pendingEvent != 0) {
            event = InputEvent::fromWord(frame.pendingEvent);
            frame.pendingEvent = 0;
        } else {
            event = pollInput();
            pressed = event.isClick();
            if (pressed) mouse = Mouse{event.x, event.y, event.buttons};
        }
        int32_t action = takeBarAction(event);
        if (action == kBarReplay) {
            frame.pendingEvent = 0;
            return Flow::replay();
        }
        if (action == kBarExit) return Flow::finish(0);
        if (action == kBarNone && pressed) {
            int32_t entry = pick(run, frame, mouse);
            if (entry >= 0) {
                grab(run, frame, entry, mouse);
                return Flow::next();
            }
        }
        if (!pressed) displaySleep(kPollSleepMillis);
    }
}

// FAST: one step of the drag per pass; the user sees the previous figure with the point at its
// new place while the body recomputes the figure.
Flow interactionFast(Run& run, Frame& frame) {
    if (frame.grabbed < 0) {
        Mouse mouse;
        Flow f = waitForPick(run, frame, false, mouse);
        if (f.kind != Flow::Next) return f;
    } else {
        const Clickable& entry = frame.clickables[size_t(frame.grabbed)];
        Mouse mouse = readMouse();
        if (mouse.buttons < 1) {
            frame.grabbed = -1;
        } else {
            // A button held still: the figure stays the same, so there is no hurry to recompute it.
            if (mouse.x == frame.grabMouseX && mouse.y == frame.grabMouseY) displaySleep(kPollSleepMillis);
            movePoint(run, frame, entry, mouse);
            frame.grabMouseX = mouse.x;
            frame.grabMouseY = mouse.y;
            const Point& p = run.point(entry.point);
            frame.grabPointX = std::nearbyint(p.x);
            frame.grabPointY = std::nearbyint(p.y);
        }
        frame.entryImage.restore(run.page.image);
        if (uint8_t* shot = frame.snapshot.image()) {
            drawPointMark(shot, run.point(entry.point));
            presentPage(viewCanvas(shot));
        }
    }
    frame.entryImage.restore(run.page.image);
    return Flow::next();
}

// PACE and SLOW: the point is dragged at once on the snapshot, and the body runs once after
// the release, at the procedure's pace.
Flow interactionSlow(Run& run, Frame& frame) {
    Mouse mouse;
    Flow f = waitForPick(run, frame, true, mouse);
    if (f.kind != Flow::Next) return f;
    const Clickable& entry = frame.clickables[size_t(frame.grabbed)];
    while (mouse.buttons >= 1 && !displayQuitRequested()) {
        frame.snapshot.restore(run.page.image);
        const Point& p = run.point(entry.point);
        frame.grabPointX = std::nearbyint(p.x);
        frame.grabPointY = std::nearbyint(p.y);
        movePoint(run, frame, entry, mouse);
        drawPointMark(run.page.image, run.point(entry.point));
        showPage(run.page);
        frame.grabMouseX = mouse.x;
        frame.grabMouseY = mouse.y;
        mouse = readMouse();
    }
    frame.grabbed = -1;
    frame.entryImage.restore(run.page.image);
    return Flow::next();
}

// ---- [SECTION] ANIMATION: steps and trails ----------------------------------------------------

Point centreOf(const Circle& k) {
    Point c{};
    c.x = k.x;
    c.y = k.y;
    return c;
}

// Moves (x, y) one step along the entry's path: freely, parallel to a line, or turned about the
// centre of a circle by the angle whose arc on that circle is the distance.
void stepPosition(Run& run, const StepEntry& step, double& x, double& y) {
    if (x == UNDEFINED) return;
    Point p{};
    p.x = x;
    p.y = y;
    if (step.pathKind == kPathFree) {
        p.x += step.first;
        p.y += step.second;
    } else if (step.pathKind == kPathLine) {
        Line path = run.line(step.pathIndex);
        double distance = step.first;
        p = PLX_ADVANCEONLINE(&p, &path, &distance);
    } else {
        Circle path = run.circle(step.pathIndex);
        Point centre = centreOf(path);
        if (isUndefined(path)) centre.x = UNDEFINED;
        double angle = step.first / path.radius;
        if (!std::isfinite(angle)) return;  // a circle of radius 0 turns nothing
        p = PLX_ROTATEPOINT(&p, &centre, &angle);
    }
    x = p.x;
    y = p.y;
}

void applyStep(Run& run, Frame& frame, StepEntry& step) {
    if (step.objectKind == 1) {
        Point& p = run.point(step.object);
        stepPosition(run, step, p.x, p.y);
        return;
    }
    Circle k = run.circle(step.object);
    stepPosition(run, step, k.x, k.y);
    k.radius += step.growth;
    if (k.radius < 0) {  // shrunk through nothing: it grows again
        k.radius = -k.radius;
        step.growth = -step.growth;
    }
    Point centre = centreOf(k);
    if (isUndefined(k)) centre.x = UNDEFINED;
    Point through = centre;
    through.y = centre.y + k.radius;
    int32_t mode = circleDrawingMode(run, frame, step.object);
    run.circle(step.object) = makeCircleP(constructionStage(run, frame, mode), centre, through,
                                          angleUnits(k.startAngle), angleUnits(k.endAngle),
                                          Pen{-1, int32_t(k.colour), k.width});
}

}  // namespace

size_t TraceStore::chunksToGrow(size_t n) const {
    size_t needed = (n + kChunkEntries - 1) / kChunkEntries;
    return needed > chunks_.size() ? needed - chunks_.size() : 0;
}

void TraceStore::resize(size_t n) {
    size_t needed = (n + kChunkEntries - 1) / kChunkEntries;
    while (chunks_.size() < needed) chunks_.push_back(std::make_unique<Point[]>(kChunkEntries));
    size_ = std::max(size_, n);
}

OwnedImage::~OwnedImage() { destroyImage(image); }

namespace {

// Takes `bytes` more into the run's account of held memory for this frame's trails; false
// when that would pass kMaxHeldBytes.
bool holdTrailBytes(Run& run, Frame& frame, int64_t bytes) {
    if (bytes > kMaxHeldBytes - run.heldBytes) return false;
    run.heldBytes += bytes;
    frame.trailBytes += bytes;
    return true;
}

void releaseTrailLayer(Run& run, Frame& frame) {
    if (frame.trailLayer.image == nullptr) return;
    int64_t bytes = int64_t(imageByteSize(imageWidth(frame.trailLayer.image), imageHeight(frame.trailLayer.image),
                                          imageBytesPerPixel(frame.trailLayer.image)));
    destroyImage(frame.trailLayer.image);
    run.heldBytes -= bytes;
    frame.trailBytes -= bytes;
    frame.layerColumns = 0;
}

bool sameShape(const uint8_t* a, const uint8_t* b) {
    return a != nullptr && b != nullptr && imageWidth(a) == imageWidth(b) && imageHeight(a) == imageHeight(b) &&
           imageBytesPerPixel(a) == imageBytesPerPixel(b);
}

// Circles moved by STEP are drawn between the page's restore and the trails, under the dots.
bool circlesMove(const Frame& frame) {
    return std::any_of(frame.steps.begin(), frame.steps.end(), [](const StepEntry& s) { return s.objectKind == 3; });
}

// Step 2 of a pass: the page as the procedure found it. When the trail layer is the entry image
// with every earlier dot on it, that layer is the page to start from, and this pass's dots are
// all that is left to draw.
void restoreForPass(Run& run, Frame& frame) {
    frame.pageHasTrail = false;
    uint8_t* page = run.page.image;
    const uint8_t* layer = frame.trailLayer.image;
    if (frame.layerOpaque && sameShape(layer, page) && frame.layerColumns + 1 == size_t(frame.pass)) {
        std::copy(layer, layer + imageByteSize(imageWidth(page), imageHeight(page), imageBytesPerPixel(page)), page);
        frame.pageHasTrail = true;
        return;
    }
    frame.entryImage.restore(page);
}

// Stores the traced points at this pass's column and shows the whole trail so far. The dots
// drawn so far wait on a trail layer of the page's size, so that each pass draws only its own
// positions and a frame costs the same however long the trail has grown:
//  - when no circle moves, the layer is the entry image with the dots on it, and the page starts
//    each pass from it (restoreForPass);
//  - otherwise the layer holds only the dots, on the mask colour, and goes over the page (and
//    the circles just drawn) in one transparent blit.
// The layer is made afresh from the store when the page changed size or a Replay started the
// passes again. False when the trail would take the run beyond its memory limit.
bool drawTrails(Run& run, Frame& frame) {
    size_t count = frame.traced.size();
    if (count == 0) return true;
    size_t column = size_t(frame.pass - 1);
    size_t end = (column + 1) * count;
    if (frame.traceStore.size() < end) {
        size_t chunks = frame.traceStore.chunksToGrow(end);
        if (!holdTrailBytes(run, frame, int64_t(chunks) * TraceStore::kChunkBytes)) return false;
        frame.traceStore.resize(end);
    }
    for (size_t t = 0; t < count; ++t) frame.traceStore[column * count + t] = run.point(frame.traced[t]);

    uint8_t* page = run.page.image;
    if (page == nullptr) return true;
    bool opaque = !circlesMove(frame) && sameShape(frame.entryImage.header(), page);
    if (!sameShape(frame.trailLayer.image, page) || frame.layerOpaque != opaque || frame.layerColumns > column) {
        releaseTrailLayer(run, frame);
        int width = imageWidth(page), height = imageHeight(page), depth = imageBytesPerPixel(page);
        int64_t bytes = int64_t(imageByteSize(width, height, depth));
        if (!holdTrailBytes(run, frame, bytes)) return false;
        frame.trailLayer.image = createImage(width, height, depth);
        if (frame.trailLayer.image == nullptr) {
            run.heldBytes -= bytes;
            frame.trailBytes -= bytes;
            return false;
        }
        if (opaque) frame.entryImage.restore(frame.trailLayer.image);
        frame.layerOpaque = opaque;
    }
    uint8_t* layer = frame.trailLayer.image;
    size_t firstNew = frame.layerColumns;
    for (size_t c = firstNew; c <= column; ++c) {
        for (size_t t = 0; t < count; ++t) drawPointMark(layer, frame.traceStore[c * count + t]);
    }
    frame.layerColumns = column + 1;
    if (!opaque) {
        blit(page, 0, 0, layer, BlitMode::Transparent);
    } else if (frame.pageHasTrail && firstNew == column) {
        for (size_t t = 0; t < count; ++t) drawPointMark(page, frame.traceStore[column * count + t]);
    } else {
        // Nothing but the entry image is on the page yet (no circle moved): the layer is the page.
        std::copy(layer, layer + imageByteSize(imageWidth(page), imageHeight(page), imageBytesPerPixel(page)), page);
    }
    return true;
}

}  // namespace

void prepareInteraction(Run& run, Frame& frame) {
    forEachInstruction(run, frame, [&](const int32_t* f) {
        int32_t op = opcodeOf(f[0]);
        if (op == kOpClickable) {
            std::vector<int32_t> points;
            addPointList(f, points);
            for (int32_t p : points) frame.clickables.push_back({p, 0, kPathFree});
        } else if (op == kOpClickableAlongLine) {
            frame.clickables.push_back({targetOf(f[0]), f[1], kPathLine});
        } else if (op == kOpClickableAlongCircle) {
            frame.clickables.push_back({targetOf(f[0]), f[1], kPathCircle});
        }
    });
    // A press that started the call (a click on a menu, say) must not grab a point at once.
    while (!displayQuitRequested() && readMouse().buttons >= 1) {
    }
    frame.grabbed = -1;
    frame.entryImage.take(run.page.image);
}

void prepareAnimation(Run& run, Frame& frame) {
    bool countRead = false;
    forEachInstruction(run, frame, [&](const int32_t* f) {
        int32_t op = opcodeOf(f[0]);
        int32_t target = targetOf(f[0]);
        switch (op) {
        case kOpStepPoint: frame.steps.push_back({target, 1, 0, kPathFree, fixedValue(f[1]), fixedValue(f[2]), 0}); break;
        case kOpStepCircle:
            frame.steps.push_back({target, 3, 0, kPathFree, fixedValue(f[1]), fixedValue(f[2]), fixedValue(f[3])});
            break;
        case kOpStepPointAlongLine: frame.steps.push_back({target, 1, f[1], kPathLine, fixedValue(f[2]), 0, 0}); break;
        case kOpStepCircleAlongLine:
            frame.steps.push_back({target, 3, f[1], kPathLine, fixedValue(f[2]), 0, fixedValue(f[3])});
            break;
        case kOpStepPointAlongCircle: frame.steps.push_back({target, 1, f[1], kPathCircle, fixedValue(f[2]), 0, 0}); break;
        case kOpStepCircleAlongCircle:
            frame.steps.push_back({target, 3, f[1], kPathCircle, fixedValue(f[2]), 0, fixedValue(f[3])});
            break;
        case kOpTrace: addPointList(f, frame.traced); break;
        case kOpRepeat:
            if (!countRead) frame.repeatCount = f[1] == -1 ? 1 : f[1];
            countRead = true;
            break;
        default: break;
        }
    });
    // The trace store grows with the passes, so a REPEAT count of two thousand million costs
    // nothing up front; its memory counts toward the run's limit as it grows.
}

Flow interactionBetweenPasses(Run& run, Frame& frame) {
    frame.snapshot.take(run.page.image);
    if (frame.pass == 0) return Flow::next();
    return frame.pace == kFast ? interactionFast(run, frame) : interactionSlow(run, frame);
}

namespace {

// At FAST every frame lasts the frame period: the deadlines advance by whole periods from the
// first frame, so the time the body takes to draw is part of the frame, not added to it. A run
// that fell more than a period behind (a halt, a body slower than the period) starts afresh.
int32_t waitForFrame(Frame& frame) {
    double period = std::max(settings.frameMillis, 1) / 1000.0;
    double now = displayTimer();
    if (frame.nextFrameAt < 0 || now > frame.nextFrameAt + period) frame.nextFrameAt = now + period;
    int32_t event = waitUntil(frame.nextFrameAt);
    if (event == 0) frame.nextFrameAt += period;
    return event;
}

}  // namespace

Flow animationBetweenPasses(Run& run, Frame& frame) {
    if (frame.pendingEvent == 0) {
        frame.pendingEvent = frame.pace == kFast ? waitForFrame(frame) : waitMs(settings.stepPause);
    }
    if (displayQuitRequested()) return Flow::finish(0);
    restoreForPass(run, frame);
    int32_t action = takeBarAction(InputEvent::fromWord(frame.pendingEvent));
    if (action == kBarNone) frame.pendingEvent = 0;  // an event that is no bar action is used up here
    if (action == kBarStopResume) {
        int32_t after = haltUntilAction(frame);
        if (after == kBarReplay) return Flow::replay();
        if (after == kBarExit || after == kBarNone) return Flow::finish(0);
    }
    if (action == kBarReplay) {
        frame.pendingEvent = 0;
        return Flow::replay();
    }
    if (action == kBarExit) return Flow::finish(0);
    for (StepEntry& step : frame.steps) applyStep(run, frame, step);
    if (!drawTrails(run, frame)) return Flow::finish(runtimeErrorCode(frame.block, kRunErrTrailMemory));
    if (frame.pace != kFast) showPage(run.page);
    return Flow::next();
}
