// halves.h - the two signed 16-bit halves of a packed 32-bit field.
// Settings and compiled operands pack two values in one word: "low" is bits 0-15, "high"
// bits 16-31, each read as a signed 16-bit number.
#pragma once

#include <cstdint>

constexpr int32_t lowHalf(int32_t field) { return static_cast<int16_t>(field & 0xFFFF); }
constexpr int32_t highHalf(int32_t field) { return field >> 16; }
