// exported.h - what every routine of the C interface shares at its border: a NULL argument is
// answered with a result, never followed, and no C++ exception (memory running out, above all)
// ever leaves into a C caller.
//
//     PLX_API int32_t PLXD_SOMETHING(uint8_t** target, const Point* p) {
//         if (!allGiven(p)) return kBadArgument;
//         PLX_GUARD_BEGIN
//         return drawSomething(screenOr(target), *p);
//         PLX_GUARD_END(kBadArgument)
//     }
#pragma once

#include <cstdint>
#include <exception>

#include "plexida.h"

// The result of an int32 routine for a NULL record, count or out-pointer (and for memory that
// ran out).
inline constexpr int32_t kBadArgument = -3;

// True when no pointer is NULL.
template <typename... P>
constexpr bool allGiven(P... pointers) {
    return ((pointers != nullptr) && ...);
}

// A target argument: the address of an image pointer; NULL, or a NULL image, is the screen.
inline uint8_t* screenOr(uint8_t** target) { return target != nullptr ? *target : nullptr; }

#define PLX_GUARD_BEGIN try {
#define PLX_GUARD_END(failed)             \
    }                                     \
    catch (const std::exception&) {       \
        return failed;                    \
    }
