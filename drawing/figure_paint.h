// figure_paint.h - the page's figure as shapes for the writers of export.h.
//
// paintFigure turns the items of a figure (figure.h) into what a vector writer draws: paths
// stroked with a pen, filled paths, translucent layers, runs of positioned glyphs and clipped
// copies. Everything is in page pixels with pixel (i, j) centred on (i, j); a writer whose
// pixel (i, j) covers [i, i + 1] x [j, j + 1] shifts the whole figure by half a pixel. Each item
// becomes shapes that cover what the raster routines cover:
//  - a segment of pen width w covers w rows (flat) or columns (steep) and reaches half a pixel
//    step beyond both end points; for an even width its middle lies half a pixel up or left;
//    the part of a solid segment that a later solid one of the same pen on the same line covers
//    is left out (the raster's later line replaces those pixels; in a vector figure the earlier
//    colour would show through the antialiased edges of the later one);
//  - a ring of width w is centred half a pixel inside the circle's radius;
//  - fills reach half a pixel beyond their outline (filled, and stroked one pixel wide, in one
//    layer painted with the opacity);
//  - text: each glyph of DejaVu Sans at the pixel size the bitmap fonts were made at, on their
//    baseline, at the pen position the bitmap font gives it (labels sit where they do on the
//    page and read as text).
// The writers: SVG and PDF as text of our own (writeSvg, writePdf), PNG through cairo. All of
// this lives in the export module (export_module.h), which alone links FreeType and cairo.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/figure.h"

// A path: moves, lines, circular arcs and closes.
struct FigurePath {
    enum Op : uint8_t {
        Move,     // to (a, b)
        Line,     // to (a, b)
        ArcMove,  // an arc starting a new part: centre (a, b), radius c, from angle d through
        ArcLine,  // sweep e > 0, counter-clockwise on the page (angles as on paper, y up);
                  // ArcLine first draws a line to the arc's start
        Close,
    };
    struct Step {
        Op op;
        double a, b, c, d, e;
    };
    std::vector<Step> steps;

    void clear() { steps.clear(); }
    bool empty() const { return steps.empty(); }
    void move(double x, double y) { steps.push_back({Move, x, y, 0, 0, 0}); }
    void line(double x, double y) { steps.push_back({Line, x, y, 0, 0, 0}); }
    void arc(double cx, double cy, double r, double start, double sweep, bool joined) {
        steps.push_back({joined ? ArcLine : ArcMove, cx, cy, r, start, sweep});
    }
    void close() { steps.push_back({Close, 0, 0, 0, 0, 0}); }
    void rectangle(double x, double y, double w, double h) {
        move(x, y);
        line(x + w, y);
        line(x + w, y + h);
        line(x, y + h);
        close();
    }
};

struct FigurePen {
    uint32_t colour = 0;
    double width = 1;
    bool squareCaps = false;  // else butt
    int dashCount = 0;        // 0: solid
    double dashes[16] = {};
    double dashOffset = 0;
};

struct FigureGlyph {
    uint32_t index;    // in the outline face (figureFace)
    uint32_t unicode;  // the character it shows
    double x;          // the glyph's origin on the baseline
};

struct FigureGlyphs {
    uint32_t colour = 0;
    double size = 0;  // pixels to the em
    double y = 0;     // the baseline
    std::vector<FigureGlyph> glyphs;
};

class FigureTarget {
public:
    virtual ~FigureTarget() = default;
    virtual void stroke(const FigurePath& path, const FigurePen& pen) = 0;
    virtual void fill(const FigurePath& path, uint32_t colour) = 0;
    // Filled and outlined one pixel wide (mitred) in one colour, painted as one layer with the
    // opacity (1..255).
    virtual void layer(const FigurePath& path, uint32_t colour, uint32_t opacity) = 0;
    virtual void text(const FigureGlyphs& glyphs) = 0;
    // What follows until endClip shows only inside the rectangle.
    virtual void beginClip(double x, double y, double w, double h) = 0;
    virtual void endClip() = 0;
};

struct ExportHost;
// The program's bitmap fonts and pixel rounding, given to the export module when it is loaded.
void setFigureHost(const ExportHost* host);

// The figure of a width x height page drawn on `target`, beginning with white paper.
void paintFigure(const FigureView& figure, int width, int height, FigureTarget& target);

// The outline face the text is drawn in (DejaVu Sans through FreeType), loaded once; nullptr
// when its file cannot be read. Its path, for the writers that embed it.
struct FT_FaceRec_;
FT_FaceRec_* figureFace();
const char* figureFaceFile();
// The advance of a glyph in font units, and the face's units per em.
double glyphAdvanceUnits(uint32_t index);
int faceUnitsPerEm();

// The figure as an SVG document, and as a PDF file (one page of width x height pixels at 0.75
// point each). False with a message when the PDF cannot be made (no outline face for its text).
std::string writeSvg(const FigureView& figure, int width, int height);
bool writePdf(const FigureView& figure, int width, int height, std::string& out, std::string& error);

// ---- Numbers for the text writers --------------------------------------------------------------

// `v` with at most `decimals` (0..4) digits after the point, no trailing zeros, no exponent.
inline void appendNumber(std::string& out, double v, int decimals = 2) {
    static const double kScale[5] = {1, 10, 100, 1000, 10000};
    decimals = std::clamp(decimals, 0, 4);
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, -1e12, 1e12);
    long long n = std::llround(v * kScale[decimals]);
    const bool negative = n < 0;
    unsigned long long u = negative ? 0ULL - (unsigned long long)(n) : (unsigned long long)(n);
    // Written backwards from the end of the buffer: the decimals without trailing zeros, the
    // point, the whole part.
    char buffer[32];
    char* p = buffer + sizeof buffer;
    int d = 0;
    while (d < decimals && u % 10 == 0) u /= 10, ++d;
    if (d < decimals) {
        for (; d < decimals; ++d, u /= 10) *--p = char('0' + u % 10);
        *--p = '.';
    }
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (negative) *--p = '-';
    out.append(p, size_t(buffer + sizeof buffer - p));
}
