// The drawing sheet: one picture with every point shape, pen widths and styles, each mark, each
// fill and each instrument in two positions, for people to look at. The test draws it panel by
// panel (each panel its own target, so whole lines span just their panel), checks that no panel
// came out blank, and writes it as PNG to the build folder; the `drawing_sheet` target copies it
// to docs/drawing-sheet.png.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "drawing/fonts.h"

namespace {

// Panels are 320 by 240 on a grid of 4 columns and at most 5 rows. The test has 18 panels, so it
// needs (18 + 3) / 4 = 5 rows, and the sheet is 1280 by 1200 pixels.
constexpr int kPanelW = 320, kPanelH = 240, kColumns = 4, kRows = 5;
constexpr uint32_t kText = 0x202020, kBlue = 0x0000B0, kRed = 0xC00000, kGreen = 0x008000;
constexpr uint32_t kOrange = 0xE07000, kGrey = 0xB0B0B0, kPurple = 0x8000A0;
// Angles given to Circle and to the tools are in radians, so kPi is half a turn and the arcs below
// end at multiples of it.
constexpr double kPi = 3.14159265358979;

// Reads every pixel with readPixel as a 5-6-5 value: red in the top five bits, green in the middle
// six, blue in the low five. Each row is written as 8-bit RGB. Returns false if the file cannot be
// opened or libpng reports an error, and true only if the final fclose succeeds.
bool writePng(const std::string& path, const uint8_t* image) {
    const int w = imageWidth(image), h = imageHeight(image);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error after this point. The handler frees both structs and
    // closes the file, so a failed write returns false without leaking the FILE.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One buffer of 3 bytes per pixel is reused for every row, because png_write_row has consumed
    // it before the next row is unpacked.
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Unpacks 5-6-5: p = 0xF800 gives r = 31, g = 0, b = 0.
            uint32_t p = readPixel(image, x, y), r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
            // Widens 5 bits to 8 by copying the top bits into the low ones, so the ends of the
            // range map to 0 and 255. For example, r = 31 gives 248 | 7 = 255, and r = 16 gives
            // 128 | 4 = 132.
            row[x * 3] = uint8_t(r << 3 | r >> 2);
            // Green has six bits: g = 63 gives 252 | 3 = 255.
            row[x * 3 + 1] = uint8_t(g << 2 | g >> 4);
            row[x * 3 + 2] = uint8_t(b << 3 | b >> 2);
        }
        png_write_row(png, row.data());
    }
    // The stream is finished before the structs are freed. fclose's result is what the function
    // returns, so a failed final flush reports false.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// sans and greek differ only in builtinFont's first argument. The angle marks use greek and every
// other label uses sans.
const Font& sans(int size) { return builtinFont(false, size); }
const Font& greek(int size) { return builtinFont(true, size); }

// Prints s at (x, y) through PLXD_PRINT, which takes every argument by pointer. The position and
// colour are local copies, and the background is the target's own mask colour.
void text(uint8_t** t, const char* s, int x, int y, uint32_t colour = kText, int size = 12) {
    int32_t px = x, py = y;
    uint32_t back = targetMaskColour(*t);
    PLXD_PRINT(t, s, &sans(size), &px, &py, &colour, &back);
}

// Point's aggregate order is position, colour, width, shape. The defaults (width 8, shape 0) are
// the sheet's usual small mark.
Point pt(double x, double y, uint32_t colour = kText, int16_t width = 8, int16_t shape = 0) {
    return Point{x, y, colour, width, shape};
}
// Line stores style before width, so the two swap places when the aggregate is built. Note that
// int16_t(0xFFFF) is -1, the same value as the default style.
Line ln(double x, double y, double dx, double dy, uint32_t colour = kText, int16_t width = 1, int16_t style = -1) {
    return Line{x, y, dx, dy, colour, style, width};
}
// A pen is a Line used only for its colour, width and style. Position and direction stay zero
// because PLXD_LINEP takes its end points separately.
Line pen(uint32_t colour, int16_t width = 1, int16_t style = -1) { return ln(0, 0, 0, 0, colour, width, style); }
void seg(uint8_t** t, double x1, double y1, double x2, double y2, const Line& p) {
    // The end points carry only positions; colour, width and style come from p.
    Point a = pt(x1, y1), b = pt(x2, y2);
    PLXD_LINEP(t, &a, &b, &p);
}
// The two lines of an angle drawn as short segments from their crossing.
void rays(uint8_t** t, const Line& l1, const Line& l2, double length, uint32_t colour) {
    // Each ray starts at the line's anchor and runs length pixels along its direction divided by
    // its hypot. For example, direction (1, -0.25) has n ≈ 1.031, so a 45-pixel ray ends about
    // 43.66 right of and 10.91 above the crossing.
    for (const Line* l : {&l1, &l2}) {
        double n = std::hypot(l->dx, l->dy);
        seg(t, l->x, l->y, l->x + l->dx / n * length, l->y + l->dy / n * length, pen(colour));
    }
}

void pointShapes(uint8_t** t) {
    // Shape codes in drawing order; shape 1 comes last, at the end of the second row.
    int shapes[] = {0, 2, 3, 4, 5, 8, 9, 10, 11, 1};
    for (int i = 0; i < 10; ++i) {
        // Five marks per row, 60 apart from x 30, and two rows 90 apart. For example, i = 7 (shape
        // 10) sits at (150, 145), its size-16 twin 40 below it and its number 28 above it.
        int x = 30 + (i % 5) * 60, y = 55 + (i / 5) * 90;
        Point small = pt(x, y, kBlue, 8, int16_t(shapes[i]));
        Point large = pt(x, y + 40, kRed, 16, int16_t(shapes[i]));
        PLXD_POINT(t, &small);
        PLXD_POINT(t, &large);
        text(t, std::to_string(shapes[i]).c_str(), x - 4, y - 28);
    }
}

void penWidths(uint8_t** t) {
    int widths[] = {1, 2, 3, 5, 8};
    for (int i = 0; i < 5; ++i) {
        // Each left segment rises 14 over 130 and they stack 22 apart. The right ones are
        // near-vertical and 26 apart. Both sets use the same five widths.
        seg(t, 20, 40 + i * 22, 150, 40 + i * 22 + 14, pen(kText, int16_t(widths[i])));
        seg(t, 180 + i * 26, 40, 190 + i * 26, 190, pen(kBlue, int16_t(widths[i])));
        text(t, std::to_string(widths[i]).c_str(), 4, 34 + i * 22);
    }
    // A whole line through (0, 200) with direction (3, 1). It is drawn on the panel's own target,
    // so it ends at the panel's edges.
    Line whole = ln(0, 200, 3, 1, kGreen, 3);  // a whole line across the panel, width 3
    PLXD_LINE(t, &whole);
    text(t, "PLXD_LINE, width 3", 20, 215, kGreen);
}

void penStyles(uint8_t** t) {
    // The names are the hex spellings printed beside each pattern. The casts to int16_t turn
    // patterns with the top bit set into negative values.
    uint16_t styles[] = {0xFFFF, 0xF0F0, 0xFF00, 0xAAAA, 0xFE38};
    const char* names[] = {"FFFF", "F0F0", "FF00", "AAAA", "FE38"};
    for (int i = 0; i < 5; ++i) {
        // The upper five are horizontal at width 1. The lower five are width 3 and drop 5 pixels
        // over 240, so they are not quite level.
        seg(t, 60, 40 + i * 20, 300, 40 + i * 20, pen(kText, 1, int16_t(styles[i])));
        seg(t, 60, 150 + i * 17, 300, 145 + i * 17, pen(kPurple, 3, int16_t(styles[i])));
        text(t, names[i], 10, 33 + i * 20);
        text(t, names[i], 10, 140 + i * 17, kPurple);
    }
}

void circlesAndArcs(uint8_t** t) {
    // Circle's aggregate order is centre x, y, radius, start and end angle, colour, width. Angles
    // 0 and 0 give the whole circle, as the strokes test checks, so these are three concentric
    // full circles of radius 45, 30 and 12.
    Circle c1{70, 80, 45, 0, 0, kText, 1}, c3{70, 80, 30, 0, 0, kBlue, 3}, c6{70, 80, 12, 0, 0, kRed, 6};
    PLXD_CIRCLE(t, &c1);
    PLXD_CIRCLE(t, &c3);
    PLXD_CIRCLE(t, &c6);
    text(t, "widths 1, 3, 6", 25, 135);
    // upper runs from 0 to pi. through starts at 3pi/2, which is larger than its end at pi/2.
    Circle upper{230, 85, 50, 0, kPi, kGreen, 2}, through{230, 180, 40, 3 * kPi / 2, kPi / 2, kOrange, 2};
    PLXD_CIRCLE(t, &upper);
    PLXD_CIRCLE(t, &through);
    text(t, "arc 0 to pi", 195, 95, kGreen);
    text(t, "arc 3pi/2 to pi/2", 185, 225, kOrange);
    Point a = pt(20, 170), b = pt(120, 160);
    double h = 45;
    Line p = pen(kPurple, 2);
    // A rectangle on the base a to b with height h, drawn with the purple width-2 pen.
    PLXD_RECT(t, &a, &b, &h, &p);
    text(t, "PLXD_RECT", 40, 222, kPurple);
}

void pointLabels(uint8_t** t) {
    // Each label is "P" plus its placement code. The codes combine the bits printed at the foot of
    // the panel; for example, 10 = 2 | 8 asks for below and right.
    struct Case { int placement; const char* name; double x, y; };
    const Case cases[] = {{0, "0", 50, 60}, {1, "1", 130, 60}, {2, "2", 210, 60}, {4, "4", 290, 60},
                          {8, "8", 40, 150}, {5, "5", 130, 150}, {10, "10", 200, 150}, {9, "9", 280, 150}};
    for (const Case& k : cases) {
        Point p = pt(k.x, k.y, kBlue, 6, 2);
        std::string label = std::string("P") + k.name;
        int32_t placement = k.placement;
        PLXD_MARKPOINT(t, &p, label.c_str(), &sans(16), &placement);
    }
    text(t, "placement bits: 1 above, 2 below, 4 left, 8 right", 10, 210);
}

void angleChoices(uint8_t** t) {
    for (int choice = 0; choice < 5; ++choice) {
        double vx = 45 + (choice % 3) * 110, vy = 70 + (choice / 3) * 110;
        // Five vertices on a grid three wide, 110 apart. The grey rays in both directions draw
        // both full lines, so all four angles round each crossing are visible whichever one a
        // choice marks.
        Line l1 = ln(vx, vy, 1, -0.25, kText), l2 = ln(vx, vy, 0.35, -1, kText);
        rays(t, l1, l2, 45, kGrey);
        rays(t, ln(vx, vy, -1, 0.25), ln(vx, vy, -0.35, 1), 45, kGrey);
        // l1 turns red only after its grey rays are drawn, and this red copy is what
        // PLXD_MARKANGLE receives.
        l1.colour = kRed;
        int32_t c = choice;
        double r = 25;
        PLXD_MARKANGLE(t, &l1, &l2, "a", &greek(16), &c, &r);
        text(t, ("choice " + std::to_string(choice)).c_str(), int(vx) - 20, int(vy) + 38);
    }
}

void numberedAngles(uint8_t** t) {
    // A horizontal line and one pointing up the screen (y grows downward), meeting at (60, 110).
    Line l1 = ln(60, 110, 1, 0, kBlue), l2 = ln(60, 110, 0, -1, kBlue);
    rays(t, l1, l2, 70, kGrey);
    int32_t choice = 0;
    double r = 40;
    PLXD_MARKANDNUMBERANGLE(t, &l1, &l2, "a", &greek(16), &choice, &r);
    // b lies 1.1 radians above the horizontal through v: 80 cos 1.1 ≈ 36.3 and 80 sin 1.1 ≈ 71.3,
    // so b ≈ (236.3, 38.7). The middle argument v is the vertex.
    Point a = pt(300, 110, kRed), v = pt(200, 110, kRed), b = pt(200 + 80 * std::cos(1.1), 110 - 80 * std::sin(1.1), kRed);
    seg(t, v.x, v.y, a.x, a.y, pen(kGrey));
    seg(t, v.x, v.y, b.x, b.y, pen(kGrey));
    r = 45;
    PLXD_MARKANDNUMBERANGLEPT(t, &a, &v, &b, "b", &greek(16), &r);
    for (int32_t flags = 0; flags < 4; ++flags) {
        double x = 40 + flags * 75, y = 190;
        // (1, 0.2) and (-0.2, 1) have dot product -0.2 + 0.2 = 0, so each of the four flag values
        // marks a true right angle.
        Line m1 = ln(x, y, 1, 0.2, kGreen), m2 = ln(x, y, -0.2, 1, kGreen);
        rays(t, m1, m2, 25, kGrey);
        rays(t, ln(x, y, -1, -0.2), ln(x, y, 0.2, -1), 25, kGrey);
        double size = 10;
        PLXD_MARKRIGHTANGLE(t, &m1, &m2, &flags, &size);
        text(t, ("flags " + std::to_string(flags)).c_str(), int(x) - 18, 220);
    }
}

void segmentLabels(uint8_t** t) {
    struct Case { Point a, b; int32_t side, unit; const char* name; };
    // Each case draws its segment in its first point's colour, then labels it. side and unit are
    // copied to locals before the call, while the points are passed straight from the const case.
    const Case cases[] = {{pt(20, 60, kBlue), pt(150, 60, kBlue), 0, 0, "AB"},
                          {pt(170, 60, kRed), pt(300, 60, kRed), 0x100, 0, "CD"},
                          {pt(20, 140, kGreen), pt(150, 120, kGreen), 1, 40, "EF"},
                          {pt(210, 100, kPurple), pt(230, 220, kPurple), 0, 3, "GH"},
                          {pt(250, 100, kOrange), pt(260, 220, kOrange), 1, 0, "IJ"}};
    for (const Case& k : cases) {
        seg(t, k.a.x, k.a.y, k.b.x, k.b.y, pen(k.a.colour));
        int32_t side = k.side, unit = k.unit;
        PLXD_MARKANDNUMBERLINE(t, &k.a, &k.b, k.name, &sans(16), &side, &unit);
    }
    Point a = pt(20, 200, kText), b = pt(150, 200, kText);
    seg(t, 20, 200, 150, 200, pen(kText));
    int32_t side = 1;
    // PLXD_MARKLINE gets a side but no unit, unlike PLXD_MARKANDNUMBERLINE.
    PLXD_MARKLINE(t, &a, &b, "PLXD_MARKLINE", &sans(12), &side);
}

// Crossed lines under a fill show how much of the figure shows through.
void hatch(uint8_t** t) {
    // Parallel grey lines at 45 degrees, 24 apart. Starting at x -240 lets the slope reach the
    // panel's left side; x runs -240, -216, ... 312, which makes 24 lines.
    for (int x = -240; x < kPanelW; x += 24) seg(t, x, 30, x + 210, 240, pen(kGrey));
}

void triangleFills(uint8_t** t) {
    hatch(t);
    uint32_t colour = kBlue;
    Point a = pt(20, 40), b = pt(150, 60), c = pt(60, 200);
    int32_t opacity = 128;
    PLXD_FILLTRIANGLE(t, &a, &b, &c, &colour, &opacity);
    // A triangle far larger than the panel with one vertex on it.
    Point p = pt(200, 60), q = pt(1e9, 5e8), r = pt(-2e8, 1e9);
    colour = kRed;
    opacity = 96;
    PLXD_FILLTRIANGLE(t, &p, &q, &r, &colour, &opacity);
    text(t, "opacity 128", 40, 215, kBlue);
    text(t, "corners at 1e9", 200, 40, kRed);
}

void discFills(uint8_t** t) {
    hatch(t);
    uint32_t colour = kGreen;
    int32_t opacity = 128;
    // These circles' own colour field is 0 because PLXD_FILLCIRCLE takes its colour separately.
    // big is centred at (260, 420) with radius 220, so only the part from y 200 down reaches into
    // the 240-high panel.
    Circle disc{70, 90, 50, 0, 0, 0, 1}, quarter{200, 90, 50, 0, kPi / 2, 0, 1};
    // through runs from 3pi/2 + 0.3 to pi/2 - 0.3, so its start angle is again larger than its
    // end.
    Circle through{200, 90, 50, 3 * kPi / 2 + 0.3, kPi / 2 - 0.3, 0, 1}, big{260, 420, 220, 0, 0, 0, 1};
    PLXD_FILLCIRCLE(t, &disc, &colour, &opacity);
    colour = kOrange;
    PLXD_FILLCIRCLE(t, &quarter, &colour, &opacity);
    colour = kPurple;
    opacity = 80;
    PLXD_FILLCIRCLE(t, &through, &colour, &opacity);
    colour = kBlue;
    opacity = 60;
    PLXD_FILLCIRCLE(t, &big, &colour, &opacity);
    text(t, "disc", 55, 150, kGreen);
    text(t, "sectors", 180, 150, kPurple);
}

void rectFills(uint8_t** t) {
    hatch(t);
    uint32_t colour = kRed;
    Point a = pt(30, 60), b = pt(140, 30);
    double h = 80;
    int32_t opacity = 64;
    PLXD_FILLRECT(t, &a, &b, &h, &colour, &opacity);
    Point c = pt(290, 110), d = pt(180, 210);
    // A negative height, which for PLXD_RECT in the strokes test puts the rectangle on the other
    // side of its base.
    h = -60;
    opacity = 192;
    colour = kGreen;
    PLXD_FILLRECT(t, &c, &d, &h, &colour, &opacity);
    text(t, "opacity 64", 40, 200, kRed);
    text(t, "opacity 192", 200, 40, kGreen);
}

void pencils(uint8_t** t) {
    uint32_t colour = kText;
    Point tip1 = pt(40, 200), tip2 = pt(200, 60);
    // Unlike most calls here, the third and fourth arguments are passed by value.
    PLXD_PENCILTOOL(t, &tip1, 1.0, 160, &colour);
    colour = kRed;
    PLXD_PENCILTOOL(t, &tip2, kPi + 0.3, 110, &colour);
}

void rulers(uint8_t** t) {
    uint32_t colour = kBlue;
    Point a = pt(40, 40), b = pt(240, 40), c = pt(60, 220), d = pt(200, 110);
    // The rulers are laid on black segments a to b and c to d: side 0 with 10 ticks and width 50,
    // then side 1 with 5 ticks and width 35.
    int32_t side = 0, ticks = 10;
    double width = 50;
    seg(t, a.x, a.y, b.x, b.y, pen(kText));
    PLXD_RULERTOOL(t, &a, &b, &side, &width, &colour, &ticks);
    side = 1;
    ticks = 5;
    width = 35;
    colour = kGreen;
    seg(t, c.x, c.y, d.x, d.y, pen(kText));
    PLXD_RULERTOOL(t, &c, &d, &side, &width, &colour, &ticks);
}

void compasses(uint8_t** t) {
    // Pencil to the left of the needle: the hinge stands above them.
    uint32_t colour = 0x808080;
    Point needle = pt(150, 190), pencil = pt(60, 190);
    // The arc has radius 90 round the needle and starts at angle pi, so it starts exactly at the
    // pencil point (60, 190).
    Circle arc{150, 190, 90, kPi, kPi + 0.45, kText, 1};
    PLXD_CIRCLE(t, &arc);
    PLXD_COMPASSTOOL(t, &needle, &pencil, 160, &colour);
    // Opened wider than its legs allow: the legs lengthen.
    Point n2 = pt(300, 200), p2 = pt(180, 150);
    colour = kPurple;
    PLXD_COMPASSTOOL(t, &n2, &p2, 60, &colour);
}

void squaresAndProtractors(uint8_t** t) {
    uint32_t colour = kBlue;
    // The grey axes show the lines the square is laid on; screen y grows downward, so l2 points
    // down.
    Line l1 = ln(20, 110, 1, 0, kText), l2 = ln(20, 110, 0, 1, kText);
    seg(t, 0, 110, 150, 110, pen(kGrey));
    seg(t, 20, 0, 20, 240, pen(kGrey));
    int32_t flags = 0;
    double size = 90;
    PLXD_SQUARETOOL(t, &l1, &l2, &flags, &size, &colour);
    flags = 3;
    colour = kRed;
    // (1, -0.4) and (0.4, 1) have dot product 0.4 - 0.4 = 0, so the tilted pair is perpendicular
    // too.
    Line m1 = ln(150, 100, 1, -0.4, kText), m2 = ln(150, 100, 0.4, 1, kText);
    rays(t, m1, m2, 20, kGrey);
    size = 80;
    PLXD_SQUARETOOL(t, &m1, &m2, &flags, &size, &colour);
    Point c = pt(240, 190);
    Line base = ln(240, 190, 1, 0.15, kText);
    int32_t side = 0;
    double diameter = 140;
    colour = kGreen;
    // The slope is 25.5 / 170 = 0.15, matching base's direction (1, 0.15). At x 240 it passes
    // 176.5 + 90 × 0.15 = 190, the protractor's centre.
    seg(t, 150, 190 - 13.5, 320, 190 + 12, pen(kGrey));
    PLXD_PROTRACTORTOOL(t, &c, &base, &side, &diameter, &colour);
}

void protractors(uint8_t** t) {
    uint32_t colour = kBlue;
    Point c1 = pt(90, 120), c2 = pt(240, 100);
    // base2 points steeply up and right, and is drawn with side 1 and a smaller diameter.
    Line base1 = ln(90, 120, 1, 0, kText), base2 = ln(240, 100, 0.5, -1, kText);
    int32_t side = 0;
    double diameter = 160;
    seg(t, 0, 120, 180, 120, pen(kGrey));
    PLXD_PROTRACTORTOOL(t, &c1, &base1, &side, &diameter, &colour);
    side = 1;
    diameter = 120;
    colour = kPurple;
    PLXD_PROTRACTORTOOL(t, &c2, &base2, &side, &diameter, &colour);
}

void setSquaresOnly(uint8_t** t) {
    uint32_t colour = kOrange;
    Line l1 = ln(160, 200, 1, 0, kText), l2 = ln(160, 200, 0, -1, kText);
    int32_t flags = 0;
    double size = 150;
    seg(t, 0, 200, 320, 200, pen(kGrey));
    // Both squares share lines and size, and only flags and colour differ, so the overlay shows
    // what flag 1 changes.
    PLXD_SQUARETOOL(t, &l1, &l2, &flags, &size, &colour);
    flags = 1;
    colour = kBlue;
    PLXD_SQUARETOOL(t, &l1, &l2, &flags, &size, &colour);
}

void marksGallery(uint8_t** t) {
    // A small construction: a triangle with its points named, a right angle and a side length.
    Point a = pt(40, 200, kText, 6, 2), b = pt(260, 200, kText, 6, 2), c = pt(40, 50, kText, 6, 2);
    uint32_t colour = 0x60A0FF;
    int32_t opacity = 100;
    PLXD_FILLTRIANGLE(t, &a, &b, &c, &colour, &opacity);
    seg(t, a.x, a.y, b.x, b.y, pen(kText, 2));
    seg(t, b.x, b.y, c.x, c.y, pen(kText, 2));
    seg(t, c.x, c.y, a.x, a.y, pen(kText, 2));
    // Placement bits as in pointLabels: 6 = 2 | 4 puts A below-left, 10 puts B below-right and 5
    // puts C above-left.
    int32_t placements[] = {6, 10, 5};
    const char* names[] = {"A", "B", "C"};
    Point* points[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) PLXD_MARKPOINT(t, points[i], names[i], &sans(16), &placements[i]);
    int32_t flags = 0;
    double size = 14;
    // The middle point a is the vertex, as in the PLXD_MARKANDNUMBERANGLEPT calls.
    PLXD_MARKRIGHTANGLEPT(t, &b, &a, &c, &flags, &size);
    double r = 40;
    PLXD_MARKANDNUMBERANGLEPT(t, &c, &b, &a, "b", &greek(16), &r);
    int32_t side = 1, unit = 0;
    PLXD_MARKANDNUMBERLINE(t, &a, &b, "c", &sans(16), &side, &unit);
}

// The title is printed on the panel and is also the message if its ink check fails.
struct Panel {
    const char* title;
    std::function<void(uint8_t**)> draw;
};

TEST(DrawingSheet, DrawsEveryShapeMarkFillAndInstrument) {
    PLX_INIT();
    ASSERT_GT(PLXD_STRINGW("A", &sans(16)), 0) << "the built-in fonts did not load";
    const std::vector<Panel> panels = {
        {"point shapes 0-11, sizes 8 and 16", pointShapes},
        {"pen widths 1, 2, 3, 5, 8", penWidths},
        {"pen styles, widths 1 and 3", penStyles},
        {"circles, arcs, rectangle", circlesAndArcs},
        {"PLXD_MARKPOINT placements", pointLabels},
        {"PLXD_MARKANGLE choices 0-4", angleChoices},
        {"numbered angles, right-angle flags", numberedAngles},
        {"PLXD_MARKANDNUMBERLINE", segmentLabels},
        {"PLXD_FILLTRIANGLE", triangleFills},
        {"PLXD_FILLCIRCLE: disc, sectors", discFills},
        {"PLXD_FILLRECT", rectFills},
        {"marks on a figure", marksGallery},
        {"PLXD_PENCILTOOL", pencils},
        {"PLXD_RULERTOOL: ticks 10 and 5", rulers},
        {"PLXD_COMPASSTOOL: legs 160, 60", compasses},
        {"PLXD_SQUARETOOL flags 0 and 1", setSquaresOnly},
        {"PLXD_SQUARETOOL flags 3, protractor", squaresAndProtractors},
        {"PLXD_PROTRACTORTOOL sides 0 and 1", protractors},
    };
    // Rounds up: 18 panels over 4 columns need 5 rows, which must not exceed kRows.
    const int rows = int(panels.size() + kColumns - 1) / kColumns;
    ASSERT_LE(rows, kRows);
    Canvas sheet(kColumns * kPanelW, rows * kPanelH, 2);
    for (size_t i = 0; i < panels.size(); ++i) {
        // Every pixel not of colour 0xFFFFF0 counts as inked below, so each panel is created with
        // that colour.
        Canvas panel(kPanelW, kPanelH, 2, 0xFFFFF0);
        panels[i].draw(panel.target());
        // Counted before the border and title are drawn, so the check measures only the panel's
        // own drawing: more than 200 of its 76800 pixels.
        const int inked = panel.width() * panel.height() - panel.count(0xFFFFF0);
        EXPECT_GT(inked, 200) << panels[i].title;
        drawLine(panel.image, 0, 0, kPanelW - 1, kPanelH - 1, 0xA0A0A0, LineKind::Box);
        text(panel.target(), panels[i].title, 6, 4, 0x000080, 16);
        // Column i % 4 and row i / 4; for example, panel 9 lands at (320, 480).
        blit(sheet.image, double(i % kColumns) * kPanelW, double(i / kColumns) * kPanelH, panel.image);
    }
    // The PNG goes into the build folder named by PLX_BINARY_DIR.
    const std::string path = std::string(PLX_BINARY_DIR) + "/drawing-sheet.png";
    EXPECT_TRUE(writePng(path, sheet.image)) << path;
}

}  // namespace
