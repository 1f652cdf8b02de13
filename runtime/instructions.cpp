// instructions.cpp - the instructions that declare, build, copy, fill and mark points, lines
// and circles.
//
// [SECTION] Operands and defaults
// [SECTION] Points
// [SECTION] Lines and circles
// [SECTION] Fills
// [SECTION] Marks
// [SECTION] Dispatch
//
// Lengths in the program are 16.16 fixed point, angles handed to the constructions stay in
// 1/256 degree. Inside a CONSTRUCTION every object operand is first translated to the caller's
// object (substitute). The constructions draw at the procedure's pace, or compute only (mode 4)
// when the object is hidden or was undefined before the instruction.
#include <cmath>

#include "animation/input.h"
#include "constructions/constructions.h"
#include "drawing/draw.h"
#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "runtime/machine.h"

namespace {

// An operand the program left out. orDefault swaps it for a fallback.
constexpr int32_t kAbsent = -1;
// 16.16 fixed point: a raw 65536 is 1.0, and a field of 98304 reads as 1.5.
constexpr double kFixed = 65536.0;
// Radians to 1/256 degree: (180 / π) × 256 ≈ 14667 units per radian.
constexpr double kUnitsPerRadian = 180.0 * 256.0 / 3.14159265358979;

// ---- [SECTION] Operands and defaults --------------------------------------------------------

double fixedValue(int32_t field) { return double(field) / kFixed; }

// Value-initialising first leaves every field other than x and y zero.
Point at(double x, double y) {
    Point p{};
    p.x = x;
    p.y = y;
    return p;
}

// Object operand of the expected type (1 point, 2 line, 3 circle), translated for a CONSTRUCTION.
int32_t obj(const Frame& frame, int32_t index, int32_t type) { return substitute(frame, index, type); }

const Font& sansFont(int32_t size) { return builtinFont(false, pickFontSize(size)); }
const Font& greekFont(int32_t size) { return builtinFont(true, pickFontSize(size)); }

// Only exactly −1 counts as absent. Other negative values are passed through unchanged.
int32_t orDefault(int32_t value, int32_t fallback) { return value == kAbsent ? fallback : value; }

// Visibility of a line or circle and the drawing mode for rebuilding it: the pace when it is
// shown and was defined before this instruction, else compute only.
int32_t prepareObject(Run& run, Frame& frame, int32_t index, uint8_t bit, bool hidden, bool defined) {
    // The shown bit is updated before anything else, so a hidden or compute-only rebuild still
    // records the new visibility. `defined` was sampled from the old value, so a first definition
    // is always computed without drawing.
    uint8_t& flags = run.flags(index);
    flags = hidden ? uint8_t(flags & ~bit) : uint8_t(flags | bit);
    if (hidden || !defined) return kComputeOnly;
    ensureWindow(run, frame);
    return frame.pace;
}

int32_t prepareLine(Run& run, Frame& frame, int32_t index, bool hidden) {
    return prepareObject(run, frame, index, kLineShown, hidden, !isUndefined(run.line(index)));
}

int32_t prepareCircle(Run& run, Frame& frame, int32_t index, bool hidden) {
    return prepareObject(run, frame, index, kCircleShown, hidden, !isUndefined(run.circle(index)));
}

// After a line or circle: the construction has shown its own steps; the page is shown unless
// the procedure runs at FAST or nothing was drawn.
void afterConstruction(Run& run, const Frame& frame, int32_t mode) {
    // In compute-only mode nothing reached the page, so there is nothing to show.
    if (mode != kComputeOnly) showAfterDrawing(run, frame);
}

}  // namespace

// Bundles the page's canvas, the drawing mode and the pending event that the construction routines
// receive.
Stage constructionStage(Run& run, Frame& frame, int32_t mode) {
    return Stage{run.page.canvas(), mode, frame.pendingEvent};
}

int32_t angleUnits(double radians) {
    // Rounds to the nearest unit, then clamps to ±2147483647 so the int conversion cannot
    // overflow. NaN fails the first comparison and takes the lower bound. Example: π/2 gives
    // 23040.
    double units = std::nearbyint(radians * kUnitsPerRadian);
    if (!(units > -2147483647.0)) return -2147483647;  // also NaN
    if (units > 2147483647.0) return 2147483647;
    return int32_t(units);
}

// ---- [SECTION] Points ---------------------------------------------------------------------------

void finishPoint(Run& run, Frame& frame, int32_t index, bool hidden, const Pen& pen,
                 int32_t rulerFrom) {
    Point& p = run.point(index);
    // Pen fields left at −1 take the defaults from settings.
    p.shape = int16_t(orDefault(pen.style, settings.pointShape()));
    p.colour = uint32_t(orDefault(pen.colour, int32_t(settings.lineColour)));
    p.width = int16_t(orDefault(pen.width, settings.pointSize()));
    uint8_t& flags = run.flags(index);
    flags = hidden ? uint8_t(flags & ~kPointShown) : uint8_t(flags | kPointShown);
    // When hidden or undefined, the style and flag are still stored but nothing is drawn.
    if (hidden || isUndefined(p)) return;
    ensureWindow(run, frame);
    uint8_t* page = run.page.image;
    Point shown = p;  // the record may move if a later call touched the stores; draw a copy
    drawPointMark(page, shown);
    // At FAST the mark is drawn but the page is shown later.
    if (frame.pace == kFast) return;
    if (frame.pace == kPace) {
        showPage(run.page);
        pauseIfQuiet(frame);
        return;
    }
    // SLOW: the pencil (and for a point measured from another, the ruler) shown, then removed.
    frame.snapshot.take(page);
    // A pencil colour of −1 in settings means using the point's own colour.
    int32_t pencil = int32_t(settings.pencilColour) == -1 ? int32_t(shown.colour) : int32_t(settings.pencilColour);
    drawPencil(page, shown, 1.0, double(settings.pencilLength()), uint32_t(pencil));
    if (rulerFrom >= 0) {
        drawRuler(page, run.point(rulerFrom), shown, 0, double(settings.rulerBreadth()),
                  settings.rulerColour, 10);
    }
    showPage(run.page);
    pauseIfQuiet(frame);
    // The snapshot was taken after the point mark was drawn, so restoring it removes the pencil
    // and ruler but keeps the point.
    frame.snapshot.restore(page);
    showPage(run.page);
    pauseIfQuiet(frame);
}


// Field layout: target, x and y in fixed point, then style, colour and width.
void pointInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden) {
    int32_t p = obj(frame, targetOf(f[0]), kTypePoint);
    Point& pt = run.point(p);
    pt.x = fixedValue(f[1]);
    pt.y = fixedValue(f[2]);
    finishPoint(run, frame, p, hidden, Pen{f[3], f[4], f[5]});
}

void crossInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden) {
    int32_t p = obj(frame, targetOf(f[0]), kTypePoint);
    Line l = run.line(obj(frame, f[1], kTypeLine));
    Line m = run.line(obj(frame, f[2], kTypeLine));
    run.point(p) = PLX_LINECROSS(&l, &m);
    finishPoint(run, frame, p, hidden, Pen{f[3], f[4], f[5]});
}

void middleInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden) {
    int32_t p = obj(frame, targetOf(f[0]), kTypePoint);
    Point a = run.point(obj(frame, f[1], kTypePoint));
    Point b = run.point(obj(frame, f[2], kTypePoint));
    Point& pt = run.point(p);
    // With an undefined input, the result is undefined and finishPoint is skipped, so the point's
    // style and flags stay unchanged and nothing is drawn.
    if (isUndefined(a) || isUndefined(b)) {
        pt.x = UNDEFINED;
        pt.y = UNDEFINED;
        return;
    }
    pt.x = (a.x + b.x) / 2;
    pt.y = (a.y + b.y) / 2;
    finishPoint(run, frame, p, hidden, Pen{f[3], f[4], f[5]});
}

void advanceInstruction(Run& run, Frame& frame, int32_t opcode, const int32_t* f, bool hidden) {
    int32_t p = obj(frame, targetOf(f[0]), kTypePoint);
    int32_t a = obj(frame, f[1], kTypePoint);
    Point from = run.point(a);
    double distance = fixedValue(f[3]);
    if (opcode == kOpAdvanceTo) {
        Point towards = run.point(obj(frame, f[2], kTypePoint));
        run.point(p) = PLX_ADVANCETOPOINT(&from, &towards, &distance);
    } else {
        Line along = run.line(obj(frame, f[2], kTypeLine));
        run.point(p) = PLX_ADVANCEONLINE(&from, &along, &distance);
    }
    // Passing `a` as rulerFrom makes SLOW pace show a ruler from the start point to the new point.
    finishPoint(run, frame, p, hidden, Pen{f[4], f[5], f[6]}, a);
}

// Two points from one routine (crossings with circles, arc ends), both finished in turn.
void pointPairInstruction(Run& run, Frame& frame, int32_t opcode, const int32_t* f, bool hidden) {
    // The two results go to f[0] and f[1]. The style fields start at 4 when two objects follow, or
    // at 3 for arc ends, which take a single circle.
    int32_t p = obj(frame, targetOf(f[0]), kTypePoint);
    int32_t q = obj(frame, f[1], kTypePoint);
    Point first{}, second{};
    int32_t styleField = 4;
    if (opcode == kOpCircleEnd) {
        arcEnds(run.circle(obj(frame, f[2], kTypeCircle)), first, second);
        styleField = 3;
    } else if (opcode == kOpCrossCircles) {
        Circle k1 = run.circle(obj(frame, f[2], kTypeCircle));
        Circle k2 = run.circle(obj(frame, f[3], kTypeCircle));
        PLX_CIRCLECROSS(&k1, &k2, &first, &second);
    } else {
        // The two line-and-circle crossings differ only in operand order: the circle is in f[2]
        // for kOpCrossCircleLine and in f[3] otherwise.
        bool circleFirst = opcode == kOpCrossCircleLine;
        Circle k = run.circle(obj(frame, circleFirst ? f[2] : f[3], kTypeCircle));
        Line l = run.line(obj(frame, circleFirst ? f[3] : f[2], kTypeLine));
        PLX_LINECIRCLECROSS(&l, &k, &first, &second);
    }
    run.point(p) = first;
    run.point(q) = second;
    Pen pen{f[styleField], f[styleField + 1], f[styleField + 2]};
    finishPoint(run, frame, p, hidden, pen);
    finishPoint(run, frame, q, hidden, pen);
}

// ---- [SECTION] Lines and circles ----------------------------------------------------------------

void lineByCoordinates(Run& run, Frame& frame, const int32_t* f, bool hidden) {
    int32_t l = obj(frame, targetOf(f[0]), kTypeLine);
    int32_t mode = prepareLine(run, frame, l, hidden);
    Point a = at(fixedValue(f[1]), fixedValue(f[2]));
    Point b = at(fixedValue(f[3]), fixedValue(f[4]));
    run.line(l) = makeLine(constructionStage(run, frame, mode), a, b, Pen{f[5], f[6], f[7]});
    afterConstruction(run, frame, mode);
}

void linePolarByCoordinates(Run& run, Frame& frame, const int32_t* f, bool hidden) {
    int32_t l = obj(frame, targetOf(f[0]), kTypeLine);
    int32_t mode = prepareLine(run, frame, l, hidden);
    Point p = at(fixedValue(f[1]), fixedValue(f[2]));
    // The reference line is horizontal through p, with direction (100, 0), so the angle in f[3] is
    // measured from the horizontal.
    Line horizontal{};
    horizontal.x = p.x;
    horizontal.y = p.y;
    horizontal.dx = 100;
    horizontal.dy = 0;
    run.line(l) = makeLinePolar(constructionStage(run, frame, mode), p, horizontal, f[3],
                                Pen{f[4], f[5], f[6]});
    afterConstruction(run, frame, mode);
}

void circleByCoordinates(Run& run, Frame& frame, const int32_t* f, bool hidden) {
    int32_t k = obj(frame, targetOf(f[0]), kTypeCircle);
    int32_t mode = prepareCircle(run, frame, k, hidden);
    double x = fixedValue(f[1]), y = fixedValue(f[2]);
    Point centre = at(x, y);
    // The radius f[3] is turned into a second point at that distance from the centre along y, the
    // form makeCircleP takes.
    Point through = at(x, y + fixedValue(f[3]));
    run.circle(k) = makeCircleP(constructionStage(run, frame, mode), centre, through, f[6], f[7],
                                Pen{-1, f[4], f[5]});
    afterConstruction(run, frame, mode);
}

void moveCircleInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden) {
    int32_t k = obj(frame, targetOf(f[0]), kTypeCircle);
    Point centre = run.point(obj(frame, f[1], kTypePoint));
    // The old circle is copied before it is replaced. Its radius and arc angles (converted back to
    // 1/256 degree) are kept, and so are its colour and width unless new ones are given.
    Circle old = run.circle(k);
    int32_t colour = orDefault(f[2], int32_t(old.colour));
    int32_t width = orDefault(f[3], old.width);
    int32_t start = angleUnits(old.startAngle);
    int32_t end = angleUnits(old.endAngle);
    int32_t mode = prepareCircle(run, frame, k, hidden);
    Point through = at(centre.x, centre.y + old.radius);
    run.circle(k) = makeCircleP(constructionStage(run, frame, mode), centre, through, start, end,
                                Pen{-1, colour, width});
    afterConstruction(run, frame, mode);
}

void lineFromObjects(Run& run, Frame& frame, int32_t opcode, const int32_t* f, bool hidden) {
    int32_t l = obj(frame, targetOf(f[0]), kTypeLine);
    int32_t mode = prepareLine(run, frame, l, hidden);
    Stage stage = constructionStage(run, frame, mode);
    Line result{};
    if (opcode == kOpBisector) {
        Line m = run.line(obj(frame, f[1], kTypeLine));
        Line n = run.line(obj(frame, f[2], kTypeLine));
        result = makeBisector(stage, m, n, Pen{f[3], f[4], f[5]});
    } else if (opcode == kOpLinePolarFrom) {
        Point p = run.point(obj(frame, f[1], kTypePoint));
        Line m = run.line(obj(frame, f[2], kTypeLine));
        result = makeLinePolar(stage, p, m, f[3], Pen{f[4], f[5], f[6]});
    } else {
        Point a = run.point(obj(frame, f[1], kTypePoint));
        Point b = run.point(obj(frame, f[2], kTypePoint));
        Pen pen{f[3], f[4], f[5]};
        // kOpMidline uses makeMidLine. Every other opcode reaching this branch builds the line
        // through a and b.
        result = opcode == kOpMidline ? makeMidLine(stage, a, b, pen) : makeLine(stage, a, b, pen);
    }
    run.line(l) = result;
    afterConstruction(run, frame, mode);
}

void tangentInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden) {
    int32_t l = obj(frame, targetOf(f[0]), kTypeLine);
    int32_t m = obj(frame, f[1], kTypeLine);
    // Both lines get the new visibility, but only m's mode controls drawing.
    prepareLine(run, frame, l, hidden);
    int32_t mode = prepareLine(run, frame, m, hidden);
    Point p = run.point(obj(frame, f[2], kTypePoint));
    Circle k = run.circle(obj(frame, f[3], kTypeCircle));
    Line other = run.line(m);
    Line result = makeTangent(constructionStage(run, frame, mode), p, k, other, Pen{f[4], f[5], f[6]});
    // The copy of m handed to makeTangent is stored back into m, so any change the routine makes
    // through it is kept.
    run.line(m) = other;
    run.line(l) = result;
    afterConstruction(run, frame, mode);
}

void circleFromObjects(Run& run, Frame& frame, int32_t opcode, const int32_t* f, bool hidden) {
    int32_t k = obj(frame, targetOf(f[0]), kTypeCircle);
    int32_t mode = prepareCircle(run, frame, k, hidden);
    Stage stage = constructionStage(run, frame, mode);
    Circle result{};
    if (opcode == kOpArcLines) {
        Line l = run.line(obj(frame, f[1], kTypeLine));
        Line m = run.line(obj(frame, f[2], kTypeLine));
        result = makeArcLines(stage, l, m, f[3], Pen{-1, f[4], f[5]});
    } else if (opcode == kOpCircleTangent) {
        Point a = run.point(obj(frame, f[1], kTypePoint));
        Line l = run.line(obj(frame, f[2], kTypeLine));
        result = makeCircleTangent(stage, a, l, f[5], f[6], Pen{-1, f[3], f[4]});
    } else {
        Point a = run.point(obj(frame, f[1], kTypePoint));
        Point b = run.point(obj(frame, f[2], kTypePoint));
        if (opcode == kOpArc) {
            // When the span is omitted, the default from settings is used.
            int32_t span = orDefault(f[3], settings.arcSpan());
            result = makeArc(stage, a, b, span, Pen{-1, f[4], f[5]});
        } else {
            // As in circleByCoordinates, the first point is the centre and the second lies on the
            // circle. f[5] and f[6] are the arc's angles.
            result = makeCircleP(stage, a, b, f[5], f[6], Pen{-1, f[3], f[4]});
        }
    }
    run.circle(k) = result;
    afterConstruction(run, frame, mode);
}

void startLineInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden) {
    int32_t l = obj(frame, targetOf(f[0]), kTypeLine);
    int32_t p = obj(frame, f[1], kTypePoint);
    int32_t mode = prepareLine(run, frame, l, hidden);
    uint8_t& flags = run.flags(p);
    // The end point's visibility follows the line's. Its record is copied, passed to
    // makeStartLine, and stored back afterwards.
    flags = hidden ? uint8_t(flags & ~kPointShown) : uint8_t(flags | kPointShown);
    Point a = run.point(obj(frame, f[2], kTypePoint));
    Point end = run.point(p);
    Line result = makeStartLine(constructionStage(run, frame, mode), a, end, f[3], f[4],
                                Pen{f[5], f[6], f[7]});
    run.point(p) = end;
    run.line(l) = result;
    afterConstruction(run, frame, mode);
}

// ---- [SECTION] Fills ------------------------------------------------------------------------------

// At FAST the page is shown at the procedure's REPEAT (or a WAITALWAYS), not after each fill.
static void afterFill(Run& run, Frame& frame) {
    if (frame.pace == kFast) return;
    showPage(run.page);
    pauseIfQuiet(frame);
}

void fillTriangleInstruction(Run& run, Frame& frame, const int32_t* f) {
    Point a = run.point(obj(frame, targetOf(f[0]), kTypePoint));
    Point b = run.point(obj(frame, f[1], kTypePoint));
    Point d = run.point(obj(frame, f[2], kTypePoint));
    // When the colour is omitted, the fill uses the first point's colour. Only the low byte of
    // f[4] is passed on.
    int32_t colour = orDefault(f[3], int32_t(a.colour));
    ensureWindow(run, frame);
    fillTriangle(run.page.image, a, b, d, uint32_t(colour), f[4] & 255);
    afterFill(run, frame);
}

void fillCircleInstruction(Run& run, Frame& frame, const int32_t* f) {
    Circle& k = run.circle(obj(frame, targetOf(f[0]), kTypeCircle));
    // When the colour is omitted, the fill uses the circle's own colour.
    int32_t colour = orDefault(f[1], int32_t(k.colour));
    ensureWindow(run, frame);
    fillCircle(run.page.image, k, uint32_t(colour), f[2] & 255);
    afterFill(run, frame);
}

// ---- [SECTION] Marks ----------------------------------------------------------------------------

static void afterMark(Run& run, const Frame& frame) { showAfterDrawing(run, frame); }

void markPointInstruction(Run& run, Frame& frame, const int32_t* f) {
    int32_t index = obj(frame, targetOf(f[0]), kTypePoint);
    Point p = run.point(index);
    ensureWindow(run, frame);
    // The point's mark is redrawn before its name label is placed.
    drawPointMark(run.page.image, p);
    markPoint(run.page.image, p, run.name(kTypePoint, index).c_str(), sansFont(f[1]), orDefault(f[2], 1));
    afterMark(run, frame);
}

// End points of a line mark: the two named points, or the line's anchor and anchor + direction.
static bool markLineEnds(Run& run, const Frame& frame, const int32_t* f, const Line& l, Point& e1, Point& e2) {
    // Field 1 with bits 16..19 clear is read as a point operand. Otherwise it is the line form,
    // whose values sit in the low 16 bits of fields 1 onward.
    bool pointForm = (uint32_t(f[1]) & 0x000F0000u) == 0;
    if (pointForm) {
        e1 = run.point(obj(frame, f[1], kTypePoint));
        e2 = run.point(obj(frame, f[2], kTypePoint));
    } else {
        e1 = at(l.x, l.y);
        e2 = at(l.x + l.dx, l.y + l.dy);
    }
    // Both ends take the line's colour, whichever form supplied them.
    e1.colour = l.colour;
    e2.colour = l.colour;
    return pointForm;
}

// A value of a line mark: fields 3.. in the point form, the low 16 bits of fields 1.. otherwise.
static int32_t markValue(const int32_t* f, bool pointForm, int k) {
    // Example: in the point form k = 1 reads f[4]; in the line form k = 1 reads f[2] & 0xFFFF.
    return pointForm ? f[3 + k] : int32_t(uint32_t(f[1 + k]) & 0xFFFF);
}

static bool lowBitsAllOnes(int32_t v) { return (uint32_t(v) & 0xFFFF) == 0xFFFF; }

void markLineInstruction(Run& run, Frame& frame, const int32_t* f) {
    int32_t index = obj(frame, targetOf(f[0]), kTypeLine);
    Line l = run.line(index);
    Point e1{}, e2{};
    bool pointForm = markLineEnds(run, frame, f, l, e1, e2);
    int32_t size = markValue(f, pointForm, 0);
    // The absent test looks at the raw field, f[4] or f[2], before any masking.
    int32_t side = f[pointForm ? 4 : 2] == kAbsent ? 0 : markValue(f, pointForm, 1);
    ensureWindow(run, frame);
    markLine(run.page.image, e1, e2, run.name(kTypeLine, index).c_str(), sansFont(size), side);
    afterMark(run, frame);
}

void markNumberLineInstruction(Run& run, Frame& frame, const int32_t* f) {
    int32_t index = obj(frame, targetOf(f[0]), kTypeLine);
    Line l = run.line(index);
    Point e1{}, e2{};
    bool pointForm = markLineEnds(run, frame, f, l, e1, e2);
    int32_t unit = markValue(f, pointForm, 0);
    int32_t size = markValue(f, pointForm, 1);
    int32_t side = markValue(f, pointForm, 2);
    // A value whose low 16 bits are all ones, which includes kAbsent, falls back to unit 1, size
    // 18 or side 0.
    if (lowBitsAllOnes(unit)) unit = 1;
    if (lowBitsAllOnes(size)) size = 18;
    if (lowBitsAllOnes(side)) side = 0;
    // A point one unit behind E1 along the line. If E1 lies between it and E2, the two ends are
    // ordered against the line's direction.
    double back = -1.0;
    Point behind = PLX_ADVANCEONLINE(&e1, &l, &back);
    if (PLX_ISBETWEEN(&e1, &behind, &e2) != 0) side += 256;  // the line runs from E2 towards E1
    ensureWindow(run, frame);
    markAndNumberLine(run.page.image, e1, e2, run.name(kTypeLine, index).c_str(), sansFont(size), side, unit);
    afterMark(run, frame);
}

void markAngleInstruction(Run& run, Frame& frame, int32_t opcode, const int32_t* f) {
    // The two forms swap their radius defaults: 50 plain and 35 numbered for lines, 35 plain and
    // 50 numbered for points.
    bool withNumber = opcode == kOpMarkNumberAngleLines || opcode == kOpMarkNumberAnglePoints;
    ensureWindow(run, frame);
    if (opcode == kOpMarkAngleLines || opcode == kOpMarkNumberAngleLines) {
        Line l = run.line(obj(frame, targetOf(f[0]), kTypeLine));
        Line m = run.line(obj(frame, f[1], kTypeLine));
        const std::string& text = run.name(kTypeLiteralString, f[2]);
        double radius = orDefault(f[5], withNumber ? 35 : 50);
        markAngle(run.page.image, l, m, text.c_str(), greekFont(f[3]), orDefault(f[4], 0), radius, withNumber);
    } else {
        Point a = run.point(obj(frame, targetOf(f[0]), kTypePoint));
        Point b = run.point(obj(frame, f[1], kTypePoint));
        Point d = run.point(obj(frame, f[2], kTypePoint));
        const std::string& text = run.name(kTypeLiteralString, f[3]);
        double radius = orDefault(f[5], withNumber ? 50 : 35);
        markAnglePoints(run.page.image, a, b, d, text.c_str(), greekFont(f[4]), radius, withNumber);
    }
    afterMark(run, frame);
}


// ---- [SECTION] Dispatch --------------------------------------------------------------------------

void copyInstruction(Run& run, Frame& frame, int32_t opcode, const int32_t* f) {
    // At most one branch matches. Each copies the whole record, style included, and leaves the
    // target's shown flags untouched.
    int32_t to = targetOf(f[0]);
    if (opcode == kOpCopyPoint) run.point(obj(frame, to, kTypePoint)) = run.point(obj(frame, f[1], kTypePoint));
    if (opcode == kOpCopyLine) run.line(obj(frame, to, kTypeLine)) = run.line(obj(frame, f[1], kTypeLine));
    if (opcode == kOpCopyCircle) run.circle(obj(frame, to, kTypeCircle)) = run.circle(obj(frame, f[1], kTypeCircle));
}

void revertInstruction(Run& run, Frame& frame, const int32_t* f) {
    Line& l = run.line(obj(frame, targetOf(f[0]), kTypeLine));
    // Reversing the direction keeps the anchor in place. Nothing is redrawn.
    l.dx = -l.dx;
    l.dy = -l.dy;
}

void orderLinesInstruction(Run& run, Frame& frame, const int32_t* f) {
    Line& l = run.line(obj(frame, targetOf(f[0]), kTypeLine));
    Line& m = run.line(obj(frame, f[1], kTypeLine));
    // Works on copies and then stores both back, so the two lines are written together.
    Line a = l, b = m;
    PLX_SETSMALLERANGLE(&a, &b);
    l = a;
    m = b;
}

// Applies the same rule as prepareObject, but reads the circle's existing shown flag instead of
// setting it.
int32_t circleDrawingMode(Run& run, Frame& frame, int32_t index) {
    if ((run.flags(index) & kCircleShown) == 0 || isUndefined(run.circle(index))) return kComputeOnly;
    ensureWindow(run, frame);
    return frame.pace;
}
