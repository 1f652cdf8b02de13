// pixel_rows.h - finding where two rows of 5-6-5 pixels differ, 16 pixels at a time where the
// processor allows (the screen's present and the GIF recorder compare pictures with these).
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The end (exclusive) of the stretch from x on where a and b are equal, before `end`.
inline int equalUntil(const uint16_t* a, const uint16_t* b, int x, int end) {
#if defined(__SSE2__)
    while (x + 16 <= end) {
        __m128i same0 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)));
        __m128i same1 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x + 8)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x + 8)));
        uint32_t same = uint32_t(_mm_movemask_epi8(same0)) | uint32_t(_mm_movemask_epi8(same1)) << 16;
        if (same != 0xFFFFFFFFu) return x + __builtin_ctz(~same) / 2;
        x += 16;
    }
#else
    while (x + 4 <= end) {
        uint64_t a0, b0;
        std::memcpy(&a0, a + x, 8);
        std::memcpy(&b0, b + x, 8);
        if (a0 != b0) break;
        x += 4;
    }
#endif
    while (x < end && a[x] == b[x]) ++x;
    return x;
}

// The last x at or before `x` where a and b differ, scanning down to `begin` (returned when
// they are equal all the way).
inline int equalSince(const uint16_t* a, const uint16_t* b, int begin, int x) {
#if defined(__SSE2__)
    while (x - 8 >= begin) {
        __m128i same = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x - 7)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x - 7)));
        uint32_t differ = ~uint32_t(_mm_movemask_epi8(same)) & 0xFFFFu;
        if (differ != 0) return x - 7 + (31 - __builtin_clz(differ)) / 2;
        x -= 8;
    }
#else
    while (x - 4 >= begin) {
        uint64_t a0, b0;
        std::memcpy(&a0, a + x - 3, 8);
        std::memcpy(&b0, b + x - 3, 8);
        if (a0 != b0) break;
        x -= 4;
    }
#endif
    while (x > begin && a[x] == b[x]) --x;
    return x;
}
