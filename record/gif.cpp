// gif.cpp - the animated GIF writer (giflib for the LZW coding).
//
// The file: header, a 256-entry global colour table, the loop extension, then one frame per
// picture that changed: a graphic control block (delay in hundredths of a second, "leave in
// place", a see-through index) and the smallest rectangle holding every changed pixel.
// A frame's delay is known only when the next picture arrives, so the newest frame is kept in
// memory (`held`) and its delay filled in before it goes to the file; a picture equal to what
// is shown only lengthens that delay. Colours get global indices in order of appearance; the
// table goes into the header when the file is complete. Index 255 is the see-through index
// while fewer than 256 colours are in use; past 256 colours every later frame carries the
// fixed palette as its local table.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/display.h"
#include "record/internal.h"

namespace {

constexpr int kColourTableOffset = 13;  // "GIF89a" and the 7-byte logical screen descriptor
constexpr int kSeeThrough = 255;
constexpr int kMaxDelayCs = 65535;
constexpr uint32_t kNothingShown = 0xFF000000;  // no 0x00RRGGBB colour equals it

// The fixed palette: 6 red x 7 green x 6 blue levels, index (r * 7 + g) * 6 + b (0..251).
constexpr std::array<int, 6> kLevels6 = {0, 51, 102, 153, 204, 255};
constexpr std::array<int, 7> kLevels7 = {0, 42, 85, 128, 170, 213, 255};

template <size_t N>
int nearestLevel(const std::array<int, N>& levels, int value) {
    int best = 0;
    for (int i = 1; i < int(N); ++i)
        if (std::abs(levels[i] - value) < std::abs(levels[best] - value)) best = i;
    return best;
}

struct FixedPalette {
    std::array<uint32_t, 256> rgb{};
    std::vector<uint8_t> indexOf565 = std::vector<uint8_t>(65536);
    FixedPalette() {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    rgb[(r * 7 + g) * 6 + b] = uint32_t(kLevels6[r] << 16 | kLevels7[g] << 8 | kLevels6[b]);
        for (int p = 0; p < 65536; ++p) {
            uint32_t c = expand565(uint16_t(p));
            int r = nearestLevel(kLevels6, int(c >> 16 & 255));
            int g = nearestLevel(kLevels7, int(c >> 8 & 255));
            int b = nearestLevel(kLevels6, int(c & 255));
            indexOf565[size_t(p)] = uint8_t((r * 7 + g) * 6 + b);
        }
    }
};

const FixedPalette& fixedPalette() {
    static const FixedPalette palette;
    return palette;
}

struct Rect {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left; }
};

}  // namespace

struct GifWriter {
    OutputFile* out = nullptr;
    GifFileType* gif = nullptr;
    int width = 0, height = 0, scale = 1;
    std::vector<uint32_t> shown;          // what a decoder shows now, 0x00RRGGBB
    std::vector<uint16_t> shown565;       // the same as 5-6-5 pixels while colours are exact
    bool anyShown = false;
    std::vector<int16_t> indexOf565;      // global index of each 5-6-5 colour, -1 none yet
    std::array<uint32_t, 256> colours{};  // the global table, 0x00RRGGBB
    int colourCount = 0;
    bool fixed = false;                   // past 256 colours: the fixed palette from now on
    std::vector<uint8_t> bytes;           // what giflib wrote since the last flush
    bool holding = false;                 // `bytes` holds the newest frame, delay still open
    int64_t heldSlot = 0;
    int framesStored = 0;
    std::vector<uint8_t> row;
    std::string error;
};

namespace {

int collectBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* writer = static_cast<GifWriter*>(gif->UserData);
    writer->bytes.insert(writer->bytes.end(), data, data + length);
    return length;
}

bool failWith(GifWriter* w, const std::string& message) {
    if (w->error.empty()) w->error = message;
    return false;
}

bool flushBytes(GifWriter* w) {
    bool ok = outputWrite(*w->out, w->bytes.data(), w->bytes.size());
    w->bytes.clear();
    return ok || failWith(w, w->out->error);
}

uint32_t targetColour(const GifWriter* w, uint16_t p) {
    return w->fixed ? fixedPalette().rgb[fixedPalette().indexOf565[p]] : expand565(p);
}

// The smallest rectangle holding every pixel whose colour differs from what is shown.
Rect changedRect(const GifWriter* w, const uint16_t* picture) {
    Rect r{w->width, w->height, -1, -1};
    if (!w->anyShown) return Rect{0, 0, w->width - 1, w->height - 1};
    if (!w->fixed) {
        // Exact colours: a pixel changed when its 5-6-5 value did; whole rows compare at once.
        for (int y = 0; y < w->height; ++y) {
            const uint16_t* a = picture + size_t(y) * w->width;
            const uint16_t* b = w->shown565.data() + size_t(y) * w->width;
            if (std::memcmp(a, b, size_t(w->width) * 2) == 0) continue;
            int first = 0, last = w->width - 1;
            while (a[first] == b[first]) ++first;
            while (a[last] == b[last]) --last;
            r.left = std::min(r.left, first);
            r.right = std::max(r.right, last);
            r.top = std::min(r.top, y);
            r.bottom = y;
        }
        return r;
    }
    for (int y = 0; y < w->height; ++y) {
        const uint16_t* source = picture + size_t(y) * w->width;
        const uint32_t* shown = w->shown.data() + size_t(y) * w->width;
        int first = -1, last = -1;
        for (int x = 0; x < w->width; ++x) {
            if (targetColour(w, source[x]) == shown[x]) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        r.left = std::min(r.left, first);
        r.right = std::max(r.right, last);
        r.top = std::min(r.top, y);
        r.bottom = y;
    }
    return r;
}

// Gives every colour of the rectangle a global index; false when they do not all fit.
bool indexColours(GifWriter* w, const uint16_t* picture, const Rect& r) {
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) {
            uint16_t p = picture[size_t(y) * w->width + x];
            if (w->indexOf565[p] >= 0) continue;
            uint32_t c = expand565(p);
            // Two 5-6-5 values never widen to the same colour, so each gets its own entry.
            if (w->colourCount == 256) return false;
            w->colours[size_t(w->colourCount)] = c;
            w->indexOf565[p] = int16_t(w->colourCount++);
        }
    }
    return true;
}

// Fills in the held frame's delay and sends it to the file.
bool releaseHeld(GifWriter* w, int delayCs) {
    if (!w->holding) return true;
    // The graphic control block opens the held bytes: 21 F9 04 flags delay(2) index 00.
    w->bytes[4] = uint8_t(delayCs & 255);
    w->bytes[5] = uint8_t(delayCs >> 8);
    w->holding = false;
    return flushBytes(w);
}

bool putControl(GifWriter* w, int seeThrough) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = 0;
    control.TransparentColor = seeThrough;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    return EGifPutExtension(w->gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK;
}

// Writes one rectangle: see-through where the picture already shows, its index elsewhere.
bool putRect(GifWriter* w, const uint16_t* picture, const Rect& r) {
    int seeThrough = w->fixed || w->colourCount < 256 ? kSeeThrough : NO_TRANSPARENT_COLOR;
    if (!putControl(w, seeThrough)) return failWith(w, "cannot encode the GIF frame");
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> local(nullptr, GifFreeMapObject);
    if (w->fixed) {
        std::array<GifColorType, 256> table{};
        for (int i = 0; i < 256; ++i)
            table[size_t(i)] = {GifByteType(fixedPalette().rgb[size_t(i)] >> 16),
                                GifByteType(fixedPalette().rgb[size_t(i)] >> 8),
                                GifByteType(fixedPalette().rgb[size_t(i)])};
        local.reset(GifMakeMapObject(256, table.data()));
    }
    int rw = r.right - r.left + 1, rh = r.bottom - r.top + 1;
    if (EGifPutImageDesc(w->gif, r.left * w->scale, r.top * w->scale, rw * w->scale,
                         rh * w->scale, false, local.get()) != GIF_OK)
        return failWith(w, "cannot encode the GIF frame");
    w->row.resize(size_t(rw) * w->scale);
    bool canSeeThrough = seeThrough != NO_TRANSPARENT_COLOR;
    for (int y = r.top; y <= r.bottom; ++y) {
        const uint16_t* source = picture + size_t(y) * w->width;
        uint32_t* shown = w->shown.data() + size_t(y) * w->width;
        uint16_t* shown565 = w->shown565.data() + size_t(y) * w->width;
        uint8_t* out = w->row.data();
        for (int x = r.left; x <= r.right; ++x, out += w->scale) {
            uint16_t p = source[x];
            int index;
            if (!w->fixed) {
                index = w->anyShown && p == shown565[x] && canSeeThrough ? seeThrough : w->indexOf565[p];
                shown565[x] = p;
                shown[x] = expand565(p);
            } else {
                uint32_t colour = targetColour(w, p);
                index = colour == shown[x] && canSeeThrough ? seeThrough : fixedPalette().indexOf565[p];
                shown[x] = colour;
            }
            if (w->scale == 1) *out = uint8_t(index);
            else std::memset(out, index, size_t(w->scale));
        }
        for (int copy = 0; copy < w->scale; ++copy)
            if (EGifPutLine(w->gif, w->row.data(), int(w->row.size())) != GIF_OK)
                return failWith(w, "cannot encode the GIF frame");
    }
    return true;
}

// A frame that changes nothing, to carry time: one pixel (scaled), see-through where an index
// is free, else in the colour it already shows (exact colours then, all in the global table).
bool putStill(GifWriter* w) {
    int index = kSeeThrough;
    if (!w->fixed && w->colourCount == 256)
        index = int(std::find(w->colours.begin(), w->colours.end(), w->shown[0]) - w->colours.begin());
    if (!putControl(w, index == kSeeThrough ? kSeeThrough : NO_TRANSPARENT_COLOR) ||
        EGifPutImageDesc(w->gif, 0, 0, w->scale, w->scale, false, nullptr) != GIF_OK)
        return failWith(w, "cannot encode the GIF frame");
    w->row.assign(size_t(w->scale), uint8_t(index));
    for (int copy = 0; copy < w->scale; ++copy)
        if (EGifPutLine(w->gif, w->row.data(), w->scale) != GIF_OK)
            return failWith(w, "cannot encode the GIF frame");
    return true;
}

// Gives the held frame its delay; a delay longer than a frame can carry continues on frames
// that change nothing.
bool releaseHeldFor(GifWriter* w, int64_t delayCs) {
    if (!w->holding) return true;
    while (delayCs > kMaxDelayCs) {
        if (!releaseHeld(w, kMaxDelayCs) || !putStill(w)) return false;
        w->holding = true;
        delayCs -= kMaxDelayCs;
    }
    return releaseHeld(w, int(delayCs));
}

// Starts a frame of the picture's changed rectangle at `slot`; nothing when nothing changed.
bool putFrame(GifWriter* w, const uint16_t* picture, int64_t slot) {
    Rect r = changedRect(w, picture);
    if (r.empty()) return true;
    if (!w->fixed && !indexColours(w, picture, r)) {
        w->fixed = true;  // more than 256 colours: the fixed palette from here on
        r = changedRect(w, picture);
        if (r.empty()) return true;
    }
    if (!releaseHeldFor(w, (slot - w->heldSlot) * (kGifSlotMs / 10))) return false;
    if (!putRect(w, picture, r)) return false;
    w->anyShown = true;
    w->holding = true;
    w->heldSlot = slot;
    ++w->framesStored;
    return true;
}

bool putLoop(GifWriter* w) {
    const GifByteType loop[3] = {1, 0, 0};  // sub-block 1: repeat count 0, for ever
    return EGifPutExtensionLeader(w->gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(w->gif, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(w->gif, 3, loop) == GIF_OK &&
           EGifPutExtensionTrailer(w->gif) == GIF_OK;
}

}  // namespace

GifWriter* gifBegin(OutputFile& out, int width, int height, int scale, std::string& error) {
    auto w = std::make_unique<GifWriter>();
    w->out = &out;
    w->width = width;
    w->height = height;
    w->scale = scale;
    w->shown.assign(size_t(width) * height, kNothingShown);
    w->shown565.assign(size_t(width) * height, 0);
    w->indexOf565.assign(65536, -1);
    int code = 0;
    w->gif = EGifOpen(w.get(), collectBytes, &code);
    if (!w->gif) {
        error = std::string("cannot start the GIF: ") + GifErrorString(code);
        return nullptr;
    }
    EGifSetGifVersion(w->gif, true);
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> table(GifMakeMapObject(256, nullptr),
                                                                       GifFreeMapObject);
    if (!table || EGifPutScreenDesc(w->gif, width * scale, height * scale, 8, 0, table.get()) != GIF_OK ||
        !putLoop(w.get()) || !flushBytes(w.get())) {
        error = w->error.empty() ? "cannot start the GIF" : w->error;
        gifFree(w.release());
        return nullptr;
    }
    return w.release();
}

bool gifPut(GifWriter* w, const uint16_t* picture, int64_t slot) {
    if (!w->error.empty()) return false;
    return putFrame(w, picture, slot);
}

bool gifFinish(GifWriter* w, int64_t endSlot) {
    if (!w->error.empty()) return false;
    int64_t delay = std::max<int64_t>((endSlot - w->heldSlot) * (kGifSlotMs / 10), kGifEndHoldCs);
    if (!releaseHeldFor(w, delay)) return false;
    int code = 0;
    int closed = EGifCloseFile(w->gif, &code);  // writes the trailer into `bytes`
    w->gif = nullptr;
    if (closed != GIF_OK) return failWith(w, std::string("cannot end the GIF: ") + GifErrorString(code));
    if (!flushBytes(w)) return false;
    uint8_t table[768] = {};
    for (int i = 0; i < w->colourCount; ++i) {
        table[i * 3] = uint8_t(w->colours[size_t(i)] >> 16);
        table[i * 3 + 1] = uint8_t(w->colours[size_t(i)] >> 8);
        table[i * 3 + 2] = uint8_t(w->colours[size_t(i)]);
    }
    if (!outputWriteAt(*w->out, table, sizeof table, kColourTableOffset)) return failWith(w, w->out->error);
    return true;
}

void gifFree(GifWriter* w) {
    if (!w) return;
    if (w->gif) EGifCloseFile(w->gif, nullptr);
    delete w;
}

int gifFramesStored(const GifWriter* w) { return w ? w->framesStored : 0; }

std::string gifError(const GifWriter* w) { return w ? w->error : ""; }
