// Undefined objects in every argument position of every routine give that routine's undefined
// result; only x (an equation's intercept) decides, by exact equality.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry_test_support.h"

namespace {

// Stricter than isUndefined, which reads only x: a routine's undefined Point result must carry
// UNDEFINED in both coordinates and zero in colour, width and shape, so a result that kept any
// input field fails.
bool isUndefinedRecord(const Point& p) { return p.x == UNDEFINED && p.y == UNDEFINED && p.colour == 0 && p.width == 0 && p.shape == 0; }
// The undefined Line also has a zero direction (dx, dy) and zero colour, style and width.
bool isUndefinedRecord(const Line& l)
{
    return l.x == UNDEFINED && l.y == UNDEFINED && l.dx == 0 && l.dy == 0 && l.colour == 0 && l.style == 0 && l.width == 0;
}
// The undefined Circle also has a zero radius, zero start and end angles, and zero colour and
// width.
bool isUndefinedRecord(const Circle& k)
{
    return k.x == UNDEFINED && k.y == UNDEFINED && k.radius == 0 && k.startAngle == 0 && k.endAngle == 0 && k.colour == 0 &&
           k.width == 0;
}

// One routine: how many object arguments it tests, and a check that, given which of them are
// undefined (bit i for argument i), the result is the undefined one.
struct Routine {
    // Printed by SCOPED_TRACE, so a failure names the routine.
    std::string name;
    // Number of object arguments. The test tries masks 1 to 2^objects − 1. For example, 2 objects
    // give masks 1, 2 and 3: first undefined, second undefined, then both.
    int objects;
    // Builds the arguments for the given mask with P, L or K, calls the routine and EXPECTs its
    // undefined result.
    std::function<void(unsigned mask)> check;
};

// Argument i of a case: the defined value, or the undefined record when bit i of mask is set.
Point P(unsigned mask, int i, Point p) { return (mask >> i) & 1 ? undefinedPoint() : p; }
// L and K pick by the same bit as P. For example, mask 2 (binary 10) gives the defined value for
// argument 0 and the undefined record for argument 1.
Line L(unsigned mask, int i, Line l) { return (mask >> i) & 1 ? undefinedLine() : l; }
Circle K(unsigned mask, int i, Circle k) { return (mask >> i) & 1 ? undefinedCircle() : k; }

// The inputs and the table are function-local statics, built on the first call. The capture-less
// lambdas can name p, q, l and the rest because a static needs no capture, and the returned
// reference stays valid for the whole test run.
const std::vector<Routine>& routines()
{
    // The defined inputs have nonzero colours, widths and shapes, so a result that copied an
    // input's extra fields could not pass the all-zero checks.
    static const Point p = pt(3, 4, 0x12, 2, 1), q = pt(10, -2, 0x34, 3, 2);
    static const Line l = ln(1, 1, 2, 1, 0x56, 0x0F0F, 2), m = ln(0, 5, 1, -3, 0x78);
    static const Circle k = circ(5, 5, 4, 0x9A, 2), k2 = circ(8, 5, 4);
    // The one scalar argument, passed by address to every routine in the table that takes one.
    static double d = 1.5;
    static const std::vector<Routine> table = {
        {"MAKELINE", 2, [](unsigned s) { Point a = P(s, 0, p), b = P(s, 1, q); EXPECT_TRUE(isUndefinedRecord(PLX_MAKELINE(&a, &b))); }},
        {"MAKELINEPOLAR", 1, [](unsigned s) { Point a = P(s, 0, p); EXPECT_TRUE(isUndefinedRecord(PLX_MAKELINEPOLAR(&a, &d))); }},
        {"MAKERIGHTANGLE", 2, [](unsigned s) { Point a = P(s, 0, p); Line b = L(s, 1, l); EXPECT_TRUE(isUndefinedRecord(PLX_MAKERIGHTANGLE(&a, &b))); }},
        {"MAKEANGLE", 2, [](unsigned s) { Point a = P(s, 0, p); Line b = L(s, 1, l); EXPECT_TRUE(isUndefinedRecord(PLX_MAKEANGLE(&a, &b, &d))); }},
        {"ADVANCEONLINE", 2, [](unsigned s) { Point a = P(s, 0, p); Line b = L(s, 1, l); EXPECT_TRUE(isUndefinedRecord(PLX_ADVANCEONLINE(&a, &b, &d))); }},
        {"ADVANCETOPOINT", 2, [](unsigned s) { Point a = P(s, 0, p), b = P(s, 1, q); EXPECT_TRUE(isUndefinedRecord(PLX_ADVANCETOPOINT(&a, &b, &d))); }},
        {"ROTATEPOINT", 2, [](unsigned s) { Point a = P(s, 0, p), b = P(s, 1, q); EXPECT_TRUE(isUndefinedRecord(PLX_ROTATEPOINT(&a, &b, &d))); }},
        {"MAKEARC", 2, [](unsigned s) { Point a = P(s, 0, p), b = P(s, 1, q); EXPECT_TRUE(isUndefinedRecord(PLX_MAKEARC(&a, &b, &d))); }},
        {"DISTANCE", 2, [](unsigned s) { Point a = P(s, 0, p), b = P(s, 1, q); EXPECT_EQ(PLX_DISTANCE(&a, &b), 0.0); }},
        {"LINEDISTANCE", 2, [](unsigned s) { Point a = P(s, 0, p); Line b = L(s, 1, l); EXPECT_EQ(PLX_LINEDISTANCE(&a, &b), 0.0); }},
        {"LINEDISTANCEEQUAT", 2, [](unsigned s) {
             // An equation has no helper like P. Bit 1 is tested directly, so mask 2 or 3 makes
             // the equation undefined and mask 1 or 3 makes the point undefined.
             Point a = P(s, 0, p);
             LineEquation e = (s & 2) ? undefinedEquation() : LineEquation{2, 1, 0, 0, 0};
             EXPECT_EQ(PLX_LINEDISTANCEEQUAT(&a, &e), 0.0);
         }},
        {"ABSANGLE", 1, [](unsigned s) { Line a = L(s, 0, l); EXPECT_EQ(PLX_ABSANGLE(&a), UNDEFINED); }},
        {"ANGLE", 2, [](unsigned s) { Line a = L(s, 0, l), b = L(s, 1, m); EXPECT_EQ(PLX_ANGLE(&a, &b), UNDEFINED); }},
        {"EQUATTOVECTORIAL", 1, [](unsigned) { LineEquation e = undefinedEquation(); EXPECT_TRUE(isUndefinedRecord(PLX_EQUATTOVECTORIAL(&e))); }},
        {"VECTORIALTOEQUAT", 1, [](unsigned) {
             // With objects = 1, only mask 1 runs, so the mask is ignored and the one line is
             // always the undefined record.
             Line a = undefinedLine();
             LineEquation e = PLX_VECTORIALTOEQUAT(&a);
             // The undefined equation is UNDEFINED in both slope and intercept, with colour, width
             // and style zero.
             EXPECT_EQ(e.slope, UNDEFINED);
             EXPECT_EQ(e.intercept, UNDEFINED);
             EXPECT_EQ(e.colour, 0u);
             EXPECT_EQ(e.width, 0);
             EXPECT_EQ(e.style, 0);
         }},
        {"RECTOVER", 2, [](unsigned s) {
             // a2 and b2 are outputs. They start with known nonzero fields so the test can tell
             // which fields RECTOVER overwrites and which it leaves.
             Point a = P(s, 0, p), b = P(s, 1, q), a2 = pt(1, 1, 0x11, 1, 1), b2 = pt(2, 2, 0x22, 2, 2);
             // The status RECTOVER must return whenever either corner is undefined.
             EXPECT_EQ(PLX_RECTOVER(&a, &b, &d, &a2, &b2), -65536);
             // Only the outputs' coordinates are expected to become UNDEFINED.
             EXPECT_EQ(a2.x, UNDEFINED);
             EXPECT_EQ(a2.y, UNDEFINED);
             EXPECT_EQ(b2.y, UNDEFINED);
             EXPECT_EQ(a2.colour, 0x11u);  // other fields unchanged
             EXPECT_EQ(b2.width, 2);
         }},
        {"LINECROSS", 2, [](unsigned s) { Line a = L(s, 0, l), b = L(s, 1, m); EXPECT_TRUE(isUndefinedRecord(PLX_LINECROSS(&a, &b))); }},
        {"LINECIRCLECROSS", 2, [](unsigned s) {
             Line a = L(s, 0, l);
             Circle b = K(s, 1, k);
             // p1 and p2 start as defined points, so the checks below show that the routine
             // overwrote both of them.
             Point p1 = p, p2 = q;
             EXPECT_EQ(PLX_LINECIRCLECROSS(&a, &b, &p1, &p2), 0);
             // isUndefined reads only x, so y is checked separately.
             EXPECT_TRUE(isUndefined(p1) && p1.y == UNDEFINED && isUndefined(p2) && p2.y == UNDEFINED);
         }},
        {"CIRCLECROSS", 2, [](unsigned s) {
             Circle a = K(s, 0, k), b = K(s, 1, k2);
             Point p1 = p, p2 = q;
             EXPECT_EQ(PLX_CIRCLECROSS(&a, &b, &p1, &p2), 0);
             // Here too, y is checked apart from isUndefined.
             EXPECT_TRUE(isUndefined(p1) && p1.y == UNDEFINED && isUndefined(p2) && p2.y == UNDEFINED);
         }},
        {"ISBETWEEN", 3, [](unsigned s) {
             // Three object arguments, so masks 1 to 7 cover every mix of undefined points.
             Point a = P(s, 0, pt(0, 0)), b = P(s, 1, pt(5, 5)), z = P(s, 2, pt(10, 10));
             EXPECT_EQ(PLX_ISBETWEEN(&a, &b, &z), -65536);
         }},
        {"LINEISBETWEEN", 3, [](unsigned s) {
             Line a = L(s, 0, ln(0, 0, 1, 0));
             Point b = P(s, 1, pt(0, 5)), c = P(s, 2, pt(0, -5));
             EXPECT_EQ(PLX_LINEISBETWEEN(&a, &b, &c), -65536);
         }},
        {"arcEnds", 1, [](unsigned) {
             // arcEnds takes references rather than pointers. Its only object is the circle, so
             // the mask is ignored.
             Circle c = undefinedCircle();
             Point s1 = p, e1 = q;
             EXPECT_EQ(arcEnds(c, s1, e1), -65536);
             EXPECT_TRUE(s1.x == UNDEFINED && s1.y == UNDEFINED && e1.x == UNDEFINED && e1.y == UNDEFINED);
         }},
    };
    return table;
}

// Masks start at 1, so the all-defined case is never run here, and they end at all bits set.
TEST(Undefined, EveryRoutineInEveryPosition)
{
    for (const Routine& r : routines())
        for (unsigned mask = 1; mask < (1u << r.objects); ++mask) {
            // The trace shows the routine and the mask, so a failure names the argument mix that
            // caused it.
            SCOPED_TRACE(r.name + " undefined mask " + std::to_string(mask));
            r.check(mask);
        }
}

TEST(Undefined, OnlyXDecidesAndExactly)
{
    // UNDEFINED in y only: by the rule that only x decides, this point is defined.
    Point yOnly = pt(5, UNDEFINED), o = pt(0, 0);
    EXPECT_FALSE(isUndefined(yOnly));
    // The 5 in x is lost against the huge y, so the computed distance lands exactly on the value
    // UNDEFINED.
    EXPECT_EQ(PLX_DISTANCE(&yOnly, &o), UNDEFINED);  // a real, if enormous, distance
    // A line made from a point with only y undefined is itself a defined line.
    Line made = PLX_MAKELINE(&o, &yOnly);
    EXPECT_FALSE(isUndefined(made));

    Point xOnly = pt(UNDEFINED, 5);
    EXPECT_TRUE(isUndefined(xOnly));
    EXPECT_EQ(PLX_DISTANCE(&xOnly, &o), 0.0);  // while an undefined line has an undefined angle
    Line gone = undefinedLine();
    EXPECT_EQ(PLX_ABSANGLE(&gone), UNDEFINED);

    // nextafter gives the adjacent double, one step toward zero. Equality is exact, so that point
    // and any line made from it count as defined.
    Point almost = pt(std::nextafter(UNDEFINED, 0.0), 0);
    EXPECT_FALSE(isUndefined(almost));
    Line fromAlmost = PLX_MAKELINE(&almost, &o);
    EXPECT_FALSE(isUndefined(fromAlmost));

    LineEquation vertical{UNDEFINED, 3, 0, 0, 0};  // slope UNDEFINED is a vertical line
    EXPECT_FALSE(isUndefined(vertical));
    Line v = PLX_EQUATTOVECTORIAL(&vertical);
    // The vertical line is placed at x equal to the intercept, here 3.
    EXPECT_EQ(v.x, 3);
}

}  // namespace
