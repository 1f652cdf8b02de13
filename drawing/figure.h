// figure.h - the list of what was drawn on the page, kept beside its pixels.
//
// The page (one image buffer at a time, see figureStart) has a figure: the ordered list of the
// strokes, marks, labels and fills drawn on it, in page pixels (pixel (i, j) centred on the
// integer point (i, j), as in raster.h). The drawing routines of draw.h and text.h add an item
// whenever their target is the page; everything that changes the page wholesale sets the
// figure to match: a new page or a clear (figureStart, figurePaper), a restored copy
// (FigureView taken with the copy, put back with figureRestore), an old picture copied into a
// part of a new page (figureAddCopy). The drawing instruments are not part of the figure: they
// draw inside a FigureMute. --export turns the figure into SVG, PDF or PNG (export.h).
//
// Copies are cheap: a view shares the items of the figure it was taken from (the items are
// appended to, never changed), so taking a view is constant time and the first drawing after
// restoring one copies the items once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "plexida.h"

enum class FigureKind : uint8_t {
    Paper,    // the whole page in `colour`
    Segment,  // (v0, v1) - (v2, v3); width, style
    Arc,      // centre (v0, v1), radius v2, from v3 to v4 (radians), whole when `whole`; width
    Mark,     // a point mark at (v0, v1): shape, size v2
    Text,     // top-left (v0, v1); font size, greek; back colour (kMaskColour: none); text
    Polygon,  // filled: count corners in v; opacity
    Sector,   // filled disc or sector: centre (v0, v1), radius v2, angles v3, v4, `whole`; opacity
    Copy,     // a saved figure shown inside the rectangle (0, 0) - (v0, v1) (exclusive)
};

struct FigureItem {
    FigureKind kind = FigureKind::Paper;
    bool whole = false;
    bool greek = false;
    uint8_t count = 0;        // Polygon corners
    uint16_t style = 0xFFFF;  // Segment
    int16_t width = 1;        // Segment and Arc pen width; Mark shape; Text font size
    uint32_t colour = 0;
    uint32_t extra = 0;       // Polygon/Sector opacity 0..255; Text back colour
    uint32_t ref = 0;         // Text: its text, Copy: its figure (FigureView::textOf, copyOf)
    double v[8] = {};
};

// A figure, or a view of one taken earlier: the first size() items of a shared list. The
// items are plain numbers; texts and copied figures are kept beside them.
class FigureView {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const FigureItem& operator[](size_t i) const { return list_->items.at(i); }
    std::string_view textOf(const FigureItem& item) const {
        if (!list_ || item.kind != FigureKind::Text || item.ref >= list_->texts.size()) return {};
        return list_->texts[item.ref];
    }
    const FigureView* copyOf(const FigureItem& item) const {
        if (!list_ || item.kind != FigureKind::Copy || item.ref >= list_->copies.size()) return nullptr;
        return list_->copies[item.ref].get();
    }
    void append(const FigureItem& item);
    void appendText(FigureItem item, std::string_view text);
    void appendCopy(FigureItem item, const FigureView& copy);
    void clear();

private:
    // Items in blocks that never move, so that growing the list copies none of them. A block
    // is raw memory, each item made in it as it is appended: a short list touches (and has the
    // system give it) only the first page of its block.
    class Items {
    public:
        static constexpr size_t kBlock = 1024;
        size_t size() const { return size_; }
        const FigureItem& at(size_t i) const { return blocks_[i / kBlock].get()[i % kBlock]; }
        void push_back(const FigureItem& item) {
            if (size_ % kBlock == 0) {
                std::unique_ptr<FigureItem, FreeBlock> block(
                    static_cast<FigureItem*>(std::malloc(kBlock * sizeof(FigureItem))));
                if (block == nullptr) throw std::bad_alloc();
                blocks_.push_back(std::move(block));
            }
            new (blocks_[size_ / kBlock].get() + size_ % kBlock) FigureItem(item);
            ++size_;
        }
        // The first n items of another list.
        void assign(const Items& other, size_t n) {
            for (size_t i = 0; i < n; ++i) push_back(other.at(i));
        }

    private:
        static_assert(std::is_trivially_destructible_v<FigureItem>, "items are never destroyed one by one");
        struct FreeBlock {
            void operator()(FigureItem* block) const { std::free(block); }
        };
        std::vector<std::unique_ptr<FigureItem, FreeBlock>> blocks_;
        size_t size_ = 0;
    };
    struct List {
        Items items;
        std::vector<std::string> texts;
        std::vector<std::shared_ptr<const FigureView>> copies;
    };
    std::shared_ptr<List> list_;
    size_t size_ = 0;

    List& own();
};

// ---- The page and its figure -------------------------------------------------------------------

// Makes `image` the page: its figure starts as paper of that colour. nullptr: no page.
void figureStart(const uint8_t* image, uint32_t paper);
// The page was filled whole with `colour` (CLS): the figure starts again from that paper.
// Nothing when `image` is not the page.
void figurePaper(const uint8_t* image, uint32_t colour);
// The image is freed: when it is the page, drawing on it is no longer recorded (the figure
// stays, for an export after the run).
void figureForget(const uint8_t* image);
// The figure of the page as it stands (when `image` is the page), else an empty view.
FigureView figureTake(const uint8_t* image);
// The page `image` was given back the picture a view was taken of.
void figureRestore(const uint8_t* image, const FigureView& view);
// An old picture of width x height was copied into the page at (0, 0) (WINDOW's copy).
void figureAddCopy(const uint8_t* image, const FigureView& view, int width, int height);

// The current page's figure and size (the last page, also after the run has ended).
const FigureView& currentFigure();
int figureWidth();
int figureHeight();

// Whether drawing on `target` is recorded now (it is the page and no FigureMute is alive).
bool figureRecording(const uint8_t* target);
// Recording is on unless switched off here (the benchmark measures what keeping the list costs).
void figureSetEnabled(bool on);

// While one is alive nothing is recorded: the instruments, and the inner strokes of a routine
// that records itself as one item.
class FigureMute {
public:
    FigureMute();
    ~FigureMute();
    FigureMute(const FigureMute&) = delete;
    FigureMute& operator=(const FigureMute&) = delete;
};

// ---- Recording (called by the drawing routines when figureRecording(target)) ---------------------

void recordSegment(double x1, double y1, double x2, double y2, uint32_t colour, uint16_t style,
                   int width);
void recordArc(double cx, double cy, double r, double start, double end, bool whole,
               uint32_t colour, int width);
void recordMark(const Point& p);
void recordText(std::string_view text, const Font& font, int x, int y, uint32_t ink, uint32_t back);
void recordPolygon(const double* xs, const double* ys, int count, uint32_t colour, int opacity);
void recordSector(double cx, double cy, double r, double start, double end, bool whole,
                  uint32_t colour, int opacity);
