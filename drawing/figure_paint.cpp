// figure_paint.cpp - the figure's items as paths, pens, layers and glyph runs.
#include "drawing/figure_paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>


#include <ft2build.h>
#include FT_FREETYPE_H

#include "drawing/draw.h"
#include "drawing/export_module.h"
#include "drawing/raster.h"

namespace {

const ExportHost* host = nullptr;  // the bitmap fonts and pixel rounding of the program

constexpr const char* kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxCopyDepth = 32;    // copies of copies (WINDOW after WINDOW) drawn this deep
constexpr double kHugeRadius = 1e5;  // beyond this arcs are drawn as polylines near the page
constexpr int kHugeArcSamples = 512;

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

// Ink of a glyph left of its origin at `ppem` pixels to the em, in whole pixels (>= 0); and its
// advance. Kept per glyph and size.
struct GlyphMetrics {
    double leftInk = 0, advance = 0;
};

GlyphMetrics metricsOf(uint32_t index, int ppem) {
    static std::unordered_map<uint64_t, GlyphMetrics> known;
    const uint64_t key = uint64_t(index) << 16 | uint64_t(ppem & 0xFFFF);
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    GlyphMetrics m;
    FT_Face face = figureFace();
    if (face != nullptr && FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem)) == 0 &&
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        const FT_Glyph_Metrics& g = face->glyph->metrics;
        const double bearing = g.horiBearingX / 64.0;
        m.leftInk = g.width > 0 ? std::max(0.0, -std::floor(bearing)) : 0.0;
        m.advance = face->glyph->linearHoriAdvance / 65536.0;
    }
    known.emplace(key, m);
    return m;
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

// The stretch of the line a drawn segment covers, from its start reaching half a step before it
// to its end reaching half a step beyond.
struct Reach {
    double x1, y1, x2, y2;
};

Reach reachOf(const FigureItem& it) {
    double x1 = it.v[0], y1 = it.v[1], x2 = it.v[2], y2 = it.v[3];
    const double dx = x2 - x1, dy = y2 - y1;
    const bool steep = std::fabs(dx) < std::fabs(dy);
    const double off = (it.width % 2 == 0) ? -0.5 : 0.0;
    if (steep) x1 += off, x2 += off;
    else y1 += off, y2 += off;
    const double major = std::max(std::fabs(dx), std::fabs(dy));
    if (major == 0) return {x1, y1, x2, y2};
    const double len = std::hypot(dx, dy), step = len / major;
    const double ux = dx / len * step / 2, uy = dy / len * step / 2;  // half a step
    return {x1 - ux, y1 - uy, x2 + ux, y2 + uy};
}

// A piece [from, to] (0..1) of each solid segment that shows: the parts that no later solid
// segment of the same pen on the same line (to a thousandth of a radian and an eighth of a
// pixel) covers.
class Covering {
public:
    explicit Covering(const FigureView& figure) : pieces_(figure.size()) {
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
            const Reach r = reachOf(it);
            const double t1 = c * r.x1 + s * r.y1, t2 = c * r.x2 + s * r.y2;
            auto& spans = later_[SegmentKey{std::round(angle * 1000), std::round(offset * 8), it.width}];
            cut(i, t1, t2, spans);
            add(spans, std::min(t1, t2), std::max(t1, t2));
        }
    }

    // The pieces of item i that show; {{0, 1}} for all of it.
    const std::vector<std::pair<double, double>>& pieces(size_t i) const { return pieces_[i]; }
    bool cut(size_t i) const { return cutFlags_.size() > i && cutFlags_[i]; }

private:
    using Spans = std::vector<std::pair<double, double>>;  // sorted, apart
    std::unordered_map<SegmentKey, Spans, SegmentKeyHash> later_;
    std::vector<Spans> pieces_;
    std::vector<bool> cutFlags_;

    static constexpr size_t kMaxSpans = 16;

    void cut(size_t i, double t1, double t2, const Spans& spans) {
        const double lo = std::min(t1, t2), hi = std::max(t1, t2), len = hi - lo;
        Spans shown;
        double from = lo;
        for (const auto& s : spans) {
            if (s.second <= from) continue;
            if (s.first >= hi) break;
            if (s.first > from) shown.emplace_back(from, s.first);
            from = std::max(from, s.second);
        }
        if (from < hi) shown.emplace_back(from, hi);
        if (shown.size() == 1 && shown[0].first == lo && shown[0].second == hi) return;
        if (cutFlags_.size() <= i) cutFlags_.resize(pieces_.size());
        cutFlags_[i] = true;
        Spans& out = pieces_[i];
        for (const auto& p : shown) {
            if (p.second - p.first < 0.5 || len <= 0) continue;  // less than half a pixel
            // As fractions of the way from the segment's start to its end.
            double a = (p.first - t1) / (t2 - t1), b = (p.second - t1) / (t2 - t1);
            out.emplace_back(std::min(a, b), std::max(a, b));
        }
    }

    static void add(Spans& spans, double lo, double hi) {
        Spans merged;
        bool placed = false;
        for (const auto& s : spans) {
            if (s.second < lo || s.first > hi) {
                if (!placed && s.first > hi) merged.emplace_back(lo, hi), placed = true;
                merged.push_back(s);
            } else {
                lo = std::min(lo, s.first);
                hi = std::max(hi, s.second);
            }
        }
        if (!placed) merged.emplace_back(lo, hi);
        if (merged.size() <= kMaxSpans) spans.swap(merged);
    }
};

double sweepOf(double start, double end, bool& whole) {
    const double raw = end - start;
    if (raw >= kTwoPi) whole = true;
    double sweep = std::fmod(raw, kTwoPi);
    if (sweep < 0) sweep += kTwoPi;
    return sweep;
}

class Painter {
public:
    Painter(FigureTarget& target, int width, int height)
        : t_(target), width_(width), height_(height) {}

    void figure(const FigureView& figure, int depth, double clipW, double clipH) {
        const Covering covering(figure);
        for (size_t i = 0; i < figure.size(); ++i) {
            const FigureItem& it = figure[i];
            if (covering.cut(i)) {
                const Reach r = reachOf(it);
                for (const auto& p : covering.pieces(i)) {
                    const double dx = r.x2 - r.x1, dy = r.y2 - r.y1;
                    stroke(it, r.x1 + p.first * dx, r.y1 + p.first * dy, r.x1 + p.second * dx,
                           r.y1 + p.second * dy);
                }
                continue;
            }
            item(figure, it, depth, clipW, clipH);
        }
    }

private:
    FigureTarget& t_;
    int width_, height_;
    FigurePath path_;
    FigurePen pen_;

    void item(const FigureView& figure, const FigureItem& it, int depth, double clipW, double clipH) {
        switch (it.kind) {
        case FigureKind::Paper:
            path_.clear();
            path_.rectangle(-0.5, -0.5, clipW, clipH);
            t_.fill(path_, it.colour);
            break;
        case FigureKind::Segment: segment(it); break;
        case FigureKind::Arc: arc(it); break;
        case FigureKind::Mark: mark(it); break;
        case FigureKind::Text: text(it, figure.textOf(it)); break;
        case FigureKind::Polygon: polygon(it); break;
        case FigureKind::Sector: sector(it); break;
        case FigureKind::Copy:
        {
            const FigureView* copy = figure.copyOf(it);
            if (depth >= kMaxCopyDepth || !copy) break;
            t_.beginClip(-0.5, -0.5, it.v[0], it.v[1]);
            this->figure(*copy, depth + 1, it.v[0], it.v[1]);
            t_.endClip();
            break;
        }
        }
    }

    // The 16-bit style as dashes in units of `step` (the length of one pixel step): runs of set
    // and clear bits from bit 15 down, the pattern rotated to start with a set bit.
    void dashes(uint16_t style, double step) {
        pen_.dashCount = 0;
        pen_.dashOffset = 0;
        if (style == 0xFFFF) return;
        auto bit = [style](int i) { return (style >> (15 - (i & 15))) & 1; };
        int s = 0;  // a set bit after a clear one
        while (!(bit(s) && !bit(s + 15))) ++s;
        int n = 0, len = 1;
        for (int i = 1; i <= 16; ++i) {
            if (i < 16 && bit(s + i) == bit(s + i - 1)) {
                ++len;
                continue;
            }
            pen_.dashes[n++] = len * step;
            len = 1;
        }
        pen_.dashCount = n;
        pen_.dashOffset = ((16 - s) % 16) * step;
    }

    // A segment's stroke between two points of its reach.
    void stroke(const FigureItem& it, double x1, double y1, double x2, double y2) {
        const double dx = it.v[2] - it.v[0], dy = it.v[3] - it.v[1];
        const bool steep = std::fabs(dx) < std::fabs(dy);
        const double major = std::max(std::fabs(dx), std::fabs(dy));
        const double len = std::hypot(dx, dy), step = len / major;
        pen_ = FigurePen();
        pen_.colour = it.colour;
        pen_.width = it.width * (steep ? std::fabs(dy) / len : std::fabs(dx) / len);
        dashes(it.style, step);
        path_.clear();
        path_.move(x1, y1);
        path_.line(x2, y2);
        t_.stroke(path_, pen_);
    }

    void segment(const FigureItem& it) {
        const double dx = it.v[2] - it.v[0], dy = it.v[3] - it.v[1];
        const Reach r = reachOf(it);
        if (dx == 0 && dy == 0) {  // a single dot of the pen's width
            if (!(it.style & 0x8000)) return;
            const double w = it.width;
            path_.clear();
            path_.rectangle(r.x1 - 0.5, r.y1 - 0.5 - (w - 1) / 2, 1, w);
            t_.fill(path_, it.colour);
            return;
        }
        stroke(it, r.x1, r.y1, r.x2, r.y2);
    }

    // The path of an arc from `start` through `sweep` (counter-clockwise on the page); huge
    // radii as polylines of the part near the page.
    void arcPath(double cx, double cy, double r, double start, double sweep, bool whole, bool fromCentre) {
        if (r <= kHugeRadius) {
            if (fromCentre) path_.move(cx, cy);
            path_.arc(cx, cy, r, whole ? 0 : start, whole ? kTwoPi : sweep, fromCentre);
            if (fromCentre) path_.close();
            return;
        }
        const double pcx = width_ / 2.0, pcy = height_ / 2.0, diag = std::hypot(width_, height_);
        const double toward = std::atan2(cy - pcy, pcx - cx);
        const double window = std::min(kPi, 4 * diag / r);
        const ArcFilter filter = whole ? ArcFilter() : ArcFilter(start, start + sweep);
        bool open = false;
        if (fromCentre) path_.move(cx, cy);
        for (int i = 0; i <= kHugeArcSamples; ++i) {
            const double a = toward - window + 2 * window * i / kHugeArcSamples;
            const double u = std::cos(a), v = std::sin(a);
            if (!filter.contains(u, v)) {
                if (!fromCentre) open = false;
                continue;
            }
            const double x = cx + r * u, y = cy - r * v;
            if (open || fromCentre) path_.line(x, y);
            else path_.move(x, y);
            open = true;
        }
        if (fromCentre) path_.close();
    }

    void arc(const FigureItem& it) {
        bool whole = it.whole;
        const double sweep = whole ? 0 : sweepOf(it.v[3], it.v[4], whole);
        if (!whole && sweep == 0) return;
        if (std::fabs(it.v[0]) > 1e9 || std::fabs(it.v[1]) > 1e9) return;
        pen_ = FigurePen();
        pen_.colour = it.colour;
        pen_.width = it.width;
        path_.clear();
        arcPath(it.v[0], it.v[1], it.v[2], it.v[3], sweep, whole, false);
        if (!path_.empty()) t_.stroke(path_, pen_);
    }

    void mark(const FigureItem& it) {
        const double x = it.v[0], y = it.v[1], s = it.v[2], h = s / 2;
        path_.clear();
        auto line = [this](double x1, double y1, double x2, double y2) {
            path_.move(x1, y1);
            path_.line(x2, y2);
        };
        switch (it.width) {
        case 0:
            line(x - h, y, x + h, y);
            line(x, y - h, x, y + h);
            break;
        case 2:
            path_.arc(x, y, h + 0.5, 0, kTwoPi, false);
            t_.fill(path_, it.colour);
            return;
        case 3: path_.arc(x, y, h, 0, kTwoPi, false); break;
        case 4:
            path_.rectangle(x - h - 0.5, y - h - 0.5, s + 1, s + 1);
            t_.fill(path_, it.colour);
            return;
        case 5: path_.rectangle(x - h, y - h, s, s); break;
        case 8: line(x + s, y - h, x, y); line(x + s, y + h, x, y); break;
        case 9: line(x - s, y - h, x, y); line(x - s, y + h, x, y); break;
        case 10: line(x - h, y + s, x, y); line(x + h, y + s, x, y); break;
        case 11: line(x - h, y - s, x, y); line(x + h, y - s, x, y); break;
        default:
            path_.rectangle(host->pixelIndex(x) - 0.5, host->pixelIndex(y) - 0.5, 1, 1);
            t_.fill(path_, it.colour);
            return;
        }
        pen_ = FigurePen();
        pen_.colour = it.colour;
        pen_.squareCaps = true;
        t_.stroke(path_, pen_);
    }

    void text(const FigureItem& it, std::string_view text) {
        const int size = it.width;
        const int ppem = int(std::lround(size / 1.164));  // as the bitmap fonts were made
        const int baseline = size - std::max(int(std::lround(0.236 * ppem)), 1);
        const Font& font = host->builtinFont(it.greek, size);
        const bool builtin = host->fontLineHeight(font) == size;
        FT_Face face = figureFace();
        FigureGlyphs run;
        run.colour = it.colour;
        run.size = ppem;
        run.y = it.v[1] - 0.5 + baseline;
        // The pen positions of the bitmap font; other fonts advance by the outline's widths.
        double pen = it.v[0];
        for (char ch : text) {
            const uint8_t c = uint8_t(ch);
            const uint32_t u = unicodeOf(c, it.greek);
            const uint32_t index = face ? FT_Get_Char_Index(face, u) : 0;
            const GlyphMetrics m = metricsOf(index, ppem);
            // Ink left of the pen was moved into the bitmap glyph's cell: move it alike.
            run.glyphs.push_back({index, u, builtin ? pen - 0.5 + m.leftInk : pen - 0.5});
            pen += builtin ? host->glyphWidth(font, c) : m.advance;
        }
        if (it.extra != kMaskColour && builtin) {
            path_.clear();
            path_.rectangle(it.v[0] - 0.5, it.v[1] - 0.5, pen - it.v[0], size);
            t_.fill(path_, it.extra);
        }
        t_.text(run);
    }

    // A polygon cut to a box just round the page, so that no corner lies far away
    // (Sutherland-Hodgman); fewer than 3 corners when nothing of it is near the page.
    void clipToPage(std::vector<double>& xs, std::vector<double>& ys) const {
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
    }

    // The layer of a polygon cut to the page.
    void polygonLayer(std::vector<double>& xs, std::vector<double>& ys, uint32_t colour, uint32_t opacity) {
        clipToPage(xs, ys);
        if (xs.size() < 3) return;
        path_.clear();
        path_.move(xs[0], ys[0]);
        for (size_t i = 1; i < xs.size(); ++i) path_.line(xs[i], ys[i]);
        path_.close();
        t_.layer(path_, colour, opacity);
    }

    void polygon(const FigureItem& it) {
        std::vector<double> xs, ys;
        for (int i = 0; i < it.count; ++i) {
            xs.push_back(it.v[2 * i]);
            ys.push_back(it.v[2 * i + 1]);
        }
        polygonLayer(xs, ys, it.colour, it.extra);
    }

    void sector(const FigureItem& it) {
        bool whole = it.whole;
        const double sweep = whole ? 0 : sweepOf(it.v[3], it.v[4], whole);
        if (std::fabs(it.v[0]) > 1e9 || std::fabs(it.v[1]) > 1e9) return;
        if (!whole && sweep == 0) return;
        path_.clear();
        arcPath(it.v[0], it.v[1], it.v[2], it.v[3], sweep, whole, !whole);
        if (path_.empty()) return;
        if (it.v[2] > kHugeRadius) {  // a polygon of far corners: cut to the page
            std::vector<double> xs, ys;
            for (const FigurePath::Step& s : path_.steps)
                if (s.op == FigurePath::Move || s.op == FigurePath::Line) xs.push_back(s.a), ys.push_back(s.b);
            polygonLayer(xs, ys, it.colour, it.extra);
            return;
        }
        t_.layer(path_, it.colour, it.extra);
    }
};

}  // namespace

void setFigureHost(const ExportHost* h) { host = h; }

FT_FaceRec_* figureFace() {
    static FT_Face face = [] {
        FT_Library library = nullptr;
        FT_Face f = nullptr;
        if (FT_Init_FreeType(&library) != 0) return FT_Face(nullptr);
        if (FT_New_Face(library, kFaceFile, 0, &f) != 0) return FT_Face(nullptr);
        return f;  // both live until the end
    }();
    return face;
}

const char* figureFaceFile() { return kFaceFile; }

int faceUnitsPerEm() {
    FT_Face face = figureFace();
    return face && face->units_per_EM > 0 ? face->units_per_EM : 2048;
}

double glyphAdvanceUnits(uint32_t index) {
    FT_Face face = figureFace();
    if (face == nullptr) return 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return 0;
    return double(face->glyph->metrics.horiAdvance);
}

void paintFigure(const FigureView& figure, int width, int height, FigureTarget& target) {
    if (figure.empty() || figure[0].kind != FigureKind::Paper) {  // no paper was recorded
        FigurePath paper;
        paper.rectangle(-0.5, -0.5, width, height);
        target.fill(paper, 0xFFFFFF);
    }
    Painter(target, width, height).figure(figure, 0, width, height);
}

