// text_bytes.h - byte tests on script text shared by the reader and the compiler.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Whether every byte of the text is below 0x80 (eight bytes at a time: a script is mostly plain
// ASCII).
inline bool isAscii(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ull) return false;
    }
    for (; n > 0; ++p, --n)
        if (uint8_t(*p) >= 0x80) return false;
    return true;
}
