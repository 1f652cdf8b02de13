// text_bytes.h - byte tests on script text shared by the reader and the compiler.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Whether every byte of the text is below 0x80: the high bits of sixteen bytes at a time
// gathered without a test (a script is mostly plain ASCII), the last eight bytes in one
// load that may overlap the ones before.
inline bool isAscii(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
    auto load64 = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    uint64_t any = 0;
    if (n >= 8) {
        const char* end = p + n;
        for (; end - p > 16; p += 16) any |= load64(p) | load64(p + 8);
        if (end - p > 8) any |= load64(p);
        any |= load64(end - 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        any = a | b;
    } else {
        for (size_t i = 0; i < n; ++i) any |= uint8_t(p[i]);
    }
    return (any & 0x8080808080808080ull) == 0;
}
