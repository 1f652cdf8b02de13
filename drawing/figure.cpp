// figure.cpp - the page's figure: the recorder and the shared item lists.
//
// One page at a time is recorded. Its figure is a FigureView whose item list may be shared
// with views taken earlier (saved copies of the page); appending to it adds to the shared list
// when the view reaches the list's end, and otherwise first copies the view's own items.
#include "drawing/figure.h"

#include <algorithm>
#include <cmath>

#include "drawing/draw.h"
#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "drawing/text.h"

namespace {

struct Recorder {
    const uint8_t* page = nullptr;
    int width = 0, height = 0;
    FigureView figure;
    int muted = 0;
    bool enabled = true;
};

Recorder& recorder() {
    static Recorder r;
    return r;
}

// Coordinates beyond this far off the page are not kept (nothing of them can show).
constexpr double kFar = 1e7;

bool nearPage(double x, double y) { return std::fabs(x) < kFar && std::fabs(y) < kFar; }

}  // namespace

FigureView::List& FigureView::own() {
    if (!list_) {
        list_ = std::make_shared<List>();
    } else if (list_->items.size() != size_) {
        // Another view went on past ours: ours continues in a list of its own.
        auto mine = std::make_shared<List>();
        mine->items.assign(list_->items, size_);
        mine->texts = list_->texts;
        mine->copies = list_->copies;
        list_ = std::move(mine);
    }
    return *list_;
}

void FigureView::append(const FigureItem& item) {
    own().items.push_back(item);
    ++size_;
}

void FigureView::appendText(FigureItem item, std::string_view text) {
    List& list = own();
    item.ref = uint32_t(list.texts.size());
    list.texts.emplace_back(text);
    list.items.push_back(item);
    ++size_;
}

void FigureView::appendCopy(FigureItem item, const FigureView& copy) {
    List& list = own();
    item.ref = uint32_t(list.copies.size());
    list.copies.push_back(std::make_shared<const FigureView>(copy));
    list.items.push_back(item);
    ++size_;
}

void FigureView::clear() {
    list_.reset();
    size_ = 0;
}

void figureStart(const uint8_t* image, uint32_t paper) {
    Recorder& r = recorder();
    r.page = image;
    r.width = image ? imageWidth(image) : 0;
    r.height = image ? imageHeight(image) : 0;
    r.figure.clear();
    if (image) figurePaper(image, paper);
}

void figurePaper(const uint8_t* image, uint32_t colour) {
    Recorder& r = recorder();
    if (image == nullptr || image != r.page) return;
    r.figure.clear();
    FigureItem item;
    item.kind = FigureKind::Paper;
    item.colour = colour & 0xFFFFFF;
    r.figure.append(item);
}

void figureForget(const uint8_t* image) {
    Recorder& r = recorder();
    if (image != nullptr && image == r.page) r.page = nullptr;
}

FigureView figureTake(const uint8_t* image) {
    Recorder& r = recorder();
    if (image == nullptr || image != r.page) return FigureView();
    return r.figure;
}

void figureRestore(const uint8_t* image, const FigureView& view) {
    Recorder& r = recorder();
    if (image == nullptr || image != r.page) return;
    r.figure = view;
}

void figureAddCopy(const uint8_t* image, const FigureView& view, int width, int height) {
    Recorder& r = recorder();
    if (image == nullptr || image != r.page || view.empty()) return;
    FigureItem item;
    item.kind = FigureKind::Copy;
    item.v[0] = width;
    item.v[1] = height;
    r.figure.appendCopy(item, view);
}

const FigureView& currentFigure() { return recorder().figure; }
int figureWidth() { return recorder().width; }
int figureHeight() { return recorder().height; }

bool figureRecording(const uint8_t* target) {
    const Recorder& r = recorder();
    return target != nullptr && target == r.page && r.muted == 0 && r.enabled;
}

void figureSetEnabled(bool on) { recorder().enabled = on; }

FigureMute::FigureMute() { ++recorder().muted; }
FigureMute::~FigureMute() { --recorder().muted; }

void recordSegment(double x1, double y1, double x2, double y2, uint32_t colour, uint16_t style,
                   int width) {
    Recorder& r = recorder();
    if (width <= 0 || style == 0) return;
    // Only the part that can show is kept: the segment cut to the page and the pen's reach.
    const double m = width / 2.0 + 2;
    if (!clipSegmentToBox(x1, y1, x2, y2, -m, -m, r.width + m, r.height + m)) return;
    FigureItem item;
    item.kind = FigureKind::Segment;
    item.colour = colour & 0xFFFFFF;
    item.style = style;
    item.width = int16_t(std::min(width, 32767));
    item.v[0] = x1;
    item.v[1] = y1;
    item.v[2] = x2;
    item.v[3] = y2;
    r.figure.append(item);
}

// An arc or a sector: centre, radius and the two angles of its sweep.
static FigureItem roundItem(FigureKind kind, uint32_t colour, double cx, double cy, double rad,
                            double start, double end, bool whole) {
    FigureItem item;
    item.kind = kind;
    item.colour = colour & 0xFFFFFF;
    item.whole = whole;
    item.v[0] = cx;
    item.v[1] = cy;
    item.v[2] = rad;
    item.v[3] = start;
    item.v[4] = end;
    return item;
}

void recordArc(double cx, double cy, double rad, double start, double end, bool whole,
               uint32_t colour, int width) {
    if (width <= 0 || !(rad >= 0) || !std::isfinite(rad) || !std::isfinite(cx) || !std::isfinite(cy))
        return;
    if (!whole && !(std::isfinite(start) && std::isfinite(end))) return;
    Recorder& r = recorder();
    // A circle that cannot reach the page is left out.
    const double px = std::clamp(cx, 0.0, double(r.width)), py = std::clamp(cy, 0.0, double(r.height));
    const double nearest = std::hypot(px - cx, py - cy);
    const double farthest = std::hypot(std::max(std::fabs(cx), std::fabs(cx - r.width)),
                                       std::max(std::fabs(cy), std::fabs(cy - r.height)));
    const double reach = width + 2.0;
    if (rad > farthest + reach || rad < nearest - reach) return;
    FigureItem item = roundItem(FigureKind::Arc, colour, cx, cy, rad, start, end, whole);
    item.width = int16_t(std::min(width, 32767));
    r.figure.append(item);
}

void recordMark(const Point& p) {
    if (!nearPage(p.x, p.y) || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
    FigureItem item;
    item.kind = FigureKind::Mark;
    item.colour = p.colour & 0xFFFFFF;
    item.width = p.shape;
    item.v[0] = p.x;
    item.v[1] = p.y;
    item.v[2] = p.width;
    recorder().figure.append(item);
}

void recordText(std::string_view text, const Font& font, int x, int y, uint32_t ink, uint32_t back) {
    if (text.empty() || !nearPage(x, y)) return;
    // The built-in font it was drawn in: family and size; any other font counts as sans of its
    // line height.
    const FontSet& set = fontSet();
    bool greek = false;
    int size = fontLineHeight(font);
    for (int i = 0; i < 6; ++i) {
        if (&font == &set.sans[i]) size = kFontSizes[i];
        if (&font == &set.greek[i]) {
            size = kFontSizes[i];
            greek = true;
        }
    }
    if (size <= 0) return;
    FigureItem item;
    item.kind = FigureKind::Text;
    item.colour = ink & 0xFFFFFF;
    item.extra = back & 0xFFFFFF;
    item.width = int16_t(size);
    item.greek = greek;
    item.v[0] = x;
    item.v[1] = y;
    recorder().figure.appendText(item, text);
}

void recordPolygon(const double* xs, const double* ys, int count, uint32_t colour, int opacity) {
    if (count < 3 || count > 4 || opacity <= 0) return;
    FigureItem item;
    item.kind = FigureKind::Polygon;
    item.colour = colour & 0xFFFFFF;
    item.extra = uint32_t(std::min(opacity, 255));
    item.count = uint8_t(count);
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return;
        item.v[2 * i] = xs[i];
        item.v[2 * i + 1] = ys[i];
    }
    recorder().figure.append(item);
}

void recordSector(double cx, double cy, double rad, double start, double end, bool whole,
                  uint32_t colour, int opacity) {
    if (opacity <= 0 || !(rad >= 0) || !std::isfinite(rad) || !std::isfinite(cx) || !std::isfinite(cy))
        return;
    FigureItem item = roundItem(FigureKind::Sector, colour, cx, cy, rad, start, end, whole);
    item.extra = uint32_t(std::min(opacity, 255));
    recorder().figure.append(item);
}
