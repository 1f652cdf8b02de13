// svg_writer.cpp - the figure as an SVG document, written as text directly.
//
// One element per shape in page pixels (the whole inside one group shifted by half a pixel):
// strokes and fills as paths, translucent layers as paths with a group opacity, text as <text>
// in DejaVu Sans with each character's position, copies inside clip paths.
#include <cmath>

#include "drawing/figure_paint.h"
#include "geometry/geometry.h"

namespace {

// Writes the low 24 bits as six lowercase hex digits, four bits at a time from shift 20 down to 0,
// so 0x123456 gives "#123456" and any top byte is ignored.
void appendColour(std::string& out, uint32_t colour) {
    static const char kHex[] = "0123456789abcdef";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(colour >> shift) & 15];
}

// Escapes the three characters that are special in element text, then writes u as UTF-8 in one,
// two or three bytes; for example 0xE9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
void appendUtf8Escaped(std::string& out, uint32_t u) {
    switch (u) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    default: break;
    }
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

// Turns each FigureTarget call from paintFigure into one appended element; it writes into a string
// it borrows, so that string must outlive the target.
class SvgTarget : public FigureTarget {
public:
    explicit SvgTarget(std::string& out) : out_(out) {}

    void stroke(const FigurePath& path, const FigurePen& pen) override {
        out_ += "<path d=\"";
        pathData(path);
        out_ += "\" stroke=\"";
        appendColour(out_, pen.colour);
        // A width of 1 is already the default set on the enclosing group in writeSvg, so it is
        // left out.
        if (pen.width != 1) {
            out_ += "\" stroke-width=\"";
            number(pen.width, 3);
        }
        if (pen.squareCaps) out_ += "\" stroke-linecap=\"square";
        if (pen.dashCount > 0) {
            out_ += "\" stroke-dasharray=\"";
            for (int i = 0; i < pen.dashCount; ++i) {
                if (i) out_ += ' ';
                number(pen.dashes[i], 3);
            }
            // The offset is written only when there is a dash array, since it has no effect
            // without one.
            if (pen.dashOffset != 0) {
                out_ += "\" stroke-dashoffset=\"";
                number(pen.dashOffset, 3);
            }
        }
        out_ += "\"/>\n";
    }

    void fill(const FigurePath& path, uint32_t colour) override {
        out_ += "<path d=\"";
        pathData(path);
        out_ += "\" fill=\"";
        appendColour(out_, colour);
        out_ += "\"/>\n";
    }

    // Fill and stroke share the colour. An opacity of 0 to 255 becomes a fraction with four
    // decimals (128 gives 128/255, about 0.502), and it is left out at 255 or more.
    void layer(const FigurePath& path, uint32_t colour, uint32_t opacity) override {
        out_ += "<path d=\"";
        pathData(path);
        out_ += "\" fill=\"";
        appendColour(out_, colour);
        out_ += "\" stroke=\"";
        appendColour(out_, colour);
        if (opacity < 255) {
            out_ += "\" opacity=\"";
            number(opacity / 255.0, 4);
        }
        out_ += "\"/>\n";
    }

    // One x per glyph places each character separately, while the run shares a single baseline y.
    // An empty run writes nothing at all.
    void text(const FigureGlyphs& run) override {
        if (run.glyphs.empty()) return;
        out_ += "<text x=\"";
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            if (i) out_ += ' ';
            number(run.glyphs[i].x);
        }
        out_ += "\" y=\"";
        number(run.y);
        out_ += "\" font-size=\"";
        number(run.size);
        out_ += "\" fill=\"";
        appendColour(out_, run.colour);
        out_ += "\">";
        for (const FigureGlyph& g : run.glyphs) appendUtf8Escaped(out_, g.unicode);
        out_ += "</text>\n";
    }

    // Ids c1, c2 and so on come from a counter that only grows, so they are unique within one
    // document. Each call opens a group that endClip closes, so the two calls must come in pairs.
    void beginClip(double x, double y, double w, double h) override {
        const std::string id = "c" + std::to_string(++clips_);
        out_ += "<clipPath id=\"" + id + "\"><rect x=\"";
        number(x);
        out_ += "\" y=\"";
        number(y);
        out_ += "\" width=\"";
        number(w);
        out_ += "\" height=\"";
        number(h);
        out_ += "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
    }

    void endClip() override { out_ += "</g>\n"; }

private:
    std::string& out_;
    int clips_ = 0;

    void number(double v, int decimals = 2) { appendNumber(out_, v, decimals); }

    void point(char op, double x, double y) {
        out_ += op;
        number(x);
        out_ += ' ';
        number(y);
    }

    // An arc as elliptical-arc commands of at most half a turn each.
    void arc(const FigurePath::Step& s) {
        const double cx = s.a, cy = s.b, r = s.c;
        // Splits the sweep s.e into equal parts of at most 0.9π, so the large-arc flag can stay 0.
        // For example, e = 2π gives ceil(2/0.9) = 3 parts of 2π/3.
        const int parts = std::max(1, int(std::ceil(s.e / (kPi * 0.9))));
        for (int i = 1; i <= parts; ++i) {
            // Each command ends at angle d + e·i/parts. The y term is subtracted because page y
            // grows downward.
            const double a = s.d + s.e * i / parts;
            out_ += 'A';
            number(r);
            out_ += ' ';
            number(r);
            out_ += " 0 0 0 ";
            number(cx + r * std::cos(a));
            out_ += ' ';
            number(cy - r * std::sin(a));
        }
    }

    void pathData(const FigurePath& path) {
        for (const FigurePath::Step& s : path.steps) {
            switch (s.op) {
            case FigurePath::Move: point('M', s.a, s.b); break;
            case FigurePath::Line: point('L', s.a, s.b); break;
            case FigurePath::ArcMove:
            case FigurePath::ArcLine:
                // Each arc first moves or draws a line to its start point at angle d. ArcMove
                // therefore begins a new subpath, and ArcLine joins on from the current point.
                point(s.op == FigurePath::ArcMove ? 'M' : 'L', s.a + s.c * std::cos(s.d),
                      s.b - s.c * std::sin(s.d));
                arc(s);
                break;
            case FigurePath::Close: out_ += 'Z'; break;
            }
        }
    }
};

}  // namespace

std::string writeSvg(const FigureView& figure, int width, int height) {
    std::string out;
    // Reserves about 72 bytes per shape plus the header, only as a capacity hint.
    out.reserve(256 + figure.size() * 72);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    out += std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
           std::to_string(width) + " " + std::to_string(height) + "\">\n";
    // The half-pixel shift puts 1-pixel strokes on pixel centres. Setting fill none on the group
    // keeps stroke-only paths unfilled, so elements only write what differs from these defaults.
    out += "<g transform=\"translate(0.5 0.5)\" fill=\"none\" stroke-width=\"1\" stroke-linecap=\"butt\" "
           "stroke-linejoin=\"miter\" stroke-miterlimit=\"10\" font-family=\"DejaVu Sans\" "
           "xml:space=\"preserve\">\n";
    SvgTarget target(out);
    paintFigure(figure, width, height, target);
    out += "</g>\n</svg>\n";
    return out;
}
