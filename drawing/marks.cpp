// marks.cpp - point, segment and angle labels, angle arcs and right-angle squares.
//
// A label is a short text in one of the bitmap fonts, drawn with a transparent background (the
// target's mask colour as back colour) in the colour of the object it names. Label positions are
// computed in pixels as doubles and rounded half to even; font height h and text width w are
// halved with integer division. Angle arcs run counter-clockwise on the screen from their start
// to their end angle, both in [0, 2π).
#include <cmath>
#include <cstdio>
#include <string>

#include "drawing/draw.h"
#include "drawing/raster.h"
#include "drawing/text.h"
#include "base/exported.h"

namespace {

constexpr char kDegreeSign = char(176);

// Adds 2π to an angle brought below 0 by a subtraction.
double wrapAngle(double a) { return a < 0 ? a + kTwoPi : a; }

// A label of width w at (x, y), drawn only when some of it can reach the target, so that
// positions far off the page never reach the integer coordinates of the text routines.
void drawLabel(uint8_t* target, const std::string& text, const Font& font, double x, double y,
               int w, int h, uint32_t colour) {
    if (text.empty()) return;
    const TargetInfo info = targetInfo(target);
    if (!(x + w >= 0 && y + h >= 0 && x <= info.width && y <= info.height)) return;
    // Only the glyphs that reach the target are drawn (a label may be very long).
    size_t first = 0, end = text.size();
    double pen = x;
    while (first < end && pen + glyphWidth(font, uint8_t(text[first])) < 0)
        pen += glyphWidth(font, uint8_t(text[first++]));
    double last = pen;
    size_t stop = first;
    while (stop < end && last <= info.width) last += glyphWidth(font, uint8_t(text[stop++]));
    printText(target, std::string_view(text).substr(first, stop - first), font, int(pen), int(y),
              colour, targetMaskColour(target));
}

std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

// The unit direction of a line, or (NaN, NaN) for a line of no direction (drawn as nothing).
void unitDirection(const Line& l, double& ux, double& uy) {
    const double n = std::hypot(l.dx, l.dy);
    ux = l.dx / n;
    uy = l.dy / n;
}

}  // namespace

double roundHalfEven(double v) {
    return std::nearbyint(v);  // the default rounding mode: to nearest, halves to even
}

std::string formatWhole(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    v = std::floor(v);
    if (v == 0) return "0";  // no "-0"
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    return buffer;
}

std::string formatNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string s = buffer;
    // Drop trailing zeros of the decimals, then a bare decimal point.
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

void angleChoiceArc(double a1, double a2, int32_t choice, double& start, double& end) {
    double turn = a2 - a1;
    if (turn < 0) turn += kTwoPi;
    const bool table = choice >= 0 && choice < 4;
    // For the four angles at the crossing, a turn beyond π is measured against L2's reverse.
    if (table && turn > kPi) a2 = wrapAngle(a2 - kPi);
    switch (table ? choice : 4) {
    case 0: start = a1; end = a2; break;
    case 1: start = a2; end = wrapAngle(a1 - kPi); break;
    case 2: start = wrapAngle(a1 - kPi); end = wrapAngle(a2 - kPi); break;
    case 3: start = wrapAngle(a2 - kPi); end = a1; break;
    default: start = a1; end = a2; break;  // the turn as it is, reflex or not
    }
}

int32_t markPoint(uint8_t* target, const Point& p, const char* text, const Font& font,
                  int32_t placement) {
    if (isUndefined(p)) return kUndefinedCode;
    const std::string label = textOf(text);
    const int w = stringWidth(label, font), h = fontLineHeight(font);
    double y, x;
    if (placement & 1) y = roundHalfEven(p.y - h - 3);       // above
    else if (placement & 2) y = roundHalfEven(p.y + 3);      // below
    else y = roundHalfEven(p.y - h / 2);                     // centred
    if (placement & 4) x = roundHalfEven(p.x - w - 3);       // left
    else if (placement & 8) x = roundHalfEven(p.x + 3);      // right
    else x = roundHalfEven(p.x - w / 2);                     // centred
    drawPointMark(target, p);
    drawLabel(target, label, font, x, y, w, h, p.colour);
    return 0;
}

int32_t markRightAngle(uint8_t* target, const Line& l1, const Line& l2, int32_t flags,
                       double size) {
    if (isUndefined(l1) || isUndefined(l2)) return kUndefinedCode;
    const Point v = PLX_LINECROSS(&l1, &l2);
    double u1x, u1y, u2x, u2y;
    unitDirection(l1, u1x, u1y);
    unitDirection(l2, u2x, u2y);
    const double s1 = (flags & 1) ? -size : size, s2 = (flags & 2) ? -size : size;
    const double d1x = s1 * u1x, d1y = s1 * u1y, d2x = s2 * u2x, d2y = s2 * u2y;
    // The two outer sides of the small square whose other sides lie on the lines.
    const double cx = v.x + d1x + d2x, cy = v.y + d1y + d2y;
    drawThickSegment(target, v.x + d1x, v.y + d1y, cx, cy, l1.colour, 0xFFFF, 1);
    drawThickSegment(target, v.x + d2x, v.y + d2y, cx, cy, l1.colour, 0xFFFF, 1);
    return 0;
}

int32_t markAngle(uint8_t* target, const Line& l1, const Line& l2, const char* text,
                  const Font& font, int32_t choice, double radius, bool withNumber) {
    if (isUndefined(l1) || isUndefined(l2)) return kUndefinedCode;
    const Point v = PLX_LINECROSS(&l1, &l2);
    const double a1 = PLX_ABSANGLE(&l1), a2 = PLX_ABSANGLE(&l2);
    double turn = a2 - a1;
    if (turn < 0) turn += kTwoPi;
    double start, end;
    angleChoiceArc(a1, a2, choice, start, end);
    // The bisector of the arc; an arc through angle 0 has its middle on the other side.
    double mid = (start + end) / 2;
    if (start > end) mid -= kPi;
    if (std::fabs(turn - kPi / 2) < 0.01 || std::fabs(turn - 3 * kPi / 2) < 0.01)
        markRightAngle(target, l1, l2, choice, radius / 4);
    drawArcStroke(target, v.x, v.y, radius, l1.colour, start, end, false);

    std::string label = textOf(text);
    if (withNumber) {
        double sweep = end - start;
        if (sweep < 0) sweep += kTwoPi;
        label += "=" + formatWhole(180 * sweep / kPi) + kDegreeSign;
    }
    const int w = stringWidth(label, font), h = fontLineHeight(font);
    const double x = roundHalfEven(v.x + 0.65 * radius * std::cos(mid) - w / 2);
    const double y = roundHalfEven(v.y - 0.65 * radius * std::sin(mid) - h / 2);
    drawLabel(target, label, font, x, y, w, h, l1.colour);
    return 0;
}

int32_t markAnglePoints(uint8_t* target, const Point& a, const Point& v, const Point& b,
                        const char* text, const Font& font, double radius, bool withNumber) {
    if (isUndefined(a) || isUndefined(v) || isUndefined(b)) return kUndefinedCode;
    const Line l1 = PLX_MAKELINE(&v, &a), l2 = PLX_MAKELINE(&v, &b);
    return markAngle(target, l1, l2, text, font, 4, radius, withNumber);
}

int32_t markRightAnglePoints(uint8_t* target, const Point& a, const Point& v, const Point& b,
                             int32_t flags, double size) {
    if (isUndefined(a) || isUndefined(v) || isUndefined(b)) return kUndefinedCode;
    const Line l1 = PLX_MAKELINE(&v, &a), l2 = PLX_MAKELINE(&v, &b);
    return markRightAngle(target, l1, l2, flags, size);
}

int32_t markLine(uint8_t* target, const Point& a, const Point& b, const char* text,
                 const Font& font, int32_t side) {
    if (isUndefined(a) || isUndefined(b)) return kUndefinedCode;
    const std::string label = textOf(text);
    const int w = stringWidth(label, font), h = fontLineHeight(font);
    const double mx = roundHalfEven((a.x + b.x) / 2), my = roundHalfEven((a.y + b.y) / 2);
    double x, y;
    if (std::fabs(b.y - a.y) <= std::fabs(b.x - a.x)) {
        // Flat: above or below the middle.
        x = mx - w / 2;
        y = side == 0 ? my - h - 5 : my + 5;
    } else {
        // Steep: to the left or the right of the middle.
        y = my;
        x = side == 0 ? mx - w - h / 2 : mx + h / 2;
    }
    drawLabel(target, label, font, x, y, w, h, a.colour);
    return 0;
}

int32_t markAndNumberLine(uint8_t* target, const Point& a, const Point& b, const char* text,
                          const Font& font, int32_t side, int32_t unit) {
    if (isUndefined(a) || isUndefined(b)) return kUndefinedCode;
    double d = PLX_DISTANCE(&a, &b);
    if (side & 0x100) d = -d;
    const std::string label =
        textOf(text) + "=" + (unit < 2 ? formatWhole(d) : formatNumber(d / unit));
    return markLine(target, a, b, label.c_str(), font, side);
}

// ---- Exported ---------------------------------------------------------------------------------

namespace {
const Font kNoFont{};
const Font& fontOf(const Font* font) { return font ? *font : kNoFont; }
}  // namespace

PLX_API int32_t PLXD_MARKPOINT(uint8_t** target, const Point* p, const char* text,
                               const Font* font, const int32_t* placement) {
    if (!allGiven(p, font, placement)) return kBadArgument;
    PLX_GUARD_BEGIN
    return markPoint(screenOr(target), *p, text, fontOf(font), *placement);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_MARKANGLE(uint8_t** target, const Line* l1, const Line* l2, const char* text,
                               const Font* font, const int32_t* choice, const double* radius) {
    if (!allGiven(l1, l2, font, choice, radius)) return kBadArgument;
    PLX_GUARD_BEGIN
    return markAngle(screenOr(target), *l1, *l2, text, fontOf(font), *choice, *radius, false);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_MARKANGLEPT(uint8_t** target, const Point* a, const Point* v, const Point* b,
                                 const char* text, const Font* font, const double* radius) {
    if (!allGiven(a, v, b, font, radius)) return kBadArgument;
    PLX_GUARD_BEGIN
    return markAnglePoints(screenOr(target), *a, *v, *b, text, fontOf(font), *radius, false);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_MARKANDNUMBERANGLE(uint8_t** target, const Line* l1, const Line* l2,
                                        const char* text, const Font* font,
                                        const int32_t* choice, const double* radius) {
    if (!allGiven(l1, l2, font, choice, radius)) return kBadArgument;
    PLX_GUARD_BEGIN
    return markAngle(screenOr(target), *l1, *l2, text, fontOf(font), *choice, *radius, true);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_MARKANDNUMBERANGLEPT(uint8_t** target, const Point* a, const Point* v,
                                          const Point* b, const char* text, const Font* font,
                                          const double* radius) {
    if (!allGiven(a, v, b, font, radius)) return kBadArgument;
    PLX_GUARD_BEGIN
    return markAnglePoints(screenOr(target), *a, *v, *b, text, fontOf(font), *radius, true);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_MARKRIGHTANGLE(uint8_t** target, const Line* l1, const Line* l2,
                                    const int32_t* flags, const double* size) {
    if (!allGiven(l1, l2, flags, size)) return kBadArgument;
    PLX_GUARD_BEGIN
    return markRightAngle(screenOr(target), *l1, *l2, *flags, *size);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_MARKRIGHTANGLEPT(uint8_t** target, const Point* a, const Point* v,
                                      const Point* b, const int32_t* flags, const double* size) {
    if (!allGiven(a, v, b, flags, size)) return kBadArgument;
    PLX_GUARD_BEGIN
    return markRightAnglePoints(screenOr(target), *a, *v, *b, *flags, *size);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_MARKLINE(uint8_t** target, const Point* a, const Point* b, const char* text,
                              const Font* font, const int32_t* side) {
    if (!allGiven(a, b, font, side)) return kBadArgument;
    PLX_GUARD_BEGIN
    return markLine(screenOr(target), *a, *b, text, fontOf(font), *side);
    PLX_GUARD_END(kBadArgument)
}

PLX_API int32_t PLXD_MARKANDNUMBERLINE(uint8_t** target, const Point* a, const Point* b,
                                       const char* text, const Font* font, const int32_t* side,
                                       const int32_t* unit) {
    if (!allGiven(a, b, font, side, unit)) return kBadArgument;
    PLX_GUARD_BEGIN
    return markAndNumberLine(screenOr(target), *a, *b, text, fontOf(font), *side, *unit);
    PLX_GUARD_END(kBadArgument)
}
