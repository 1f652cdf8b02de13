// png.cpp - writes the 5-6-5 framebuffer as a PNG file (our own encoder).
//
// Each channel is widened by bit replication, so white stays 0xFFFFFF and a colour drawn as
// 0xF800 shows as pure red: the file holds exactly the colours on the screen.
//
// A lesson's picture is mostly flat colour with few distinct colours, so a picture of at most
// 256 colours is written with a palette, packed 1, 2, 4 or 8 bits per pixel as its colour count
// allows, without row filters, and compressed by the small deflate encoder below, which codes
// repeated rows and runs of one pixel (what lesson pictures are made of) with Huffman codes
// of its own: on lesson pictures the files are about the size zlib's run-length mode makes, written
// several times faster, and about half the size of filtered 8-bit RGB. A picture of more
// colours is written as 8-bit RGB, with the same compression. The file is small and simple
// enough (IHDR, PLTE, one IDAT, IEND) to be written here directly; zlib gives the checksums.
//
// The file is written beside the target under a temporary name and renamed over it when
// complete, so a picture that cannot be written never leaves a truncated file or destroys the
// one that was there.
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PLX_PNG_HASHED 1  // pictures of up to 16 colours looked up in vector lanes (AVX2 machines)
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/processor.h"
#include "platform/backend.h"

namespace {

constexpr int kMaxPalette = 256;

#if defined(PLX_PNG_HASHED)
// The sum of the eight 32-bit lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline uint64_t laneTotal(__m256i v) {
    __m128i x = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    x = _mm_add_epi32(x, _mm_shuffle_epi32(x, 0x4E));
    x = _mm_add_epi32(x, _mm_shuffle_epi32(x, 0xB1));
    return uint64_t(uint32_t(_mm_cvtsi128_si32(x)));
}

// The Adler-32 checksum of n bytes from p started from 1 (as zlib's adler32(1, p, n) gives it),
// 32 bytes at a time in AVX2 lanes: per 32 bytes the sum of the bytes, and the bytes weighted
// 32 .. 1 for the second sum, which also takes 32 times the first sum as it stood before them.
// Blocks of at most 5,536 bytes keep every lane's sum within 32 bits; the remainders are taken
// after each block.
[[gnu::target("avx2")]] uint32_t adlerAvx2(const uint8_t* p, size_t n) {
    constexpr uint32_t kBase = 65521;
    uint64_t a = 1, b = 0;
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi16(1);
    const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                             14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    while (n >= 32) {
        const size_t block = std::min<size_t>(n, 5536) / 32 * 32;
        __m256i sum = zero, weighted = zero, before = zero;
        for (size_t k = 0; k < block; k += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
            before = _mm256_add_epi32(before, sum);
            sum = _mm256_add_epi32(sum, _mm256_sad_epu8(bytes, zero));
            weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
        }
        b = (b + block * a + 32 * laneTotal(before) + laneTotal(weighted)) % kBase;
        a = (a + laneTotal(sum)) % kBase;
        p += block;
        n -= block;
    }
    for (size_t k = 0; k < n; ++k) {
        a += p[k];
        b += a;
    }
    return uint32_t((b % kBase) << 16 | (a % kBase));
}
#endif

// adler32(1, p, n).
uLong rowAdler(const uint8_t* p, size_t n) {
#if defined(PLX_PNG_HASHED)
    static const bool avx2 = processorHasAvx2();
    if (avx2) return adlerAvx2(p, n);
#endif
    return adler32(1, p, uInt(n));
}

// The picture's colours: a palette index per 5-6-5 value, or no palette when there are more
// than 256.
struct Palette {
    std::vector<uint16_t> colours;  // 5-6-5 values in order of first appearance
    // By 5-6-5 value; set (and read) only for the values in `colours`, so that the memory pages
    // of the others are never touched.
    std::unique_ptr<uint8_t[]> index{new uint8_t[65536]};
    int bitDepth = 8;

    bool build(const uint16_t* pixels, int width, int height) {
        // One bit per 5-6-5 value, set once it is listed: the test of a pixel is a branch that
        // almost never goes the other way (a picture has few colours), whatever the picture.
        std::array<uint64_t, 65536 / 64> listed{};
        auto list = [&](uint16_t p) {
            if ((listed[p >> 6] >> (p & 63)) & 1) return true;
            if (colours.size() == kMaxPalette) return false;
            listed[p >> 6] |= uint64_t(1) << (p & 63);
            index[p] = uint8_t(colours.size());
#if defined(__SSE2__)
            if (colours.size() < kVectorColours) colourLanes_[vectorColours_++] = _mm_set1_epi16(short(p));
#endif
            colours.push_back(p);
            return true;
        };
        for (int y = 0; y < height; ++y) {
            const uint16_t* row = pixels + size_t(y) * width;
            if (y > 0 && std::memcmp(row, row - width, size_t(width) * 2) == 0) continue;
            int x = 0;
#if defined(PLX_PNG_HASHED)
            // Sixteen pixels at a time whose colours the hash knows need no look-up; sixteen
            // with another colour are looked up in order (and the hash made again for it).
            if (hashing_) {
                for (; x + 16 <= width && hashing_; x += 16) {
                    if (hash_.known(row + x)) continue;
                    const size_t before = colours.size();
                    for (int k = 0; k < 16; ++k)
                        if (!list(row[x + k])) return false;
                    if (colours.size() != before) hashing_ = hash_.make(colours);
                }
            }
#endif
#if defined(__SSE2__)
            // Eight pixels at a time that are all among the first kVectorColours colours listed
            // need no look-up; eight with another colour are looked up in order.
            for (; x + 8 <= width; x += 8) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
                if (knownLanes(v) == 0xFFFF) continue;
                for (int k = 0; k < 8; ++k)
                    if (!list(row[x + k])) return false;
            }
#endif
            for (; x < width; ++x)
                if (!list(row[x])) return false;
        }
#if defined(PLX_PNG_HASHED)
        if (hashing_) hashing_ = hash_.make(colours);  // with the colours of the rows' ends too
#endif
        size_t n = colours.size();
        bitDepth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
        return true;
    }

    // One row of indexes packed bitDepth bits a pixel, the leftmost pixel in the high bits.
    void pack(const uint16_t* source, int width, uint8_t* row) const {
        switch (bitDepth) {
        case 1: packAt<1>(source, width, row); break;
        case 2: packAt<2>(source, width, row); break;
        case 4: {
            int x = 0;
#if defined(PLX_PNG_HASHED)
            if (hashing_) {
                hash_.pack4(source, width / 16, row);
                x = width / 16 * 16;
                row += x / 2;
            }
#endif
#if defined(__SSE2__)
            if (x == 0 && colours.size() <= kVectorColours) {
                // Sixteen pixels to eight bytes: each lane's index from the colours it equals,
                // then (first << 4 | second) of each pair.
                const __m128i pairs = _mm_set1_epi32(0x00010010);  // 16, 1 in each pair of lanes
                for (; x + 16 <= width; x += 16, row += 8) {
                    __m128i a = _mm_madd_epi16(vectorIndex(source + x), pairs);
                    __m128i b = _mm_madd_epi16(vectorIndex(source + x + 8), pairs);
                    __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128());
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(row), bytes);
                }
            }
#endif
            packAt<4>(source + x, width - x, row);
            break;
        }
        default:
            for (int x = 0; x < width; ++x) row[x] = index[source[x]];
            break;
        }
    }

private:
#if defined(PLX_PNG_HASHED)
    // Up to 16 colours told apart by the top four bits of a 16-bit product (a multiplier is
    // searched for each new colour): the slot of each of sixteen pixels in vector lanes, then
    // the colour and the palette index in that slot by byte shuffles. An empty slot holds a
    // colour of another slot, which no pixel that lands there can equal.
    struct ColourHash {
        static constexpr int kColours = 16;
        uint16_t multiplier = 0;
        alignas(16) uint8_t low[16], high[16], index[16];

        static int slot(uint16_t colour, uint16_t multiplier) { return uint16_t(colour * multiplier) >> 12; }

        // False when no multiplier tried tells the colours apart (or there are too many).
        bool make(const std::vector<uint16_t>& colours) {
            if (colours.size() > size_t(kColours)) return false;
            for (uint32_t m = 0x9E37; m < 0x9E37 + 2 * 1024; m += 2) {
                unsigned used = 0;
                bool apart = true;
                for (uint16_t c : colours) {
                    unsigned bit = 1u << slot(c, uint16_t(m));
                    if (used & bit) {
                        apart = false;
                        break;
                    }
                    used |= bit;
                }
                if (!apart) continue;
                multiplier = uint16_t(m);
                uint16_t stranger = 0;  // a colour of another slot than slot 0 (then of slot 0)
                while (slot(stranger, multiplier) == 0) ++stranger;
                uint16_t zeroSlot = 0;
                while (slot(zeroSlot, multiplier) != 0) ++zeroSlot;
                for (int s = 0; s < 16; ++s) {
                    uint16_t filler = s == 0 ? stranger : zeroSlot;
                    low[s] = uint8_t(filler), high[s] = uint8_t(filler >> 8), index[s] = 0;
                }
                for (size_t i = 0; i < colours.size(); ++i) {
                    int s = slot(colours[i], multiplier);
                    low[s] = uint8_t(colours[i]), high[s] = uint8_t(colours[i] >> 8), index[s] = uint8_t(i);
                }
                return true;
            }
            return false;
        }

        [[gnu::target("avx2")]] __m128i slots(const uint16_t* p) const {
            const __m128i m = _mm_set1_epi16(short(multiplier));
            __m128i a = _mm_srli_epi16(_mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), m), 12);
            __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), m), 12);
            return _mm_packus_epi16(a, b);
        }
        // Whether all sixteen pixels from p are among the colours.
        [[gnu::target("avx2")]] bool known(const uint16_t* p) const {
            __m128i s = slots(p);
            __m128i lo = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(low)), s);
            __m128i hi = _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(high)), s);
            __m128i a = _mm_cmpeq_epi16(_mm_unpacklo_epi8(lo, hi), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
            __m128i b = _mm_cmpeq_epi16(_mm_unpackhi_epi8(lo, hi), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
            return _mm_movemask_epi8(_mm_and_si128(a, b)) == 0xFFFF;
        }
        [[gnu::target("avx2")]] __m128i indexes(const uint16_t* p) const {
            return _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(index)), slots(p));
        }
        // `blocks` times sixteen pixels to eight bytes of two indexes each (the first in the high half).
        [[gnu::target("avx2")]] void pack4(const uint16_t* p, int blocks, uint8_t* row) const {
            const __m128i pairs = _mm_set1_epi16(0x0110);  // 16 for the first byte of a pair, 1 for the second
            for (int k = 0; k < blocks; ++k, p += 16, row += 8) {
                __m128i words = _mm_maddubs_epi16(indexes(p), pairs);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(row), _mm_packus_epi16(words, words));
            }
        }
    };
    ColourHash hash_;
    // The hash holds every colour listed so far (the processor has AVX2, at most 16 colours).
    bool hashing_ = processorHasAvx2() && hash_.make({});
#endif

#if defined(__SSE2__)
    static constexpr size_t kVectorColours = 8;

    // The lanes (two bits each, as _mm_movemask_epi8 gives them) of the eight pixels in v that
    // are among the first kVectorColours colours listed.
    __m128i colourLanes_[kVectorColours];  // the first colours listed, each in every lane
    size_t vectorColours_ = 0;

    int knownLanes(__m128i v) const {
        __m128i hit = _mm_setzero_si128();
        for (size_t i = 0; i < vectorColours_; ++i) hit = _mm_or_si128(hit, _mm_cmpeq_epi16(v, colourLanes_[i]));
        return _mm_movemask_epi8(hit);
    }

    // The palette indexes of eight pixels, one a 16-bit lane, when there are at most
    // kVectorColours colours.
    __m128i vectorIndex(const uint16_t* source) const {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)), index = _mm_setzero_si128();
        for (size_t i = 1; i < vectorColours_; ++i)
            index = _mm_or_si128(index, _mm_and_si128(_mm_cmpeq_epi16(v, colourLanes_[i]), _mm_set1_epi16(short(i))));
        return index;
    }
#endif

    template <int kDepth>
    void packAt(const uint16_t* source, int width, uint8_t* row) const {
        constexpr int kPerByte = 8 / kDepth;
        const uint8_t* table = index.get();
        int whole = width / kPerByte * kPerByte;
        for (int x = 0; x < whole; x += kPerByte) {
            unsigned byte = 0;
            for (int k = 0; k < kPerByte; ++k) byte = byte << kDepth | table[source[x + k]];
            *row++ = uint8_t(byte);
        }
        if (whole < width) {  // the last byte, padded with zero bits
            unsigned byte = 0;
            for (int k = 0; k < kPerByte; ++k)
                byte = byte << kDepth | (whole + k < width ? table[source[whole + k]] : 0);
            *row = uint8_t(byte);
        }
    }
};

// Appends a 32-bit big-endian number.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// Appends a chunk: length, type, data, CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, uint32_t(size));
    size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    put32(out, uint32_t(crc32(0, out.data() + typeAt, uInt(size + 4))));
}

// Deflate (RFC 1951) in one block of Huffman codes made for the picture, inside a zlib stream
// (RFC 1950). It looks only for the two repeats lesson pictures are made of: a row the same as
// the one above (a match one row back) and runs of one pixel (matches one pixel back). Flat
// pictures come out about as small as zlib makes them, in a small part of zlib's time.
class Deflater {
public:
    explicit Deflater(std::vector<uint8_t>& out) : out_(out) {}
    // Room for the tokens of `bytes` bytes of rows (one per byte at most, up to 1 MiB of
    // them), so that the list of a lesson's picture grows without copies.
    void reserve(size_t bytes) { tokens_.reserve(std::min<size_t>(bytes + 1, size_t(1) << 18)); }

    // One row of the stream (filter byte and pixels), `pixelBytes` a pixel; `sameAsAbove` when
    // it equals the row before it byte for byte.
    void row(const uint8_t* bytes, size_t size, size_t pixelBytes, bool sameAsAbove) {
        if (sameAsAbove && size == lastSize_ && size <= kWindow) {
            adler_ = adler32_combine(adler_, lastAdler_, z_off_t(size));
            // A row of one byte (most often the paper) continues the run of the rows above.
            const size_t distance = lastUniform_ && bytes[0] == lastByte_ ? 1 : size;
            if (distance == 1 || size >= kMinMatch || tokens_.back().distance == distance) {
                match(size, distance);
                return;
            }
            // A row too short for a copy of its own (one byte of pixels): its bytes as literals.
            for (size_t k = 0; k < size; ++k) {
                ++literalCount_[bytes[k]];
                tokens_.push_back({bytes[k], 0});
            }
            return;
        }
        lastSize_ = size;
        lastAdler_ = rowAdler(bytes, size);
        adler_ = adler32_combine(adler_, lastAdler_, z_off_t(size));
        size_t i = 0;
        if (!tokens_.empty() && bytes[0] == lastByte_) {  // the run of the row above goes on
            i = 1 + repeatLength(bytes + 1, size - 1, 1);
            match(i, 1);
        }
        lastUniform_ = 1 + repeatLength(bytes + 1, size - 1, 1) == size;
        if (pixelBytes == 1)
            rest<1>(bytes, size, i);
        else
            rest<3>(bytes, size, i);
        lastByte_ = bytes[size - 1];
    }

    // Writes the whole stream: header, the block with its codes, checksum.
    void finish() {
        out_.insert(out_.end(), {0x78, 0x01});  // deflate, 32 KiB window, no dictionary
        tokens_.push_back({kEndOfBlock, 0});
        uint32_t litFreq[kLitCodes] = {}, distFreq[kDistCodes] = {};
        std::copy(literalCount_, literalCount_ + 256, litFreq);
        litFreq[kEndOfBlock] = 1;
        size_t pieces = 0;
        for (size_t at : copies_) {
            const Token& t = tokens_[at];
            int d = distanceSlot(int(t.distance));
            forEachPiece(t.value, [&](int n) {
                ++litFreq[257 + lengthSlot(n)];
                ++distFreq[d];
                ++pieces;
            });
        }
        // Room for every bit at once: the codes' description takes under 1 KiB, a literal at
        // most 15 bits, a copy's piece at most 48; written through a pointer, the part written
        // appended at the end. The room is left uncleared, so that the memory pages past the
        // part written are never touched.
        std::unique_ptr<uint8_t[]> room(new uint8_t[1024 + 2 * (tokens_.size() + 1) + 6 * pieces]);
        at_ = room.get();
        Code lit[kLitCodes], dist[kDistCodes];
        makeCode(litFreq, kLitCodes, 15, lit);
        makeCode(distFreq, kDistCodes, 15, dist);
        put(5, 3);  // the final block, codes of its own
        putCodes(lit, dist);
        uint32_t literalCode[kEndOfBlock + 1];  // code | length << 16
        for (int v = 0; v <= kEndOfBlock; ++v) literalCode[v] = lit[v].bits | uint32_t(lit[v].length) << 16;
        for (const Token* at = tokens_.begin(), *end = tokens_.end(); at != end;) {
            if (at->distance == 0) {
                at = putLiterals(literalCode, at, end);
                continue;
            }
            const Token& t = *at++;
            int d = distanceSlot(int(t.distance));
            forEachPiece(t.value, [&](int n) {
                int l = lengthSlot(n);
                put(lit[257 + l].bits, lit[257 + l].length);
                put(uint32_t(n - kLengthBase[l]), kLengthExtra[l]);
                put(dist[d].bits, dist[d].length);
                put(uint32_t(int(t.distance) - kDistanceBase[d]), distanceExtra(d));
            });
        }
        while (count_ > 0) {
            *at_++ = uint8_t(bits_);
            bits_ >>= 8;
            count_ = count_ > 8 ? count_ - 8 : 0;
        }
        out_.insert(out_.end(), room.get(), at_);
        for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(uint8_t(adler_ >> shift));
    }

private:
    static constexpr size_t kMinMatch = 3, kMaxMatch = 258, kWindow = 32768;
    static constexpr int kLitCodes = 286, kDistCodes = 30, kEndOfBlock = 256;
    static constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                                 15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                                 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr uint16_t kDistanceBase[30] = {
        1,   2,   3,   4,   5,    7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

    // A copy is at most kLongest bytes (254 of deflate's longest pieces); a longer one goes on
    // in the next token (see lengthen), so a token takes 4 bytes.
    static constexpr size_t kLongest = 254 * kMaxMatch;
    struct Token {
        uint16_t value;     // a literal byte or the end of block; a match's length
        uint16_t distance;  // 0 for a literal
    };
    struct Code {
        uint32_t bits = 0;  // reversed: deflate sends a code from its top bit
        int length = 0;
    };

    // The tokens so far, in a buffer that a stretch of literals fills through a pointer of its
    // own (a vector's end, kept in memory, would be loaded and stored again for each one).
    class TokenList {
    public:
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        Token& back() { return data_[size_ - 1]; }
        const Token& operator[](size_t i) const { return data_[i]; }
        const Token* begin() const { return data_.get(); }
        const Token* end() const { return data_.get() + size_; }
        void push_back(Token t) { *room(1) = t, ++size_; }
        void resize(size_t n) { size_ = n; }  // shorter only
        // Room for `n` more tokens at end(), to be counted in with added().
        Token* room(size_t n) {
            if (capacity_ - size_ < n) reserve(size_ + n);
            return data_.get() + size_;
        }
        void added(size_t n) { size_ += n; }
        void reserve(size_t n) {
            if (n <= capacity_) return;
            size_t grown = std::max(n, capacity_ + capacity_ / 2);
            std::unique_ptr<Token[]> data(new Token[grown]);
            if (size_ > 0) std::memcpy(data.get(), data_.get(), size_ * sizeof(Token));
            data_ = std::move(data);
            capacity_ = grown;
        }

    private:
        std::unique_ptr<Token[]> data_;
        size_t size_ = 0, capacity_ = 0;
    };

    std::vector<uint8_t>& out_;
    TokenList tokens_;
    uint8_t* at_ = nullptr;  // where put() writes (in the room finish makes)
    uint64_t bits_ = 0;
    int count_ = 0;
    uLong adler_ = 1;
    uLong lastAdler_ = 1;  // of the last row coded in full
    size_t lastSize_ = 0;
    bool lastUniform_ = false;  // that row is one byte repeated
    uint8_t lastByte_ = 0;      // the last byte of the stream so far
    // Counted as the tokens are made, for the codes: the literals by value, and where the
    // copies are (a copy's length may still grow).
    uint32_t literalCount_[256] = {};
    std::vector<size_t> copies_;

    // The length code (0-28, for symbols 257-285) of a length 3 to 258.
    static int lengthSlot(int length) {
        static constexpr auto kSlots = [] {
            std::array<uint8_t, kMaxMatch + 1> slots{};
            for (int k = 0, n = 3; n <= int(kMaxMatch); ++n) {
                while (k < 28 && kLengthBase[k + 1] <= n) ++k;
                slots[size_t(n)] = uint8_t(k);
            }
            return slots;
        }();
        return kSlots[size_t(length)];
    }
    // The distance code (0-29) of a distance 1 to 32768: two codes per power of two.
    static int distanceSlot(int distance) {
        if (distance <= 4) return distance - 1;
        unsigned d = unsigned(distance - 1);
        int top = 31 - __builtin_clz(d);  // d's highest bit, 2 or more
        return 2 * top + int((d >> (top - 1)) & 1);
    }
    static int distanceExtra(int slot) { return slot < 4 ? 0 : slot / 2 - 1; }

    // Appends `length` (at most 32) bits, the first in the lowest bit.
    void put(uint32_t value, int length) {
        bits_ |= uint64_t(value) << count_;
        count_ += length;
        if (count_ >= 32) {
            const uint8_t four[4] = {uint8_t(bits_), uint8_t(bits_ >> 8), uint8_t(bits_ >> 16),
                                     uint8_t(bits_ >> 24)};
            std::memcpy(at_, four, 4);
            at_ += 4;
            bits_ >>= 32;
            count_ -= 32;
        }
    }

    // The rest of a row from byte i on, `kPixelBytes` a pixel: runs of a pixel repeated, and
    // literals between them.
    template <size_t kPixelBytes>
    void rest(const uint8_t* bytes, size_t size, size_t i) {
        while (i < size) {
            if (i >= kPixelBytes && bytes[i] == bytes[i - kPixelBytes]) {
                size_t run = repeatLength(bytes + i, size - i, kPixelBytes);
                if (run >= kMinMatch) {
                    match(run, kPixelBytes);
                    i += run;
                    continue;
                }
            }
            // Literals: this byte, and those after it up to one like the byte a pixel back (a
            // byte unlike it starts no run, so it is taken without a search).
            Token* to = tokens_.room(size - i);
            const size_t first = i;
            do {
                ++literalCount_[bytes[i]];
                *to++ = {bytes[i], 0};
                ++i;
            } while (i < size && (i < kPixelBytes || bytes[i] != bytes[i - kPixelBytes]));
            tokens_.added(i - first);
        }
    }

    // The literals from `at` on (up to the next copy or `end`) by their codes (code | length
    // << 16), two between the looks at the bits held: at most 31 after a look, and two codes
    // of at most 15 bits each. Returns the token after them.
    const Token* putLiterals(const uint32_t* code, const Token* at, const Token* end) {
        uint64_t bits = bits_;
        int count = count_;
        uint8_t* out = at_;
        auto add = [&](const Token& t) {
            const uint32_t c = code[t.value];
            bits |= uint64_t(c & 0xFFFF) << count;
            count += int(c >> 16);
        };
        do {
            add(*at++);
            if (at != end && at->distance == 0) add(*at++);
            if (count >= 32) {
                const uint8_t four[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
                std::memcpy(out, four, 4);
                out += 4;
                bits >>= 32;
                count -= 32;
            }
        } while (at != end && at->distance == 0);
        bits_ = bits;
        count_ = count;
        at_ = out;
        return at;
    }

    // A number loaded from memory as it would be on a little-endian machine.
    static uint64_t littleEndian(uint64_t v) {
        if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(v);
        return v;
    }

    // How many bytes from `at` (at most `left`) repeat those `distance` back.
    static size_t repeatLength(const uint8_t* at, size_t left, size_t distance) {
        size_t n = 0;
        for (uint64_t a, b; n + 8 <= left; n += 8) {
            std::memcpy(&a, at + n, 8);
            std::memcpy(&b, at + n - distance, 8);
            // The first byte that differs: the lowest set bit's byte (the bytes are loaded as
            // little-endian numbers).
            if (a != b) return n + size_t(__builtin_ctzll(littleEndian(a ^ b)) >> 3);
        }
        while (n < left && at[n] == at[n - distance]) ++n;
        return n;
    }

    // A copy of `length` bytes from `distance` back; it lengthens a copy from the same distance
    // just before it (which is why it may be shorter than deflate's shortest).
    void match(size_t length, size_t distance) {
        if (!tokens_.empty() && tokens_.back().distance == distance) {
            lengthen(length);
            return;
        }
        if (distance == 1) {  // literals of the same byte before it become part of the run
            size_t same = 0;
            for (size_t k = tokens_.size(); k-- > 0 && same < kMinMatch;) {
                if (tokens_[k].distance != 0 || tokens_[k].value != lastByte_) break;
                ++same;
            }
            if (same >= 2 && same - 1 + length >= kMinMatch) {
                tokens_.resize(tokens_.size() - (same - 1));
                literalCount_[lastByte_] -= uint32_t(same - 1);
                length += same - 1;
            }
        }
        if (length < kMinMatch) {  // only at the start of a row: literals copy the bytes too
            for (size_t k = 0; k < length; ++k) tokens_.push_back({lastByte_, 0});
            literalCount_[lastByte_] += uint32_t(length);
            return;
        }
        copies_.push_back(tokens_.size());
        tokens_.push_back({uint16_t(length), uint16_t(distance)});
    }

    // Lengthens the last token, a copy, by `length`. Past kLongest the copy goes on in a new
    // token of the same distance, cut where forEachPiece cuts it into pieces anyway (after a
    // whole number of 258s, leaving at least 3), so the pieces are those of one long copy.
    void lengthen(size_t length) {
        size_t total = tokens_.back().value + length;
        while (total > kLongest) {
            size_t first = total - kLongest < kMinMatch ? kLongest - kMaxMatch : kLongest;
            tokens_.back().value = uint16_t(first);
            const uint16_t distance = tokens_.back().distance;
            copies_.push_back(tokens_.size());
            tokens_.push_back({0, distance});
            total -= first;
        }
        tokens_.back().value = uint16_t(total);
    }

    // A copy's pieces of deflate's lengths, 3 to 258.
    template <typename Piece>
    static void forEachPiece(size_t length, Piece piece) {
        while (length > 0) {
            size_t n = std::min(length, kMaxMatch);
            if (length > kMaxMatch && length - kMaxMatch < kMinMatch) n = length - kMinMatch;
            piece(int(n));
            length -= n;
        }
    }

    // A Huffman code of at most `limit` bits a symbol for these frequencies (canonical, as
    // deflate wants). Every code has at least two symbols, as decoders expect. When the tree
    // is too deep the frequencies are flattened and it is built again.
    static void makeCode(const uint32_t* frequency, int count, int limit, Code* code) {
        std::vector<uint32_t> f(frequency, frequency + count);
        for (int i = 0, used = int(std::count_if(f.begin(), f.end(), [](uint32_t v) { return v; }));
             used < 2; ++i)
            if (f[size_t(i)] == 0) f[size_t(i)] = 1, ++used;
        std::vector<int> length(size_t(count), 0);
        while (!huffmanLengths(f, limit, length))
            for (uint32_t& v : f) v = v ? (v + 1) / 2 : 0;
        int perLength[16] = {};
        for (int l : length) ++perLength[l];
        perLength[0] = 0;
        uint32_t next[16] = {};
        for (int l = 1; l < 16; ++l) next[l] = (next[l - 1] + uint32_t(perLength[l - 1])) << 1;
        for (int s = 0; s < count; ++s) {
            int l = length[size_t(s)];
            code[s].length = l;
            if (l == 0) continue;
            uint32_t c = next[l]++, r = 0;
            for (int i = 0; i < l; ++i) r |= ((c >> i) & 1) << (l - 1 - i);
            code[s].bits = r;
        }
    }

    // Code lengths of a Huffman tree for frequencies `f` (two queues over the leaves in order
    // of frequency); false when some length exceeds `limit`.
    static bool huffmanLengths(const std::vector<uint32_t>& f, int limit, std::vector<int>& length) {
        std::vector<int> leaves;
        for (size_t s = 0; s < f.size(); ++s)
            if (f[s]) leaves.push_back(int(s));
        std::stable_sort(leaves.begin(), leaves.end(), [&](int a, int b) { return f[size_t(a)] < f[size_t(b)]; });
        size_t n = leaves.size();
        // Nodes 0..n-1 are the leaves in that order, n.. the joined nodes in order of making.
        std::vector<uint64_t> weight(2 * n - 1);
        std::vector<size_t> parent(2 * n - 1, 0);
        for (size_t i = 0; i < n; ++i) weight[i] = f[size_t(leaves[i])];
        size_t leaf = 0, joined = n;
        auto smallest = [&](size_t made) {
            if (leaf < n && (joined >= made || weight[leaf] <= weight[joined])) return leaf++;
            return joined++;
        };
        for (size_t made = n; made < 2 * n - 1; ++made) {
            size_t a = smallest(made), b = smallest(made);
            weight[made] = weight[a] + weight[b];
            parent[a] = parent[b] = made;
        }
        std::vector<int> depth(2 * n - 1, 0);
        for (size_t i = 2 * n - 1; i-- > 0;)
            if (i != 2 * n - 2) depth[i] = depth[parent[i]] + 1;
        for (size_t i = 0; i < n; ++i) {
            if (depth[i] > limit) return false;
            length[size_t(leaves[i])] = depth[i];
        }
        return true;
    }

    // The two codes' lengths, run-length coded under a code of their own.
    void putCodes(const Code* lit, const Code* dist) {
        int litCount = kLitCodes, distCount = kDistCodes;
        while (litCount > 257 && lit[litCount - 1].length == 0) --litCount;
        while (distCount > 1 && dist[distCount - 1].length == 0) --distCount;
        std::vector<int> lengths;
        for (int i = 0; i < litCount; ++i) lengths.push_back(lit[i].length);
        for (int i = 0; i < distCount; ++i) lengths.push_back(dist[i].length);
        // Symbols 0-15 a length; 16 repeats the last 3-6 times, 17 and 18 zeros 3-10 and 11-138.
        struct Run {
            int symbol, extra;
        };
        std::vector<Run> runs;
        for (size_t i = 0; i < lengths.size();) {
            int l = lengths[i];
            size_t same = 1;
            while (i + same < lengths.size() && lengths[i + same] == l) ++same;
            size_t left = same;
            if (l == 0) {
                while (left >= 11) {
                    size_t n = std::min<size_t>(left, 138);
                    runs.push_back({18, int(n - 11)});
                    left -= n;
                }
                if (left >= 3) runs.push_back({17, int(left - 3)}), left = 0;
            } else {
                runs.push_back({l, 0});
                --left;
                while (left >= 3) {
                    size_t n = std::min<size_t>(left, 6);
                    runs.push_back({16, int(n - 3)});
                    left -= n;
                }
            }
            for (; left > 0; --left) runs.push_back({l, 0});
            i += same;
        }
        uint32_t freq[19] = {};
        for (const Run& r : runs) ++freq[r.symbol];
        Code lengthCode[19];
        makeCode(freq, 19, 7, lengthCode);
        static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int orderCount = 19;
        while (orderCount > 4 && lengthCode[kOrder[orderCount - 1]].length == 0) --orderCount;
        put(uint32_t(litCount - 257), 5);
        put(uint32_t(distCount - 1), 5);
        put(uint32_t(orderCount - 4), 4);
        for (int i = 0; i < orderCount; ++i) put(uint32_t(lengthCode[kOrder[i]].length), 3);
        static constexpr int kExtraBits[3] = {2, 3, 7};
        for (const Run& r : runs) {
            put(lengthCode[r.symbol].bits, lengthCode[r.symbol].length);
            if (r.symbol >= 16) put(uint32_t(r.extra), kExtraBits[r.symbol - 16]);
        }
    }
};

// The image data: every row with filter byte 0 (none). Rows equal to the one above are neither
// packed nor searched again.
bool compressRows(const uint16_t* pixels, int width, int height, const Palette* palette,
                  std::vector<uint8_t>& compressed) {
    size_t rowBytes = palette ? (size_t(width) * palette->bitDepth + 7) / 8 : size_t(width) * 3;
    size_t pixelBytes = palette ? 1 : 3;
    std::vector<uint8_t> row(1 + rowBytes, 0);  // row[0]: the filter byte
    Deflater deflater(compressed);
    deflater.reserve(row.size() * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint16_t* source = pixels + size_t(y) * width;
        bool same = y > 0 && std::memcmp(source, source - width, size_t(width) * 2) == 0;
        if (!same) {
            uint8_t* bytes = row.data() + 1;
            if (palette) {
                palette->pack(source, width, bytes);
            } else {
                for (int x = 0; x < width; ++x) {
                    uint32_t c = expand565(source[x]);
                    bytes[x * 3] = uint8_t(c >> 16);
                    bytes[x * 3 + 1] = uint8_t(c >> 8);
                    bytes[x * 3 + 2] = uint8_t(c);
                }
            }
        }
        deflater.row(row.data(), row.size(), pixelBytes, same);
    }
    deflater.finish();
    return true;
}

// The whole file in memory.
bool encodePng(const uint16_t* pixels, int width, int height, const Palette* palette,
               std::vector<uint8_t>& file) {
    std::vector<uint8_t> idat;
    if (!compressRows(pixels, width, height, palette, idat)) return false;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.assign(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    put32(header, uint32_t(width));
    put32(header, uint32_t(height));
    header.push_back(uint8_t(palette ? palette->bitDepth : 8));
    header.push_back(palette ? 3 : 2);  // colour type: palette, or RGB
    header.insert(header.end(), {0, 0, 0});  // deflate, adaptive filtering, no interlace
    putChunk(file, "IHDR", header.data(), header.size());
    if (palette) {
        std::vector<uint8_t> colours;
        for (uint16_t p : palette->colours) {
            uint32_t c = expand565(p);
            colours.insert(colours.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
        putChunk(file, "PLTE", colours.data(), colours.size());
    }
    putChunk(file, "IDAT", idat.data(), idat.size());
    putChunk(file, "IEND", nullptr, 0);
    return true;
}

// A new file beside `path` for writing, with its name in `temporary`; nullptr when none can be
// created there.
FILE* createBeside(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            FILE* file = fdopen(fd, "wb");
            if (file == nullptr) {
                close(fd);
                unlink(temporary.c_str());
            }
            return file;
        }
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

bool writePng565(const std::string& path, const uint16_t* pixels, int width, int height,
                 std::string& error) {
    if (width < 1 || height < 1) {
        error = "no picture to write to " + path;
        return false;
    }
    Palette palette;
    bool paletted = palette.build(pixels, width, height);
    std::vector<uint8_t> bytes;
    if (!encodePng(pixels, width, height, paletted ? &palette : nullptr, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    std::string temporary;
    FILE* file = createBeside(path, temporary);
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0) written = false;
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) written = false;
    if (!written) {
        error = "cannot write " + path;
        unlink(temporary.c_str());
    }
    return written;
}
