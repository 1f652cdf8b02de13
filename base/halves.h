// halves.h - the two 16-bit halves of a packed 32-bit field.
// Settings and compiled operands pack two values in one word: "low" is bits 0-15, "high"
// bits 16-31. lowHalf/highHalf read each as a signed 16-bit number; the text box alone reads
// its halves unsigned (lowUnsigned/highUnsigned).
#pragma once

#include <cstdint>

constexpr int32_t lowHalf(int32_t field) { return static_cast<int16_t>(field & 0xFFFF); }
constexpr int32_t highHalf(int32_t field) { return field >> 16; }
constexpr int32_t lowUnsigned(int32_t field) { return int32_t(uint32_t(field) & 0xFFFF); }
constexpr int32_t highUnsigned(int32_t field) { return int32_t(uint32_t(field) >> 16); }

// low in bits 0-15 (its upper bits dropped), high in bits 16-31.
constexpr int32_t packHalves(int32_t low, int32_t high) {
    return int32_t((uint32_t(low) & 0xFFFF) | (uint32_t(high) << 16));
}

static_assert(lowHalf(int32_t(0x1234FFFEu)) == -2 && highHalf(int32_t(0xFFFE1234u)) == -2);
static_assert(lowUnsigned(int32_t(0x1234FFFEu)) == 0xFFFE && highUnsigned(int32_t(0xFFFE1234u)) == 0xFFFE);
static_assert(packHalves(-1, 2) == 0x0002FFFF);
