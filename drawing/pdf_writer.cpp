// pdf_writer.cpp - the figure as a one-page PDF, written directly.
//
// The page's content stream draws in page pixels (a matrix turns them into points, y down,
// shifted by half a pixel). Arcs become Bézier curves of at most a quarter turn; translucent
// layers are transparency groups painted with their opacity; text is shown in DejaVu Sans
// embedded as a TrueType font that keeps only the glyphs used (a Type 0 font with two-byte
// glyph numbers), with a map back to Unicode so that the text can be selected and searched.
// Streams are deflated.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include <zlib.h>

#include "drawing/figure_paint.h"
#include "geometry/geometry.h"

namespace {

constexpr double kPointsPerPixel = 0.75;  // 96 pixels to the inch

// ---- The embedded font: the face's file with the glyphs not used emptied -----------------------

uint32_t be32(const std::string& s, size_t at) {
    // Any read that would run past the end yields 0, so a short or damaged table parses as zeros;
    // be16 below keeps the same rule.
    if (at + 4 > s.size()) return 0;
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
           uint32_t(uint8_t(s[at + 2])) << 8 | uint8_t(s[at + 3]);
}
uint32_t be16(const std::string& s, size_t at) {
    if (at + 2 > s.size()) return 0;
    return uint32_t(uint8_t(s[at])) << 8 | uint8_t(s[at + 1]);
}
// Appends big-endian, as TrueType files store every number; put16 keeps only the low 16 bits of v.
void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 255);
}
void put16(std::string& s, uint32_t v) {
    s += char((v >> 8) & 255);
    s += char(v & 255);
}

// The face's file read whole, with its table directory indexed by tag; read is set only when all
// six tables the subsetter needs are listed.
struct FontFile {
    std::string bytes;
    std::map<uint32_t, std::pair<size_t, size_t>> tables;  // tag: offset, length
    bool read = false;

    std::string table(uint32_t tag) const {
        auto t = tables.find(tag);
        // A missing table, or one whose offset plus length passes the end of the file, comes back
        // empty, which the be16/be32 readers then see as zeros.
        if (t == tables.end() || t->second.first + t->second.second > bytes.size()) return {};
        return bytes.substr(t->second.first, t->second.second);
    }
};

// Packs a four-letter tag big-endian, the same way the file's directory stores it, so tag("head")
// compares equal to the value read at a directory record.
constexpr uint32_t tag(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint8_t(s[3]);
}

const FontFile& fontFile() {
    // Built on the first call and kept for the process; an unreadable file leaves bytes empty and
    // read false, and every later call sees the same result.
    static const FontFile file = [] {
        FontFile f;
        FILE* in = std::fopen(figureFaceFile(), "rb");
        if (in == nullptr) return f;
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) f.bytes.append(buffer, n);
        std::fclose(in);
        // The table count sits at offset 4 of the font header; the 16-byte directory records start
        // at offset 12 and hold tag, checksum, offset and length, of which the checksum is
        // skipped.
        const uint32_t count = be16(f.bytes, 4);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = 12 + 16 * size_t(i);
            f.tables[be32(f.bytes, at)] = {be32(f.bytes, at + 8), be32(f.bytes, at + 12)};
        }
        f.read = f.tables.count(tag("glyf")) && f.tables.count(tag("loca")) && f.tables.count(tag("head")) &&
                 f.tables.count(tag("maxp")) && f.tables.count(tag("hhea")) && f.tables.count(tag("hmtx"));
        return f;
    }();
    return file;
}

// The TrueType table checksum: the table read as big-endian 32-bit words, a short tail padded with
// zero bytes, summed with wrap-around.
uint32_t checksum(const std::string& table) {
    uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < table.size() ? uint8_t(table[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// The font file keeping the outlines of `used` (and the parts of composite glyphs, and glyph 0)
// and the tables a PDF reader needs; glyph numbers stay as they are. Empty when the face's file
// is not a TrueType font we can read.
std::string subsetFont(std::set<uint32_t> used) {
    const FontFile& f = fontFile();
    if (!f.read) return {};
    const std::string head = f.table(tag("head")), loca = f.table(tag("loca")), glyf = f.table(tag("glyf"));
    // maxp holds the glyph count at offset 4 and head holds indexToLocFormat at offset 50; with
    // short offsets loca stores half the byte offset, hence the doubling in offsetOf.
    const uint32_t glyphs = be16(f.table(tag("maxp")), 4);
    const bool longOffsets = be16(head, 50) != 0;
    auto offsetOf = [&](uint32_t g) -> size_t {
        return longOffsets ? be32(loca, 4 * size_t(g)) : 2 * size_t(be16(loca, 2 * size_t(g)));
    };
    // Glyph 0 is the glyph a reader shows for missing codes, so it is kept whatever the text used.
    used.insert(0);
    // The parts of composite glyphs.
    std::vector<uint32_t> todo(used.begin(), used.end());
    while (!todo.empty()) {
        const uint32_t g = todo.back();
        todo.pop_back();
        if (g >= glyphs) continue;
        size_t at = offsetOf(g);
        const size_t end = offsetOf(g + 1);
        // Skips empty glyphs and simple ones: only a negative contour count in the 10-byte glyph
        // header marks a composite, whose component records follow that header.
        if (end <= at + 10 || int16_t(be16(glyf, at)) >= 0) continue;
        at += 10;
        // Each component record: flags, glyph number, then two arguments of 2 bytes each when flag
        // 1 is set, else 1 byte each, then an optional scale of 2, 4 or 8 bytes (flags 8, 0x40,
        // 0x80); flag 0x20 says another record follows. At most 64 are followed per glyph.
        for (int parts = 0; parts < 64 && at + 4 <= end; ++parts) {
            const uint32_t flags = be16(glyf, at), part = be16(glyf, at + 2);
            // A part seen for the first time is queued too, so parts of parts are kept.
            if (used.insert(part).second) todo.push_back(part);
            at += 4 + ((flags & 1) ? 4 : 2);
            if (flags & 8) at += 2;
            else if (flags & 0x40) at += 4;
            else if (flags & 0x80) at += 8;
            if (!(flags & 0x20)) break;
        }
    }
    std::string newGlyf, newLoca;
    // Every glyph keeps its number and its loca entry; an unused glyph gets the same offset as the
    // next one, that is zero length, so the outlines alone shrink.
    for (uint32_t g = 0; g < glyphs; ++g) {
        put32(newLoca, uint32_t(newGlyf.size()));
        if (!used.count(g)) continue;
        const size_t from = offsetOf(g), to = offsetOf(g + 1);
        if (to > from && to <= glyf.size()) newGlyf.append(glyf, from, to - from);
        while (newGlyf.size() % 4) newGlyf += '\0';
    }
    // loca needs glyphs + 1 entries, the last marking the end of glyf.
    put32(newLoca, uint32_t(newGlyf.size()));
    std::string newHead = head;
    if (newHead.size() >= 54) {
        std::memset(&newHead[8], 0, 4);  // checkSumAdjustment
        // indexToLocFormat set to 1 because the new loca was written with 32-bit offsets; the
        // checksum adjustment above is zeroed rather than recomputed.
        newHead[50] = 0;                 // long offsets
        newHead[51] = 1;
    }
    std::vector<std::pair<uint32_t, std::string>> tables;
    // Listed in ascending tag order, which the table directory must follow; the optional cvt, fpgm
    // and prep tables are copied only when the face has them, so the file holds six to nine
    // tables.
    for (const char* name : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        const uint32_t t = uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
                           uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]);
        if (t == tag("glyf")) tables.emplace_back(t, newGlyf);
        else if (t == tag("loca")) tables.emplace_back(t, newLoca);
        else if (t == tag("head")) tables.emplace_back(t, newHead);
        else if (f.tables.count(t)) tables.emplace_back(t, f.table(t));
    }
    std::string out;
    const uint32_t n = uint32_t(tables.size());
    // searchRange, entrySelector and rangeShift of the directory header: with 9 tables power is 8
    // and log 3, giving 128, 3 and 144 − 128 = 16; with 8 tables rangeShift is 0.
    uint32_t power = 1, log = 0;
    while (power * 2 <= n) power *= 2, ++log;
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, power * 16);
    put16(out, log);
    put16(out, n * 16 - power * 16);
    // The first table starts after the 12-byte header and one 16-byte record per table; each
    // offset then advances by the table's length rounded up to 4, matching the padding written
    // below.
    size_t offset = 12 + 16 * size_t(n);
    for (const auto& [t, data] : tables) {
        put32(out, t);
        put32(out, checksum(data));
        put32(out, uint32_t(offset));
        put32(out, uint32_t(data.size()));
        offset += (data.size() + 3) / 4 * 4;
    }
    for (const auto& [t, data] : tables) {
        out += data;
        while (out.size() % 4) out += '\0';
    }
    return out;
}

// ---- The content stream ----------------------------------------------------------------------

class PdfTarget : public FigureTarget {
public:
    explicit PdfTarget(std::string& out) : out_(out) {}

    // Colour, width, cap and dash are written only when they differ from what the stream last set,
    // so a run of strokes in one pen costs just the path.
    void stroke(const FigurePath& path, const FigurePen& pen) override {
        if (state_.stroke != pen.colour) {
            colour(pen.colour, "RG\n");
            state_.stroke = pen.colour;
        }
        if (state_.width != pen.width) {
            number(pen.width, 3);
            out_ += " w\n";
            state_.width = pen.width;
        }
        if (state_.square != pen.squareCaps) {
            // PDF cap style 2 is the projecting square cap, 0 the butt cap.
            out_ += pen.squareCaps ? "2 J\n" : "0 J\n";
            state_.square = pen.squareCaps;
        }
        const bool dashed = pen.dashCount > 0;
        // A solid pen after a dashed one still writes "[] 0 d" so the stream goes back to solid;
        // two solid pens in a row write nothing.
        if (dashed || state_.dashed) {
            out_ += '[';
            for (int i = 0; i < pen.dashCount; ++i) {
                if (i) out_ += ' ';
                number(pen.dashes[i], 3);
            }
            out_ += "] ";
            number(pen.dashOffset, 3);
            out_ += " d\n";
            state_.dashed = dashed;
        }
        pathData(path);
        out_ += "S\n";
    }

    void fill(const FigurePath& path, uint32_t colour) override {
        setFill(colour);
        pathData(path);
        out_ += "f\n";
    }

    // An opaque layer is filled and outlined in one go with B after the line state is reset to a
    // plain one-pixel pen.
    void layer(const FigurePath& path, uint32_t colour, uint32_t opacity) override {
        if (opacity >= 255) {
            setFill(colour);
            if (state_.stroke != colour) {
                this->colour(colour, "RG\n");
                state_.stroke = colour;
            }
            lineState();
            pathData(path);
            out_ += "B\n";
            return;
        }
        // A group of its own: fill and outline, then painted with the opacity.
        std::string group;
        // A translucent layer is written into a stream of its own and later becomes a form
        // XObject; painting it as one transparency group applies the opacity to fill and outline
        // together, so their overlap is not darkened twice.
        PdfTarget inner(group);
        // The new target's colours are already unset; forgetState also marks width, cap and dash
        // as unknown, so lineState writes all three into the group.
        inner.forgetState();  // a group starts in the state of the page where it is painted
        inner.layer(path, colour, 255);
        layers.push_back(std::move(group));
        alphas.insert(opacity);
        // Wrapped in q … Q so the opacity and any state the group sets do not leak into later
        // content; one ExtGState per distinct opacity is named /a plus its value.
        out_ += "q /a" + std::to_string(opacity) + " gs /L" + std::to_string(layers.size() - 1) + " Do Q\n";
    }

    void text(const FigureGlyphs& run) override {
        if (run.glyphs.empty()) return;
        setFill(run.colour);
        // The font is set at size 1 and the run's size goes into the text matrix; the negative
        // vertical scale turns the glyphs upright again under the page's y-down matrix.
        out_ += "BT /F1 1 Tf ";
        number(run.size);
        out_ += " 0 0 ";
        number(-run.size);
        out_ += ' ';
        number(run.glyphs[0].x);
        out_ += ' ';
        number(run.y);
        out_ += " Tm [";
        const double units = faceUnitsPerEm();
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            const FigureGlyph& g = run.glyphs[i];
            used.insert(g.index);
            // Only the first character seen for a glyph number is recorded, since emplace leaves
            // an existing entry.
            unicodes.emplace(g.index, g.unicode);
            const double advance = widthOf(g.index, units);
            static const char kHex[] = "0123456789ABCDEF";
            out_ += '<';
            // Two-byte codes equal to the glyph numbers, as the font uses Identity-H with an
            // identity CID-to-glyph map.
            for (int shift = 12; shift >= 0; shift -= 4) out_ += kHex[(g.index >> shift) & 15];
            out_ += '>';
            if (i + 1 < run.glyphs.size()) {
                // The glyph's own advance, less where the next one stands (thousandths of an em).
                const double want = (run.glyphs[i + 1].x - g.x) * 1000 / run.size;
                // A TJ number is subtracted from the advance; for an advance of 600, size 10 and
                // the next glyph 7 pixels on, want is 700 and −100 is written, moving the pen (0.6
                // + 0.1) × 10 = 7.
                number(advance - want, 1);
            }
        }
        out_ += "] TJ ET\n";
    }

    // The clip lasts until the matching endClip; the cached state is saved alongside q because Q
    // will restore the graphics state it describes.
    void beginClip(double x, double y, double w, double h) override {
        out_ += "q ";
        rectangle(x, y, w, h);
        out_ += " re W n\n";
        saved_.push_back(state_);
    }

    void endClip() override {
        out_ += "Q\n";
        if (!saved_.empty()) {
            state_ = saved_.back();
            saved_.pop_back();
        }
    }

    // The colours are left as they are; -1 and the true flags cannot match a pen, forcing the next
    // stroke or lineState to write width, cap and dash.
    void forgetState() {
        state_.width = -1;
        state_.square = true;
        state_.dashed = true;
    }

    // What the page's resources need.
    std::vector<std::string> layers;
    std::set<uint32_t> alphas;
    std::set<uint32_t> used;
    std::map<uint32_t, uint32_t> unicodes;
    std::map<uint32_t, double> widths;  // thousandths of an em

    double widthOf(uint32_t index, double units) {
        auto w = widths.find(index);
        if (w != widths.end()) return w->second;
        // Cached per glyph and rounded to tenths, and the same value goes into the font's /W
        // array, so the reader's advance and the TJ adjustments agree: 1233 units at 2048 per em
        // give 602.1.
        const double width = std::round(glyphAdvanceUnits(index) * 1000 / units * 10) / 10;
        widths.emplace(index, width);
        return width;
    }

private:
    // The graphics state as the content set it (a value no colour has: not set yet).
    struct State {
        uint32_t stroke = 0xFFFFFFFF, fill = 0xFFFFFFFF;
        double width = 1;
        bool square = false, dashed = false;
    };
    std::string& out_;
    State state_;
    std::vector<State> saved_;

    void number(double v, int decimals = 2) { appendNumber(out_, v, decimals); }

    void colour(uint32_t c, const char* op) {
        for (int shift = 16; shift >= 0; shift -= 8) {
            // Bits 16–23, 8–15 and 0–7 become the red, green and blue components in 0..1, three
            // decimals each; 0x00FF8000 gives about 1, 0.502 and 0.
            number(((c >> shift) & 255) / 255.0, 3);
            out_ += ' ';
        }
        out_ += op;
    }

    void setFill(uint32_t c) {
        if (state_.fill == c) return;
        colour(c, "rg\n");
        state_.fill = c;
    }

    void lineState() {
        if (state_.width != 1) out_ += "1 w\n", state_.width = 1;
        if (state_.square) out_ += "0 J\n", state_.square = false;
        if (state_.dashed) out_ += "[] 0 d\n", state_.dashed = false;
    }

    void rectangle(double x, double y, double w, double h) {
        number(x);
        out_ += ' ';
        number(y);
        out_ += ' ';
        number(w);
        out_ += ' ';
        number(h);
    }

    void point(double x, double y, const char* op) {
        number(x);
        out_ += ' ';
        number(y);
        out_ += op;
    }

    // An arc as Bézier curves of at most a quarter turn each.
    void arc(const FigurePath::Step& s) {
        const double cx = s.a, cy = s.b, r = s.c;
        // The 1e-9 keeps an exact quarter turn in one part; a half turn gives two parts of π/2,
        // each with k = 4/3·tan(π/8) ≈ 0.552 of the radius for its control points.
        const int parts = std::max(1, int(std::ceil(s.e / (kPi / 2) - 1e-9)));
        const double step = s.e / parts, k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < parts; ++i) {
            const double a0 = s.d + step * i, a1 = a0 + step;
            const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
            // Sines are subtracted from y because the angles turn counter-clockwise on the screen
            // while the page's y axis points down.
            point(cx + r * (c0 - k * s0), cy - r * (s0 + k * c0), " ");
            point(cx + r * (c1 + k * s1), cy - r * (s1 - k * c1), " ");
            point(cx + r * c1, cy - r * s1, " c\n");
        }
    }

    void pathData(const FigurePath& path) {
        for (const FigurePath::Step& s : path.steps) {
            switch (s.op) {
            case FigurePath::Move: point(s.a, s.b, " m\n"); break;
            case FigurePath::Line: point(s.a, s.b, " l\n"); break;
            case FigurePath::ArcMove:
            case FigurePath::ArcLine:
                // The arc's start point is moved or drawn to first, so the curves that arc writes
                // continue from it.
                point(s.a + s.c * std::cos(s.d), s.b - s.c * std::sin(s.d),
                      s.op == FigurePath::ArcMove ? " m\n" : " l\n");
                arc(s);
                break;
            case FigurePath::Close: out_ += "h\n"; break;
            }
        }
    }
};

// ---- The file --------------------------------------------------------------------------------

class PdfFile {
public:
    // A new object number.
    int reserve() {
        // Object numbers start at 1 and follow the order of reservation; the offset stays 0 until
        // begin records where the object is written, so objects may be written in any order.
        offsets_.push_back(0);
        return int(offsets_.size());
    }
    void object(int number, const std::string& body) {
        begin(number);
        out += body;
        out += "\nendobj\n";
    }
    // A stream object, deflated.
    bool stream(int number, const std::string& dictionary, const std::string& data) {
        uLongf size = compressBound(uLong(data.size()));
        std::string packed(size, '\0');
        // Level 1, the fastest; the buffer is sized by compressBound and then cut to what was
        // produced, which /Length gives.
        if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
                      uLong(data.size()), 1) != Z_OK)
            return false;
        packed.resize(size);
        begin(number);
        out += "<<" + dictionary + " /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
               ">>\nstream\n";
        out += packed;
        out += "\nendstream\nendobj\n";
        return true;
    }
    void finish(int catalog, int info) {
        const size_t xref = out.size();
        // Entry 0 is the free head of the list; each object line is exactly 20 bytes, and /Size
        // counts object 0 too.
        out += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        char line[32];
        for (size_t offset : offsets_) {
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            out += line;
        }
        out += "trailer\n<</Size " + std::to_string(offsets_.size() + 1) + " /Root " + ref(catalog) +
               " /Info " + ref(info) + ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }
    static std::string ref(int number) { return std::to_string(number) + " 0 R"; }

    std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";

private:
    std::vector<size_t> offsets_;

    void begin(int number) {
        offsets_[size_t(number - 1)] = out.size();
        out += std::to_string(number) + " 0 obj\n";
    }
};

std::string hex4(uint32_t v) {
    char s[8];
    // Four upper-case hex digits of the low 16 bits, the code width the ToUnicode map declares.
    std::snprintf(s, sizeof s, "%04X", v & 0xFFFF);
    return s;
}

// The map from glyph numbers back to the characters they show.
std::string toUnicode(const std::map<uint32_t, uint32_t>& unicodes) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<uint32_t, uint32_t>> all(unicodes.begin(), unicodes.end());
    // Entries go out in blocks of at most 100, the limit a CMap puts on one bfchar section, in
    // ascending glyph order.
    for (size_t from = 0; from < all.size(); from += 100) {
        const size_t to = std::min(all.size(), from + 100);
        cmap += std::to_string(to - from) + " beginbfchar\n";
        for (size_t i = from; i < to; ++i) cmap += "<" + hex4(all[i].first) + "> <" + hex4(all[i].second) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// The Type 0 font of the text: returns its object number, 0 when it cannot be made.
int writeFont(PdfFile& pdf, const PdfTarget& content) {
    const std::string file = subsetFont(content.used);
    if (file.empty()) return 0;
    const FontFile& f = fontFile();
    const std::string head = f.table(tag("head")), hhea = f.table(tag("hhea"));
    const double scale = 1000.0 / faceUnitsPerEm();
    auto fu = [&](const std::string& table, size_t at) {
        // Signed font units from head or hhea turned into thousandths of an em: a yMax of 1901 at
        // 2048 units per em becomes "928".
        return std::to_string(std::lround(int16_t(be16(table, at)) * scale));
    };
    const int type0 = pdf.reserve(), cid = pdf.reserve(), descriptor = pdf.reserve(), fontFile = pdf.reserve(),
              cmap = pdf.reserve();
    const std::string name = "/PLXDVS+DejaVuSans";
    pdf.object(type0, "<</Type /Font /Subtype /Type0 /BaseFont " + name +
                          " /Encoding /Identity-H /DescendantFonts [" + PdfFile::ref(cid) +
                          "] /ToUnicode " + PdfFile::ref(cmap) + ">>");
    std::string widths;
    for (const auto& [index, width] : content.widths) {
        std::string w;
        appendNumber(w, width, 1);
        widths += std::to_string(index) + " [" + w + "] ";
    }
    // /DW 0 gives unlisted glyphs no width; only the widths cached while the text was written are
    // listed, as "index [width]".
    pdf.object(cid, "<</Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                        " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>>"
                        " /FontDescriptor " + PdfFile::ref(descriptor) + " /DW 0 /W [" + widths +
                        "] /CIDToGIDMap /Identity>>");
    // The bounding box is head's xMin, yMin, xMax, yMax; Ascent and Descent come from hhea; the
    // cap height reuses yMax, and flag 32 marks a non-symbolic font.
    pdf.object(descriptor, "<</Type /FontDescriptor /FontName " + name + " /Flags 32 /FontBBox [" +
                               fu(head, 36) + " " + fu(head, 38) + " " + fu(head, 40) + " " + fu(head, 42) +
                               "] /ItalicAngle 0 /Ascent " + fu(hhea, 4) + " /Descent " + fu(hhea, 6) +
                               " /CapHeight " + fu(head, 42) + " /StemV 80 /FontFile2 " +
                               PdfFile::ref(fontFile) + ">>");
    // /Length1 is the font file's size before deflation.
    if (!pdf.stream(fontFile, " /Length1 " + std::to_string(file.size()), file)) return 0;
    if (!pdf.stream(cmap, "", toUnicode(content.unicodes))) return 0;
    return type0;
}

}  // namespace

bool writePdf(const FigureView& figure, int width, int height, std::string& out, std::string& error) {
    std::string content;
    content.reserve(256 + figure.size() * 64);
    std::string w, h;
    appendNumber(w, width * kPointsPerPixel, 2);
    appendNumber(h, height * kPointsPerPixel, 2);
    // The page matrix scales pixels to points and flips y around the page height: 600 pixels give
    // h = 450, and pixel row 0 lands at the top of the page.
    content += "0.75 0 0 -0.75 0 " + h + " cm 1 0 0 1 0.5 0.5 cm\n";
    PdfTarget target(content);
    // Also when the figure has no text: the widths are looked up as the text is written.
    paintFigure(figure, width, height, target);

    PdfFile pdf;
    // Fixed numbers 1 to 5 for catalog, pages, page, content and info; the font and the layer
    // forms take the numbers after them.
    const int catalog = pdf.reserve(), pages = pdf.reserve(), page = pdf.reserve(), stream = pdf.reserve(),
              info = pdf.reserve();
    std::string resources;
    if (!target.used.empty()) {
        // The font is needed only when some text was shown; a figure without text gets no /Font
        // resource.
        if (figureFace() == nullptr) {
            error = std::string("the font ") + figureFaceFile() + " cannot be read";
            return false;
        }
        const int font = writeFont(pdf, target);
        if (font == 0) {
            error = std::string("the font ") + figureFaceFile() + " cannot be embedded";
            return false;
        }
        resources += " /Font <</F1 " + PdfFile::ref(font) + ">>";
    }
    if (!target.alphas.empty()) {
        resources += " /ExtGState <<";
        for (uint32_t a : target.alphas) {
            std::string alpha;
            appendNumber(alpha, a / 255.0, 4);
            // Both ca and CA carry the opacity so fills and strokes inside a group are treated
            // alike; 128 gives 0.502.
            resources += " /a" + std::to_string(a) + " <</ca " + alpha + " /CA " + alpha + ">>";
        }
        resources += ">>";
    }
    if (!target.layers.empty()) {
        // The forms draw in the page's pixel space, so their box is the page in pixels, one pixel
        // wider on every side.
        std::string box = "[-1 -1 " + std::to_string(width + 1) + " " + std::to_string(height + 1) + "]";
        resources += " /XObject <<";
        for (size_t i = 0; i < target.layers.size(); ++i) {
            const int form = pdf.reserve();
            if (!pdf.stream(form, " /Type /XObject /Subtype /Form /BBox " + box +
                                      " /Group <</S /Transparency>>", target.layers[i]))
                return error = "out of memory", false;
            resources += " /L" + std::to_string(i) + " " + PdfFile::ref(form);
        }
        resources += ">>";
    }
    pdf.object(catalog, "<</Type /Catalog /Pages " + PdfFile::ref(pages) + ">>");
    pdf.object(pages, "<</Type /Pages /Kids [" + PdfFile::ref(page) + "] /Count 1>>");
    pdf.object(page, "<</Type /Page /Parent " + PdfFile::ref(pages) + " /MediaBox [0 0 " + w + " " + h +
                         "] /Resources <<" + resources + ">> /Contents " + PdfFile::ref(stream) + ">>");
    // Written after the fonts and forms; the cross-reference table records each object's offset,
    // so the order in the file does not matter.
    if (!pdf.stream(stream, "", content)) return error = "out of memory", false;
    pdf.object(info, "<</Creator (Plexida) /Producer (Plexida)>>");
    pdf.finish(catalog, info);
    // Hands the finished file over without copying it; out's previous contents are dropped with
    // pdf.
    out.swap(pdf.out);
    return true;
}
