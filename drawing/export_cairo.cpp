// export_cairo.cpp - the figure export module (plexida-export.so): draws the page's figure
// with cairo as SVG, PDF or PNG into an open file.
//
// Coordinates: the figure is in page pixels with pixel (i, j) centred on (i, j); cairo's pixel
// (i, j) covers [i, i + 1] x [j, j + 1], so the whole figure is drawn shifted by half a pixel.
// Each item is drawn to cover what the raster routines cover:
//  - a segment of pen width w covers w rows (flat) or columns (steep) and reaches half a pixel
//    step beyond both end points; for an even width its middle lies half a pixel up or left;
//  - a ring of width w is centred half a pixel inside the circle's radius;
//  - fills reach half a pixel beyond their outline (filled, and stroked one pixel wide, in one
//    group painted with the opacity);
//  - text: each glyph of DejaVu Sans at the pixel size the bitmap fonts were made at, on their
//    baseline, at the pen position the bitmap font gives it (so labels sit where they do on
//    the page and read as text in the PDF).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/settings.h"
#include "drawing/draw.h"
#include "drawing/export_module.h"
#include "drawing/raster.h"

namespace {

const ExportHost* exportHost = nullptr;

constexpr const char* kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxCopyDepth = 32;     // copies of copies (WINDOW after WINDOW) drawn this deep
constexpr double kHugeRadius = 1e5;   // beyond this arcs are drawn as polylines near the page
constexpr int kHugeArcSamples = 512;
constexpr double kPdfPointsPerPixel = 0.75;

// DejaVu Sans for cairo: the FreeType face of the font file, or fontconfig's match by name.
cairo_font_face_t* textFace() {
    static cairo_font_face_t* face = [] {
        FT_Library library = nullptr;
        FT_Face ft = nullptr;
        if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, kFaceFile, 0, &ft) == 0) {
            return cairo_ft_font_face_create_for_ft_face(ft, 0);  // both live until the end
        }
        return cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                          CAIRO_FONT_WEIGHT_NORMAL);
    }();
    return face;
}

// Unicode of a byte: Windows-1252, or the symbol-font Greek layout; U+25A1 (a box) for the
// codes the bitmap fonts draw as an empty box.
uint32_t unicodeOf(uint8_t c, bool greek) {
    static const uint16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    static const uint16_t upper[26] = {
        0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1,
        0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4,
        0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396,
    };
    static const uint16_t lower[26] = {
        0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5,
        0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4,
        0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
    };
    constexpr uint32_t kBox = 0x25A1;
    if (greek && c >= 'A' && c <= 'Z') return upper[c - 'A'];
    if (greek && c >= 'a' && c <= 'z') return lower[c - 'a'];
    if (c < 32 || c == 127) return kBox;
    if (c >= 0x80 && c < 0xA0) return high[c - 0x80] ? high[c - 0x80] : kBox;
    if (c == 0xA0) return ' ';
    return c;
}

void appendUtf8(std::string& out, uint32_t u) {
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

void setColour(cairo_t* cr, uint32_t colour) {
    cairo_set_source_rgb(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0,
                         (colour & 255) / 255.0);
}

// The line a segment lies on (angle and offset, rounded) and its pen width.
struct SegmentKey {
    double angle, offset;
    int width;
    bool operator==(const SegmentKey& o) const {
        return angle == o.angle && offset == o.offset && width == o.width;
    }
};
struct SegmentKeyHash {
    size_t operator()(const SegmentKey& k) const {
        std::hash<double> h;
        return h(k.angle) ^ (h(k.offset) * 31) ^ size_t(k.width);
    }
};

class Painter {
public:
    Painter(cairo_t* cr, int width, int height) : cr_(cr), width_(width), height_(height) {}

    void figure(const FigureView& figure, int depth) {
        // A solid segment that a later solid one of the same pen covers (on the same line to
        // a thousandth of a radian and an eighth of a pixel, reaching over both its ends) is
        // hidden there on the page; leaving it out keeps its colour from showing through the
        // antialiased edges of the later one (two constructions that give the same line).
        std::vector<bool> hidden(figure.size(), false);
        std::unordered_map<SegmentKey, std::vector<std::pair<double, double>>, SegmentKeyHash> later;
        for (size_t i = figure.size(); i-- > 0;) {
            const FigureItem& it = figure[i];
            if (it.kind != FigureKind::Segment || it.style != 0xFFFF) continue;
            const double dx = it.v[2] - it.v[0], dy = it.v[3] - it.v[1];
            if (dx == 0 && dy == 0) continue;
            double angle = std::atan2(dy, dx);
            if (angle < 0) angle += kPi;
            if (angle >= kPi - 5e-4) angle -= kPi;
            const double c = std::cos(angle), s = std::sin(angle);
            const double offset = -s * it.v[0] + c * it.v[1];
            double t1 = c * it.v[0] + s * it.v[1], t2 = c * it.v[2] + s * it.v[3];
            if (t1 > t2) std::swap(t1, t2);
            auto& spans = later[SegmentKey{std::round(angle * 1000), std::round(offset * 8), it.width}];
            for (const auto& span : spans)
                if (span.first <= t1 + 0.5 && span.second >= t2 - 0.5) hidden[i] = true;
            if (!hidden[i] && spans.size() < 8) spans.emplace_back(t1, t2);
        }
        for (size_t i = 0; i < figure.size(); ++i)
            if (!hidden[i]) item(figure[i], depth);
    }

private:
    cairo_t* cr_;
    int width_, height_;

    void item(const FigureItem& it, int depth) {
        switch (it.kind) {
        case FigureKind::Paper:
            setColour(cr_, it.colour);
            cairo_paint(cr_);  // within the page's clip
            break;
        case FigureKind::Segment: segment(it); break;
        case FigureKind::Arc: arc(it); break;
        case FigureKind::Mark: mark(it); break;
        case FigureKind::Text: text(it); break;
        case FigureKind::Polygon: polygon(it); break;
        case FigureKind::Sector: sector(it); break;
        case FigureKind::Copy:
            if (depth >= kMaxCopyDepth || !it.copy) break;
            cairo_save(cr_);
            cairo_rectangle(cr_, -0.5, -0.5, it.v[0], it.v[1]);
            cairo_clip(cr_);
            figure(*it.copy, depth + 1);
            cairo_restore(cr_);
            break;
        }
    }

    // The 16-bit style as cairo dashes in units of `step` (the length of one pixel step):
    // runs of set and clear bits from bit 15 down, the pattern rotated to start with a set bit.
    void dashes(uint16_t style, double step) {
        if (style == 0xFFFF) {
            cairo_set_dash(cr_, nullptr, 0, 0);
            return;
        }
        auto bit = [style](int i) { return (style >> (15 - (i & 15))) & 1; };
        int s = 0;  // a set bit after a clear one
        while (!(bit(s) && !bit(s + 15))) ++s;
        double runs[16];
        int n = 0, len = 1;
        for (int i = 1; i <= 16; ++i) {
            if (i < 16 && bit(s + i) == bit(s + i - 1)) {
                ++len;
                continue;
            }
            runs[n++] = len * step;
            len = 1;
        }
        cairo_set_dash(cr_, runs, n, ((16 - s) % 16) * step);
    }

    void segment(const FigureItem& it) {
        double x1 = it.v[0], y1 = it.v[1], x2 = it.v[2], y2 = it.v[3];
        const double w = it.width, dx = x2 - x1, dy = y2 - y1;
        const bool steep = std::fabs(dx) < std::fabs(dy);
        const double off = (it.width % 2 == 0) ? -0.5 : 0.0;
        if (steep) x1 += off, x2 += off;
        else y1 += off, y2 += off;
        const double major = std::max(std::fabs(dx), std::fabs(dy));
        setColour(cr_, it.colour);
        if (major == 0) {  // a single dot of the pen's width
            if (!(it.style & 0x8000)) return;
            cairo_rectangle(cr_, x1 - 0.5, y1 - 0.5 - (w - 1) / 2, 1, w);
            cairo_fill(cr_);
            return;
        }
        const double len = std::hypot(dx, dy), step = len / major;
        const double ux = dx / len * step / 2, uy = dy / len * step / 2;  // half a step
        cairo_set_line_width(cr_, w * (steep ? std::fabs(dy) / len : std::fabs(dx) / len));
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        dashes(it.style, step);
        cairo_move_to(cr_, x1 - ux, y1 - uy);
        cairo_line_to(cr_, x2 + ux, y2 + uy);
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
    }

    // The path of an arc from `start` through `sweep` (counter-clockwise on screen); huge
    // radii as polylines of the part near the page.
    void arcPath(double cx, double cy, double r, double start, double sweep, bool whole, bool fromCentre) {
        if (r <= kHugeRadius) {
            if (fromCentre) cairo_move_to(cr_, cx, cy);
            else cairo_new_sub_path(cr_);
            if (whole) cairo_arc(cr_, cx, cy, r, 0, kTwoPi);
            else cairo_arc_negative(cr_, cx, cy, r, -start, -(start + sweep));
            if (fromCentre) cairo_close_path(cr_);
            return;
        }
        const double pcx = width_ / 2.0, pcy = height_ / 2.0, diag = std::hypot(width_, height_);
        const double toward = std::atan2(cy - pcy, pcx - cx);
        const double window = std::min(kPi, 4 * diag / r);
        const ArcFilter filter = whole ? ArcFilter() : ArcFilter(start, start + sweep);
        bool open = false;
        if (fromCentre) cairo_move_to(cr_, cx, cy);
        for (int i = 0; i <= kHugeArcSamples; ++i) {
            const double a = toward - window + 2 * window * i / kHugeArcSamples;
            const double u = std::cos(a), v = std::sin(a);
            if (!filter.contains(u, v)) {
                if (!fromCentre) open = false;
                continue;
            }
            const double x = cx + r * u, y = cy - r * v;
            if (open || fromCentre) cairo_line_to(cr_, x, y);
            else cairo_move_to(cr_, x, y);
            open = true;
        }
        if (fromCentre) cairo_close_path(cr_);
    }

    static double sweepOf(double start, double end, bool& whole) {
        const double raw = end - start;
        if (raw >= kTwoPi) whole = true;
        double sweep = std::fmod(raw, kTwoPi);
        if (sweep < 0) sweep += kTwoPi;
        return sweep;
    }

    void arc(const FigureItem& it) {
        bool whole = it.whole;
        const double sweep = whole ? 0 : sweepOf(it.v[3], it.v[4], whole);
        if (!whole && sweep == 0) return;
        if (std::fabs(it.v[0]) > 1e9 || std::fabs(it.v[1]) > 1e9) return;
        setColour(cr_, it.colour);
        cairo_set_line_width(cr_, it.width);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        arcPath(it.v[0], it.v[1], it.v[2], it.v[3], sweep, whole, false);
        cairo_stroke(cr_);
    }

    void line(double x1, double y1, double x2, double y2) {
        cairo_move_to(cr_, x1, y1);
        cairo_line_to(cr_, x2, y2);
    }

    void mark(const FigureItem& it) {
        const double x = it.v[0], y = it.v[1], s = it.v[2], h = s / 2;
        setColour(cr_, it.colour);
        cairo_set_line_width(cr_, 1);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
        switch (it.width) {
        case 0:
            line(x - h, y, x + h, y);
            line(x, y - h, x, y + h);
            break;
        case 2:
            cairo_arc(cr_, x, y, h + 0.5, 0, kTwoPi);
            cairo_fill(cr_);
            return;
        case 3:
            cairo_arc(cr_, x, y, h, 0, kTwoPi);
            break;
        case 4:
            cairo_rectangle(cr_, x - h - 0.5, y - h - 0.5, s + 1, s + 1);
            cairo_fill(cr_);
            return;
        case 5: cairo_rectangle(cr_, x - h, y - h, s, s); break;
        case 8: line(x + s, y - h, x, y); line(x + s, y + h, x, y); break;
        case 9: line(x - s, y - h, x, y); line(x - s, y + h, x, y); break;
        case 10: line(x - h, y + s, x, y); line(x + h, y + s, x, y); break;
        case 11: line(x - h, y - s, x, y); line(x + h, y - s, x, y); break;
        default:
            cairo_rectangle(cr_, exportHost->pixelIndex(x) - 0.5, exportHost->pixelIndex(y) - 0.5, 1, 1);
            cairo_fill(cr_);
            return;
        }
        cairo_stroke(cr_);
    }

    void text(const FigureItem& it) {
        const int size = it.width;
        const int ppem = int(std::lround(size / 1.164));  // as the bitmap fonts were made
        const int baseline = size - std::max(int(std::lround(0.236 * ppem)), 1);
        const Font& font = exportHost->builtinFont(it.greek, size);
        const bool builtin = exportHost->fontLineHeight(font) == size;
        // The pen positions of the bitmap font; other fonts advance by the outline's widths.
        std::string utf8;
        std::vector<double> pens;
        double pen = it.v[0];
        for (char ch : it.text) {
            const uint8_t c = uint8_t(ch);
            appendUtf8(utf8, unicodeOf(c, it.greek));
            pens.push_back(pen);
            if (builtin) pen += exportHost->glyphWidth(font, c);
        }
        if (it.extra != kMaskColour && builtin) {
            setColour(cr_, it.extra);
            cairo_rectangle(cr_, it.v[0] - 0.5, it.v[1] - 0.5, pen - it.v[0], size);
            cairo_fill(cr_);
        }
        cairo_set_font_face(cr_, textFace());
        cairo_set_font_size(cr_, ppem);
        setColour(cr_, it.colour);
        const double x0 = it.v[0] - 0.5, y0 = it.v[1] - 0.5 + baseline;
        cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr_);
        cairo_glyph_t* glyphs = nullptr;
        int glyphCount = 0;
        cairo_text_cluster_t* clusters = nullptr;
        int clusterCount = 0;
        cairo_text_cluster_flags_t flags;
        if (cairo_scaled_font_text_to_glyphs(scaled, x0, y0, utf8.data(), int(utf8.size()), &glyphs,
                                             &glyphCount, &clusters, &clusterCount,
                                             &flags) != CAIRO_STATUS_SUCCESS)
            return;
        if (builtin && glyphCount == int(pens.size())) {
            for (int i = 0; i < glyphCount; ++i) {
                // Ink left of the pen was moved into the bitmap glyph's cell: move it alike.
                cairo_text_extents_t ink;
                cairo_glyph_t one = {glyphs[i].index, 0, 0};
                cairo_scaled_font_glyph_extents(scaled, &one, 1, &ink);
                const double shift = ink.width > 0 ? std::max(0.0, -std::floor(ink.x_bearing)) : 0.0;
                glyphs[i].x = pens[size_t(i)] - 0.5 + shift;
                glyphs[i].y = y0;
            }
        }
        cairo_show_text_glyphs(cr_, utf8.data(), int(utf8.size()), glyphs, glyphCount, clusters,
                               clusterCount, flags);
        cairo_glyph_free(glyphs);
        cairo_text_cluster_free(clusters);
    }

    // Fill and a one-pixel outline in one colour, as one layer with the opacity.
    void paintShape(uint32_t colour, uint32_t opacity) {
        cairo_push_group(cr_);
        setColour(cr_, colour);
        cairo_fill_preserve(cr_);
        cairo_set_line_width(cr_, 1);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr_);
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, opacity / 255.0);
    }

    void polygon(const FigureItem& it) {
        // Cut to a box just round the page, so that no corner lies far away (Sutherland-Hodgman).
        std::vector<double> xs, ys;
        for (int i = 0; i < it.count; ++i) {
            xs.push_back(it.v[2 * i]);
            ys.push_back(it.v[2 * i + 1]);
        }
        const double lo[2] = {-4, -4}, hi[2] = {width_ + 4.0, height_ + 4.0};
        for (int edge = 0; edge < 4 && !xs.empty(); ++edge) {
            const int axis = edge / 2;
            const bool upper = edge % 2;
            auto inside = [&](double x, double y) {
                const double v = axis ? y : x;
                return upper ? v <= hi[axis] : v >= lo[axis];
            };
            std::vector<double> nx, ny;
            for (size_t i = 0; i < xs.size(); ++i) {
                const size_t j = (i + 1) % xs.size();
                const bool a = inside(xs[i], ys[i]), b = inside(xs[j], ys[j]);
                if (a) nx.push_back(xs[i]), ny.push_back(ys[i]);
                if (a != b) {
                    const double bound = upper ? hi[axis] : lo[axis];
                    const double p = axis ? ys[i] : xs[i], q = axis ? ys[j] : xs[j];
                    const double t = (bound - p) / (q - p);
                    nx.push_back(xs[i] + t * (xs[j] - xs[i]));
                    ny.push_back(ys[i] + t * (ys[j] - ys[i]));
                }
            }
            xs.swap(nx);
            ys.swap(ny);
        }
        if (xs.size() < 3) return;
        cairo_move_to(cr_, xs[0], ys[0]);
        for (size_t i = 1; i < xs.size(); ++i) cairo_line_to(cr_, xs[i], ys[i]);
        cairo_close_path(cr_);
        paintShape(it.colour, it.extra);
    }

    void sector(const FigureItem& it) {
        bool whole = it.whole;
        const double sweep = whole ? 0 : sweepOf(it.v[3], it.v[4], whole);
        if (std::fabs(it.v[0]) > 1e9 || std::fabs(it.v[1]) > 1e9) return;
        arcPath(it.v[0], it.v[1], it.v[2], it.v[3], sweep, whole, !whole);
        paintShape(it.colour, it.extra);
    }
};

// The figure drawn on a surface whose user space is page pixels times `scale`.
void paintFigure(cairo_t* cr, const FigureView& figure, int width, int height, double scale) {
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);  // under a figure that has no paper (none is recorded)
    cairo_paint(cr);
    cairo_translate(cr, 0.5, 0.5);
    Painter(cr, width, height).figure(figure, 0);
}

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    FILE* file = static_cast<FILE*>(closure);
    return std::fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}


bool writeToStream(const FigureView& figure, int width, int height, ExportFormat format,
                   int scale, FILE* file, std::string& error) {
    cairo_surface_t* surface = nullptr;
    double unit = 1;
    if (format == ExportFormat::Svg) {
        surface = cairo_svg_surface_create_for_stream(writeToFile, file, width, height);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    } else if (format == ExportFormat::Pdf) {
        unit = kPdfPointsPerPixel;
        surface = cairo_pdf_surface_create_for_stream(writeToFile, file, width * unit, height * unit);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Plexida");
    } else {
        unit = scale;
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale, height * scale);
    }
    cairo_t* cr = cairo_create(surface);
    paintFigure(cr, figure, width, height, unit);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (format == ExportFormat::Png && status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface, writeToFile, file);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    error = cairo_status_to_string(status);
    return false;
}

const ExportModule kModule = {writeToStream};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ExportModule* plexidaExportModule(
    int version, size_t moduleSize, size_t hostSize, const ExportHost* host) {
    if (version != kExportModuleVersion || moduleSize != sizeof(ExportModule) ||
        hostSize != sizeof(ExportHost) || host == nullptr)
        return nullptr;
    exportHost = host;
    return &kModule;
}
