// gif.cpp - the animated GIF writer, with an LZW coder of its own.
//
// The file: header, a 256-entry global colour table, the loop extension, then one frame per
// picture that changed: a graphic control block (delay in hundredths of a second, "leave in
// place", a see-through index) and the smallest rectangle holding every changed pixel.
// A frame's delay is known only when the next picture arrives, so the newest frame is kept in
// memory (`held`) and its delay filled in before it goes to the file; a picture equal to what
// is shown only lengthens that delay, and a picture for the same time slot replaces the held
// frame (its frame then also covers the held one's rectangle, there without see-through
// pixels). Colours get global indices in order of appearance; the table goes into the header
// when the file is complete. Index 255 is the see-through index while fewer than 256 colours
// are in use; past 256 colours every later frame carries the fixed palette as its local table.
//
// Speed: the pictures come straight from the screen at every frame, so the work must follow
// what changed more than the picture's size. The caller says where the picture may have
// changed (and, for rows an image put on the screen changed, exactly where); elsewhere rows are
// compared whole (memcmp) until the first and the last changed row are found, the rows between
// only outside the columns known to change, 16 pixels at a time;
// unchanged stretches reach the coder as runs of the see-through index, one colour's stretches
// (found 8 pixels at a time, running on over unchanged pixels of that colour, and starting
// early over a gap between changes that shows that colour already) as runs of its index. The
// coder takes a run in O(sqrt(length)) steps (the codes of b, bb, bbb, ... are kept per index)
// and single pixels through a small open-addressed table of codes that stays in the
// processor's cache, cleared entry by entry. Where the data decide a branch, the processor
// guesses wrong about every other time and pays for it, so the coder has few: the codes are
// packed without a test of the word's fill, and a run is never tested for continuing the string
// read before it (the runs it is given alternate indices).
// Before a run of 16 pixels or more it ends the string read so far instead of following it
// into the run pixel by pixel (LZW lets a coder end a string early; the decoder's table stays
// in step because the coder counts the code a decoder adds even when the string is known):
// fewer steps, and on lesson pictures a slightly smaller file.
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/display.h"
#include "platform/pixel_rows.h"
#include "record/internal.h"

namespace {

constexpr int kColourTableOffset = 13;  // "GIF89a" and the 7-byte logical screen descriptor
constexpr int kSeeThrough = 255;
constexpr int kMaxDelayCs = 65535;
constexpr size_t kWriteAtBytes = 256 * 1024;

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

// Pixels not cleared when made: every one is written before it is read. The memory is mapped
// with its pages present (MAP_POPULATE): a screenful taken page by page as it is first written
// costs some 150 page faults, which on a virtual machine cost more than the pages themselves.
template <typename T>
class Pixels {
public:
    Pixels() = default;
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    ~Pixels() { release(); }
    T* data() { return data_; }
    const T* data() const { return data_; }
    size_t size() const { return size_; }
    T& operator[](size_t i) { return data_[i]; }
    // Room for n pixels; what was there is kept only when no new room was needed.
    void reserve(size_t n) {
        if (n > capacity_) {
            release();
            data_ = static_cast<T*>(allocate(n * sizeof(T)));
            if (data_ == nullptr) throw std::bad_alloc();
            capacity_ = n;
        }
        size_ = n;
    }
    void release() {
        if (data_ != nullptr) free(data_, capacity_ * sizeof(T));
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

private:
#if defined(MAP_POPULATE)
    static void* allocate(size_t bytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
    static void free(void* p, size_t bytes) { munmap(p, bytes); }
#else
    static void* allocate(size_t bytes) { return std::malloc(bytes); }
    static void free(void* p, size_t) { std::free(p); }
#endif
    T* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

struct Rect {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left; }
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// ---- LZW -------------------------------------------------------------------------------------
// GIF's variable-length LZW at 8 bits a pixel: codes of 9 to 12 bits, 256 clears the table,
// 257 ends the data; the table restarts (a clear code) when its 4096 codes are used up. The
// code width grows as a decoder expects: after a code is written, when the next free code no
// longer fits.
//
// The codes are packed into a 64-bit word and go out 32 bits at a time into `raw_`; the
// data is cut into the file's sub-blocks of 255 bytes once, at the end.

class LzwCoder {
public:
    LzwCoder() {
        for (int b = 0; b < 256; ++b) runs_[size_t(b)].assign(1, uint16_t(b));
        raw_.resize(4096);
    }

    // Starts an image's data in `out`: the minimum code size and a clear code.
    void begin(std::vector<uint8_t>* out) {
        out_ = out;
        out_->push_back(8);
        rawLength_ = 0;
        bits_ = 0;
        bitCount_ = 0;
        restart();
        current_ = -1;
        pendingCount_ = 0;
        output(kClear);
    }

    // Whether the pixels added last are of index b.
    bool lastAddedIs(uint8_t b) const { return pendingCount_ > 0 && pendingIndex_ == b; }

    // `count` pixels of index `b`.
    inline __attribute__((always_inline)) void add(uint8_t b, size_t count) {
        if (pendingCount_ > 0 && b != pendingIndex_) flushPending();
        pendingIndex_ = b;
        pendingCount_ += count;
    }

    // Ends the data: the last code, the end code, the sub-blocks and the closing empty one.
    void end() {
        flushPending();
        if (current_ >= 0) output(current_);
        output(kEnd);
        while (bitCount_ > 0) {
            raw_[rawLength_++] = uint8_t(bits_);
            bits_ >>= 8;
            bitCount_ = bitCount_ > 8 ? bitCount_ - 8 : 0;
        }
        size_t at = out_->size();
        out_->resize(at + rawLength_ + (rawLength_ + 254) / 255 + 1);
        uint8_t* to = out_->data() + at;
        for (size_t from = 0; from < rawLength_; from += 255) {
            size_t n = std::min<size_t>(255, rawLength_ - from);
            *to++ = uint8_t(n);
            std::memcpy(to, raw_.data() + from, n);
            to += n;
        }
        *to = 0;
    }

private:
    static constexpr int kCodes = 4096;
    static constexpr int kClear = 256, kEnd = 257, kFirstFree = 258;

    void restart() {
        for (int i = 0; i < usedCount_; ++i) table_[usedSlots_[size_t(i)]] = 0;
        usedCount_ = 0;
        for (int i = 0; i < grownCount_; ++i) runs_[grownRuns_[size_t(i)]].resize(1);
        grownCount_ = 0;
        nextCode_ = kFirstFree;
        width_ = 9;
        widthLimit_ = 512;
    }

    void output(int code) {
        bits_ |= uint64_t(code) << bitCount_;
        bitCount_ += width_;
        // The low 32 bits are stored every time and kept once full: no branch on the count.
        if (rawLength_ + 8 > raw_.size()) raw_.resize(raw_.size() * 2);
        uint8_t word[4] = {uint8_t(bits_), uint8_t(bits_ >> 8), uint8_t(bits_ >> 16), uint8_t(bits_ >> 24)};
        std::memcpy(raw_.data() + rawLength_, word, 4);
        const unsigned full = unsigned(bitCount_) >> 5;  // 0 or 1: at most 31 + 12 bits
        rawLength_ += full * 4;
        bits_ >>= full * 32;
        bitCount_ -= int(full * 32);
        if (nextCode_ >= widthLimit_ && width_ < 12) {
            widthLimit_ <<= 1;
            ++width_;
        }
    }

    static uint32_t slotOf(uint32_t key) { return (key * 2654435761u) >> (32 - kTableBits); }

    // The string read so far extended by b is not in the table (its slot is free): its code
    // goes out, the extension gets the next code, and the string read starts again at b.
    void miss(uint32_t key, uint32_t slot, uint8_t b) {
        output(current_);
        if (nextCode_ >= kCodes - 1) {
            output(kClear);
            restart();
        } else {
            table_[slot] = key << 12 | uint32_t(nextCode_);
            usedSlots_[size_t(usedCount_++)] = uint16_t(slot);
            ++nextCode_;
        }
        current_ = b;
        runIndex_ = b;
        runLength_ = 1;
    }

    // The string read is b repeated, the longest such code, and the next pixel is b: its code
    // goes out and the next code is b repeated once more. That string goes into runs_ only, not
    // into the table: a string of b repeated is only ever extended by b here, in run().
    void extendRun(uint8_t b) {
        output(current_);
        if (nextCode_ >= kCodes - 1) {
            output(kClear);
            restart();
        } else {
            if (runs_[b].size() == 1) grownRuns_[size_t(grownCount_++)] = b;
            runs_[b].push_back(uint16_t(nextCode_));
            ++nextCode_;
        }
        current_ = b;
        runIndex_ = b;
        runLength_ = 1;
    }

    // Ends the string read before a long run of b (without looking for a longer string): its
    // code goes out and the next code is the string extended by b, as a decoder counts it,
    // whether or not the table has that string already.
    static constexpr size_t kCutRun = 16;
    void cut(uint8_t b) {
        uint32_t key = uint32_t(current_) << 8 | b;
        uint32_t slot = slotOf(key);
        for (uint32_t entry; (entry = table_[slot]) != 0; slot = (slot + 1) & (kTableSize - 1)) {
            if (entry >> 12 != key) continue;
            output(current_);
            if (nextCode_ >= kCodes - 1) {
                output(kClear);
                restart();
            } else {
                ++nextCode_;
            }
            current_ = b;
            runIndex_ = b;
            runLength_ = 1;
            return;
        }
        miss(key, slot, b);
    }

    // One pixel of index b, the string read so far not empty and not b repeated.
    inline __attribute__((always_inline)) void step(uint8_t b) {
        uint32_t key = uint32_t(current_) << 8 | b;
        uint32_t slot = slotOf(key);
        for (uint32_t entry; (entry = table_[slot]) != 0; slot = (slot + 1) & (kTableSize - 1)) {
            if (entry >> 12 != key) continue;
            current_ = int(entry & 4095);
            runLength_ = 0;  // not one index repeated: those are not in the table
            return;
        }
        miss(key, slot, b);
    }

    // `count` more pixels of index b after the string read, which is b repeated runLength_
    // times: the longest code of b repeated is taken at once; the pixel after it cannot extend it.
    void runOn(uint8_t b, size_t count) {
        for (;;) {
            const std::vector<uint16_t>& codes = runs_[b];
            const size_t longest = codes.size();
            if (size_t(runLength_) + count <= longest) {
                runLength_ += int(count);
                current_ = codes[size_t(runLength_) - 1];
                return;
            }
            count -= longest - size_t(runLength_) + 1;
            current_ = codes[longest - 1];
            extendRun(b);
            if (count == 0) return;
        }
    }

    // The pending pixels. Consecutive flushes are of different indices, so the string read never
    // ends in a run of this one: short runs go pixel by pixel until the string becomes b
    // repeated (at a miss), long ones end the string first; the rest is b repeated.
    __attribute__((noinline)) void flushPending() {
        size_t count = pendingCount_;
        if (count == 0) return;
        pendingCount_ = 0;
        const uint8_t b = pendingIndex_;
        if (current_ < 0) {
            current_ = b;
            runIndex_ = b;
            runLength_ = 1;
            if (--count == 0) return;
        } else if (count < kCutRun) {
            do {
                step(b);
                if (--count == 0) return;
            } while (runLength_ == 0);
        } else {
            cut(b);
            --count;
        }
        runOn(b, count);
    }

    std::vector<uint8_t>* out_ = nullptr;
    // The strings in the table: (code << 8 | index) << 12 | the code of the string extended by
    // the index; 0 free (runs of one index extended by it are in runs_ instead). Open
    // addressing, at most 3838 entries in 8192 (small enough to stay in the processor's fastest
    // cache).
    static constexpr int kTableBits = 13, kTableSize = 1 << kTableBits;
    std::array<uint32_t, kTableSize> table_{};
    std::array<uint16_t, kCodes> usedSlots_{};  // the entries set since the restart
    int usedCount_ = 0;
    std::array<std::vector<uint16_t>, 256> runs_;  // runs_[b][k - 1]: the code of b repeated k times
    std::array<uint8_t, 256> grownRuns_{};         // the indices whose runs_ hold more than b
    int grownCount_ = 0;
    int current_ = -1;                        // the code of the string read so far
    int runIndex_ = 0, runLength_ = 0;        // current_ is runIndex_ repeated runLength_ times (0: not)
    int nextCode_ = kFirstFree, width_ = 9, widthLimit_ = 512;
    uint64_t bits_ = 0;
    int bitCount_ = 0;
    std::vector<uint8_t> raw_;                // the codes of the image being coded
    size_t rawLength_ = 0;
    uint8_t pendingIndex_ = 0;
    size_t pendingCount_ = 0;
};

}  // namespace

namespace {

// The global index of each 5-6-5 colour given one (at most 256 of them): an open-addressed
// table of 1024 entries that stays in the processor's cache. A table over all 65,536 values
// costs 32 fresh memory pages per recording, which take longer to get from the system than
// the lookups here.
class ColourIndices {
public:
    // The colour's index, or -1 when it has none yet.
    int find(uint16_t p) {
        if (p == lastColour_) return lastIndex_;
        for (uint32_t slot = slotOf(p);; slot = (slot + 1) & (kSlots - 1)) {
            uint32_t entry = slots_[slot];
            if (entry == 0) return -1;
            if ((entry >> 8 & 0xFFFF) == p) {
                lastColour_ = p;
                lastIndex_ = int(entry & 255);
                return lastIndex_;
            }
        }
    }
    void add(uint16_t p, int index) {
        uint32_t slot = slotOf(p);
        while (slots_[slot] != 0) slot = (slot + 1) & (kSlots - 1);
        slots_[slot] = 1u << 24 | uint32_t(p) << 8 | uint32_t(index);
    }

private:
    static constexpr uint32_t kSlots = 1024;
    static uint32_t slotOf(uint16_t p) { return (uint32_t(p) * 2654435761u) >> 22; }
    std::array<uint32_t, kSlots> slots_{};  // 1 << 24 | colour << 8 | index; 0 free
    int lastColour_ = -1, lastIndex_ = -1;  // the colour found last
};

}  // namespace

struct GifWriter {
    OutputFile* out = nullptr;
    int width = 0, height = 0, scale = 1;
    Pixels<uint16_t> shown565;            // what a decoder shows, while colours are exact
    Pixels<uint32_t> shown;               // what a decoder shows (0x00RRGGBB), once fixed
    bool anyShown = false;
    ColourIndices indexOf565;             // the global index of each 5-6-5 colour given one
    std::array<uint32_t, 256> colours{};  // the global table, 0x00RRGGBB
    int colourCount = 0;
    bool fixed = false;                   // past 256 colours: the fixed palette from now on
    std::vector<uint8_t> bytes;           // not yet written: whole frames, then the held one
    size_t flushed = 0;                   // bytes written to the file so far
    size_t heldStart = 0;                 // where the held frame begins in `bytes`
    bool holding = false;                 // `bytes` holds the newest frame, delay still open
    int64_t heldSlot = 0;
    // Where the held frame drew, for a picture of the same slot replacing it.
    Rect heldRect;
    bool shownBeforeHeld = false;
    int framesStored = 0;
    LzwCoder lzw;
    std::string error;
    // During gifPut: per row, the columns outside which the picture is known to equal the one
    // before (nullptr: not known).
    const ScreenRowSpan* rows = nullptr;
};

namespace {

bool failWith(GifWriter* w, const std::string& message) {
    if (w->error.empty()) w->error = message;
    return false;
}

bool flushBytes(GifWriter* w) {
    bool ok = outputWrite(*w->out, w->bytes.data(), w->bytes.size());
    w->flushed += w->bytes.size();
    w->bytes.clear();
    return ok || failWith(w, w->out->error);
}

void putWord(std::vector<uint8_t>& bytes, int value) {
    bytes.push_back(uint8_t(value & 255));
    bytes.push_back(uint8_t(value >> 8 & 255));
}

uint32_t fixedColour(uint16_t p) { return fixedPalette().rgb[fixedPalette().indexOf565[p]]; }

// The smallest rectangle holding every pixel inside `area` whose colour differs from what is
// shown. Exact colours: rows whose changes the display knows exactly (an image put on them) are
// taken as it says, unread; of the others, the first and the last changed rows are found by
// comparing whole rows, and the rows between are searched only outside the columns already known
// to change (only those can widen the rectangle), so a frame costs at most one reading of the
// area however much changed. (What is shown equals the screen at the last present, against
// which the display measured.)
Rect changedRect(const GifWriter* w, const uint16_t* picture, int stride, const Rect& area) {
    if (!w->anyShown) return Rect{0, 0, w->width - 1, w->height - 1};
    Rect r{w->width, w->height, -1, -1};
    if (area.empty()) return r;
    const int x0 = area.left, x1 = area.right + 1;  // the columns searched: [x0, x1)
    if (!w->fixed) {
        auto rowOf = [&](int y) { return picture + size_t(y) * stride; };
        auto shownRow = [&](int y) { return w->shown565.data() + size_t(y) * w->width; };
        // The columns [from, to) of row y that may differ: all of the area's unless the rows say.
        auto spanOf = [&](int y, int& from, int& to) {
            from = x0;
            to = x1;
            if (w->rows == nullptr) return;
            from = std::max(x0, w->rows[y].left);
            to = std::min(x1, w->rows[y].right);
        };
        // A row the display vouches for: its span is the box of its changes (an image put there).
        auto exactRow = [&](int y) {
            if (w->rows == nullptr || !w->rows[y].exact) return false;
            const ScreenRowSpan& s = w->rows[y];
            return s.left >= x0 && s.right <= x1 && s.left < s.right;
        };
        auto rowChanged = [&](int y) {
            if (exactRow(y)) return true;
            int from, to;
            spanOf(y, from, to);
            return from < to && std::memcmp(rowOf(y) + from, shownRow(y) + from, size_t(to - from) * 2) != 0;
        };
        int top = area.top;
        while (top <= area.bottom && !rowChanged(top)) ++top;
        if (top > area.bottom) return r;
        int bottom = area.bottom;
        while (bottom > top && !rowChanged(bottom)) --bottom;
        r.left = x1;
        r.top = top;
        r.bottom = bottom;
        for (int y = top; y <= bottom; ++y) {
            if (exactRow(y)) {
                r.left = std::min(r.left, w->rows[y].left);
                r.right = std::max(r.right, w->rows[y].right - 1);
                continue;
            }
            const uint16_t* a = rowOf(y);
            const uint16_t* b = shownRow(y);
            int spanFrom, spanTo;
            spanOf(y, spanFrom, spanTo);
            if (spanFrom >= spanTo) continue;
            // r.left is x1 until a change is seen; memcmp passes over equal stretches fastest,
            // the scans then find where a stretch differs.
            int leftTo = std::min(r.left, spanTo);
            if (spanFrom < leftTo && std::memcmp(a + spanFrom, b + spanFrom, size_t(leftTo - spanFrom) * 2) != 0)
                r.left = equalUntil(a, b, spanFrom, leftTo);
            int from = std::max({r.right + 1, r.left, spanFrom});
            if (from >= spanTo || std::memcmp(a + from, b + from, size_t(spanTo - from) * 2) == 0) continue;
            r.right = equalSince(a, b, from, spanTo - 1);
        }
        return r;
    }
    for (int y = area.top; y <= area.bottom; ++y) {
        const uint16_t* a = picture + size_t(y) * stride;
        const uint32_t* shown = w->shown.data() + size_t(y) * w->width;
        int first = -1, last = -1;
        for (int x = x0; x < x1; ++x) {
            if (fixedColour(a[x]) == shown[x]) continue;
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

// Opens a frame in `bytes`: the control block (delay filled in on release) and the image
// descriptor of the rectangle (scaled), with the fixed palette as a local table once fixed.
void putFrameHead(GifWriter* w, const Rect& r, int seeThrough) {
    std::vector<uint8_t>& b = w->bytes;
    w->heldStart = b.size();
    const uint8_t control[] = {0x21, 0xF9, 4, uint8_t(1 << 2 | (seeThrough >= 0 ? 1 : 0)), 0, 0,
                               uint8_t(seeThrough >= 0 ? seeThrough : 0), 0};
    b.insert(b.end(), control, control + sizeof control);
    b.push_back(0x2C);
    putWord(b, r.left * w->scale);
    putWord(b, r.top * w->scale);
    putWord(b, (r.right - r.left + 1) * w->scale);
    putWord(b, (r.bottom - r.top + 1) * w->scale);
    b.push_back(w->fixed ? 0x87 : 0);
    if (w->fixed)
        for (uint32_t c : fixedPalette().rgb) {
            b.push_back(uint8_t(c >> 16));
            b.push_back(uint8_t(c >> 8));
            b.push_back(uint8_t(c));
        }
}

// The end (exclusive) of the stretch from x on, before `end`, where the picture is p.
int sameUntil(const uint16_t* picture, uint16_t p, int x, int end) {
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi16(short(p));
    while (x + 16 <= end) {
        __m128i same0 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + x)), colour);
        __m128i same1 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + x + 8)), colour);
        uint32_t mask = uint32_t(_mm_movemask_epi8(same0)) | uint32_t(_mm_movemask_epi8(same1)) << 16;
        if (mask != 0xFFFFFFFFu) return x + __builtin_ctz(~mask) / 2;
        x += 16;
    }
    while (x + 8 <= end) {
        __m128i same = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + x)), colour);
        uint32_t mask = uint32_t(_mm_movemask_epi8(same));
        if (mask != 0xFFFFu) return x + __builtin_ctz(~mask) / 2;
        x += 8;
    }
#endif
    while (x < end && picture[x] == p) ++x;
    return x;
}

constexpr int kRowsAhead = 2;
constexpr int kPixelsPerLine = 32;  // 5-6-5 pixels in a 64-byte cache line
constexpr int kLinesAhead = 4;

enum class Coded { Done, NeedsIndex255, TooManyColours };

// The global index of a colour, given the next one when it has none yet; -1 when all 256 are
// taken. Two 5-6-5 values never widen to the same colour: each gets its own entry.
inline int indexFor(GifWriter* w, uint16_t p) {
    int index = w->indexOf565.find(p);
    if (index >= 0) return index;
    if (w->colourCount == 256) return -1;
    index = w->colourCount++;
    w->colours[size_t(index)] = expand565(p);
    w->indexOf565.add(p, index);
    return index;
}

// Codes the rectangle with exact colours: see-through (when `seeThrough`) where the picture
// already shows, the colour's global index elsewhere (new colours get the next indices). A
// stretch of one colour that begins at a change runs on over pixels already showing that colour
// (one run for the coder instead of three). Inside `opaque` every pixel is given its colour.
Coded codeExact(GifWriter* w, const uint16_t* picture, int stride, const Rect& r, bool seeThrough,
                const Rect& opaque) {
    LzwCoder& lzw = w->lzw;
    const size_t scale = size_t(w->scale);
    for (int y = r.top; y <= r.bottom; ++y) {
        const uint16_t* source = picture + size_t(y) * stride;
        const uint16_t* shown = w->shown565.data() + size_t(y) * w->width;
        bool opaqueRow = !opaque.empty() && y >= opaque.top && y <= opaque.bottom;
        // Outside [spanLeft, spanRight) the row is what is shown without looking.
        int spanLeft = r.left, spanRight = r.right + 1;
        if (w->rows != nullptr) {
            spanLeft = std::max(w->rows[y].left, r.left);
            spanRight = std::min(w->rows[y].right, r.right + 1);
            if (spanRight <= spanLeft) spanLeft = spanRight = r.left;
            if (y + kRowsAhead <= r.bottom) {
                // Between frames the run's own copies push these rows out of the caches: asking
                // for the changed columns of a row further down now lets them arrive while this
                // row is coded (their first lines: the processor follows a long stretch itself).
                const int ahead = y + kRowsAhead;
                const int from = std::max(w->rows[ahead].left, r.left);
                const int to = std::min({w->rows[ahead].right, r.right + 1, from + kLinesAhead * kPixelsPerLine});
                const uint16_t* a = picture + size_t(ahead) * stride;
                const uint16_t* b = w->shown565.data() + size_t(ahead) * w->width;
                for (int x = from; x < to; x += kPixelsPerLine) {
                    __builtin_prefetch(a + x);
                    __builtin_prefetch(b + x);
                }
            }
        }
        // The end of the unchanged stretch from x (unchanged) on, before `limit`.
        auto unchangedUntil = [&](int x, int limit) {
            int from = std::max(x + 1, spanLeft);
            if (from >= limit || from >= spanRight) return limit;
            int end = std::min(limit, spanRight);
            int at = equalUntil(source, shown, from, end);
            return at == end ? limit : at;
        };
        if (seeThrough && !opaqueRow) {
            // The usual row, nothing in it forced opaque: see-through up to each changed pixel,
            // then that pixel's colour as far as the picture keeps it.
            const int end = r.right + 1;
            for (size_t copy = 0; copy < scale; ++copy) {
                for (int x = r.left; x < end;) {
                    int changedAt = end;
                    if (x < spanRight) {
                        changedAt = equalUntil(source, shown, std::max(x, spanLeft), spanRight);
                        if (changedAt == spanRight) changedAt = end;
                    }
                    int stop = 0;
                    if (changedAt > x) {
                        // A gap that already shows the colour of the change after it joins that
                        // colour's stretch: one stretch fewer. Not a gap that opens the row after
                        // a row that ended see-through: that one only lengthens its stretch (and
                        // joined to the colour instead made some files larger).
                        if (changedAt < end && (x > r.left || !lzw.lastAddedIs(kSeeThrough)) &&
                            source[x] == source[changedAt] &&
                            (stop = sameUntil(source, source[x], x + 1, end)) > changedAt) {
                            changedAt = x;
                        } else {
                            stop = 0;
                            lzw.add(kSeeThrough, size_t(changedAt - x) * scale);
                        }
                        x = changedAt;
                        if (x == end) break;
                    }
                    uint16_t p = source[x];
                    int index = indexFor(w, p);
                    if (index < 0) return Coded::TooManyColours;
                    if (index == kSeeThrough) return Coded::NeedsIndex255;
                    // Most stretches of a colour are a pixel or two long: no search for those.
                    if (stop == 0)
                        stop = x + 1 < end && source[x + 1] != p ? x + 1 : sameUntil(source, p, x + 1, end);
                    lzw.add(uint8_t(index), size_t(stop - x) * scale);
                    x = stop;
                }
            }
            continue;
        }
        for (size_t copy = 0; copy < scale; ++copy) {
            for (int x = r.left; x <= r.right;) {
                // The stretch up to `limit` lies wholly inside or wholly outside `opaque`.
                bool inside = opaqueRow && x >= opaque.left && x <= opaque.right;
                int limit = inside ? opaque.right + 1 : opaqueRow && x < opaque.left ? opaque.left : r.right + 1;
                limit = std::min(limit, r.right + 1);
                bool see = seeThrough && !inside;
                if (see && (x < spanLeft || x >= spanRight || source[x] == shown[x])) {
                    int end = unchangedUntil(x, limit);
                    lzw.add(kSeeThrough, size_t(end - x) * scale);
                    x = end;
                    continue;
                }
                uint16_t p = source[x];
                int index = indexFor(w, p);
                if (index < 0) return Coded::TooManyColours;
                if (seeThrough && index == kSeeThrough) return Coded::NeedsIndex255;
                // A stretch of one colour goes to the coder at once.
                int end = sameUntil(source, p, x + 1, limit);
                lzw.add(uint8_t(index), size_t(end - x) * scale);
                x = end;
            }
        }
    }
    return Coded::Done;
}

// Codes the rectangle in the fixed palette: see-through where the colour is already shown,
// except inside `opaque`.
void codeFixed(GifWriter* w, const uint16_t* picture, int stride, const Rect& r, const Rect& opaque) {
    for (int y = r.top; y <= r.bottom; ++y) {
        const uint16_t* source = picture + size_t(y) * stride;
        const uint32_t* shown = w->shown.data() + size_t(y) * w->width;
        for (int copy = 0; copy < w->scale; ++copy)
            for (int x = r.left; x <= r.right; ++x) {
                uint8_t index = fixedPalette().indexOf565[source[x]];
                bool same = w->anyShown && !opaque.holds(x, y) && fixedPalette().rgb[index] == shown[x];
                w->lzw.add(same ? uint8_t(kSeeThrough) : index, size_t(w->scale));
            }
    }
}

// Shows the picture in the rectangle (the held frame's).
void showRect(GifWriter* w, const uint16_t* picture, int stride, const Rect& r) {
    int rw = r.right - r.left + 1, rh = r.bottom - r.top + 1;
    w->heldRect = r;
    w->shownBeforeHeld = w->anyShown;
    for (int y = 0; y < rh; ++y) {
        const uint16_t* source = picture + size_t(r.top + y) * stride + r.left;
        if (!w->fixed) {
            // Outside the row's changed columns (when known, and something was shown) the picture
            // is what was shown.
            int from = 0, to = rw;
            if (w->rows != nullptr && w->shownBeforeHeld) {
                from = std::max(w->rows[r.top + y].left - r.left, 0);
                to = std::min(w->rows[r.top + y].right - r.left, rw);
            }
            if (from < to)
                std::memcpy(w->shown565.data() + size_t(r.top + y) * w->width + r.left + from, source + from,
                            size_t(to - from) * 2);
        } else {
            uint32_t* shown = w->shown.data() + size_t(r.top + y) * w->width + r.left;
            for (int x = 0; x < rw; ++x) shown[x] = fixedColour(source[x]);
        }
    }
    w->anyShown = true;
}

// Drops the held frame (the delay before it stays written). What it showed is not put back:
// the rectangle it covered is returned, for the frame replacing it to cover it again with
// every pixel given its colour.
Rect dropHeld(GifWriter* w) {
    w->anyShown = w->shownBeforeHeld;
    w->bytes.resize(w->heldStart);
    w->holding = false;
    --w->framesStored;
    return w->anyShown ? w->heldRect : Rect{};
}

// From here on every frame uses the fixed palette: what is shown is kept as colours.
void becomeFixed(GifWriter* w) {
    w->fixed = true;
    w->shown.reserve(w->shown565.size());
    if (w->anyShown)
        for (size_t i = 0; i < w->shown565.size(); ++i) w->shown[i] = expand565(w->shown565[i]);
    w->shown565.release();
}

// Codes the picture's changed rectangle into `bytes` as the held frame.
void putRect(GifWriter* w, const uint16_t* picture, int stride, Rect r, const Rect& opaque) {
    size_t start = w->bytes.size();
    if (!w->fixed) {
        bool seeThrough = w->anyShown && w->colourCount < 256;
        for (;;) {
            putFrameHead(w, r, seeThrough ? kSeeThrough : -1);
            w->lzw.begin(&w->bytes);
            Coded coded = codeExact(w, picture, stride, r, seeThrough, opaque);
            if (coded == Coded::Done) {
                w->lzw.end();
                showRect(w, picture, stride, r);
                return;
            }
            w->bytes.resize(start);
            if (coded == Coded::NeedsIndex255) {
                seeThrough = false;  // every index is a colour now
                continue;
            }
            becomeFixed(w);  // more than 256 colours: the fixed palette from here on
            r = unite(changedRect(w, picture, stride, r), opaque);
            if (r.empty()) r = Rect{0, 0, 0, 0};  // nothing to change, yet the frame was due
            break;
        }
    }
    putFrameHead(w, r, kSeeThrough);
    w->lzw.begin(&w->bytes);
    codeFixed(w, picture, stride, r, opaque);
    w->lzw.end();
    showRect(w, picture, stride, r);
}

// A frame that changes nothing, to carry time: one pixel (scaled), see-through where an index
// is free, else in the colour it already shows (exact colours then, all in the global table).
void putStill(GifWriter* w) {
    int index = kSeeThrough;
    if (!w->fixed && w->colourCount == 256) index = w->indexOf565.find(w->shown565[0]);
    Rect one{0, 0, 0, 0};
    putFrameHead(w, one, index == kSeeThrough ? kSeeThrough : -1);
    w->lzw.begin(&w->bytes);
    w->lzw.add(uint8_t(index), size_t(w->scale) * size_t(w->scale));
    w->lzw.end();
    w->heldRect = Rect{};
    w->shownBeforeHeld = w->anyShown;
}

// Fills in the held frame's delay and sends it to the file.
bool releaseHeld(GifWriter* w, int delayCs) {
    if (!w->holding) return true;
    // The graphic control block opens the held frame: 21 F9 04 flags delay(2) index 00.
    w->bytes[w->heldStart + 4] = uint8_t(delayCs & 255);
    w->bytes[w->heldStart + 5] = uint8_t(delayCs >> 8);
    w->holding = false;
    // Written in large pieces: a system call per frame would cost more than the frame.
    return w->bytes.size() < kWriteAtBytes || flushBytes(w);
}

// Gives the held frame its delay; a delay longer than a frame can carry continues on frames
// that change nothing.
bool releaseHeldFor(GifWriter* w, int64_t delayCs) {
    if (!w->holding) return true;
    while (delayCs > kMaxDelayCs) {
        if (!releaseHeld(w, kMaxDelayCs)) return false;
        putStill(w);
        w->holding = true;
        delayCs -= kMaxDelayCs;
    }
    return releaseHeld(w, int(delayCs));
}

}  // namespace

GifWriter* gifBegin(OutputFile& out, int width, int height, int scale, std::string& /*error*/) {
    auto w = std::make_unique<GifWriter>();
    w->out = &out;
    w->width = width;
    w->height = height;
    w->scale = scale;
    w->shown565.reserve(size_t(width) * height);
    std::vector<uint8_t>& b = w->bytes;
    const char signature[] = "GIF89a";
    b.insert(b.end(), signature, signature + 6);
    putWord(b, width * scale);
    putWord(b, height * scale);
    b.push_back(0xF7);  // a global table of 256 colours, 8 bits a channel
    b.push_back(0);     // background index
    b.push_back(0);     // square pixels
    b.resize(b.size() + 768);  // the table, written when complete
    const uint8_t loop[] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                            3, 1, 0, 0, 0};  // repeat count 0: for ever
    b.insert(b.end(), loop, loop + sizeof loop);
    return w.release();
}

bool gifPut(GifWriter* w, const uint16_t* picture, int stride, int64_t slot, const ScreenRect& changed,
            const ScreenRowSpan* rows) {
    if (!w->error.empty()) return false;
    Rect area;  // `changed` within the picture, inclusive
    if (!changed.empty()) {
        area.left = std::max(changed.x, 0);
        area.top = std::max(changed.y, 0);
        area.right = int(std::min<int64_t>(int64_t(changed.x) + changed.width, w->width)) - 1;
        area.bottom = int(std::min<int64_t>(int64_t(changed.y) + changed.height, w->height)) - 1;
        if (area.bottom < area.top) area = Rect{};
    }
    bool replaced = false;
    Rect opaque;
    if (w->holding && slot <= w->heldSlot) {
        opaque = dropHeld(w);
        replaced = true;
    }
    w->rows = rows;
    Rect r = unite(changedRect(w, picture, stride, area), opaque);
    w->rows = nullptr;
    if (r.empty() && !replaced) return true;
    if (!releaseHeldFor(w, (slot - w->heldSlot) * (kGifSlotMs / 10))) return false;
    if (r.empty()) {
        putStill(w);  // the replaced frame's time still begins here
    } else {
        w->rows = rows;
        putRect(w, picture, stride, r, opaque);
        w->rows = nullptr;
    }
    w->holding = true;
    w->heldSlot = std::max(slot, w->heldSlot);
    ++w->framesStored;
    return true;
}

bool gifPut(GifWriter* w, const uint16_t* picture, int stride, int64_t slot) {
    return gifPut(w, picture, stride, slot, ScreenRect{0, 0, w->width, w->height});
}

bool gifPut(GifWriter* w, const uint16_t* picture, int64_t slot) {
    return gifPut(w, picture, w->width, slot);
}

bool gifFinish(GifWriter* w, int64_t endSlot) {
    if (!w->error.empty()) return false;
    int64_t delay = std::max<int64_t>((endSlot - w->heldSlot) * (kGifSlotMs / 10), kGifEndHoldCs);
    if (!releaseHeldFor(w, delay)) return false;
    w->bytes.push_back(0x3B);
    uint8_t table[768] = {};
    for (int i = 0; i < w->colourCount; ++i) {
        table[i * 3] = uint8_t(w->colours[size_t(i)] >> 16);
        table[i * 3 + 1] = uint8_t(w->colours[size_t(i)] >> 8);
        table[i * 3 + 2] = uint8_t(w->colours[size_t(i)]);
    }
    // A short recording is still wholly in memory, header included: one write does.
    if (w->flushed == 0) {
        std::memcpy(w->bytes.data() + kColourTableOffset, table, sizeof table);
        return flushBytes(w);
    }
    if (!flushBytes(w)) return false;
    if (!outputWriteAt(*w->out, table, sizeof table, kColourTableOffset)) return failWith(w, w->out->error);
    return true;
}

void gifFree(GifWriter* w) { delete w; }

int gifFramesStored(const GifWriter* w) { return w ? w->framesStored : 0; }

std::string gifError(const GifWriter* w) { return w ? w->error : ""; }
