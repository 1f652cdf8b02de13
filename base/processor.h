// processor.h - what the processor can do, asked at run time.
//
// The C library has looked at the processor before the program starts; asking it costs a
// load. GCC's own test (__builtin_cpu_supports) would link a start-up routine that asks the
// processor again in every run: a dozen CPUID instructions, each trapped by a virtual machine.
#pragma once

#include <cstdint>

// (The C library's header uses C's _Bool, which clang does not take in C++.)
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
// Whether AVX2 instructions can be used (the processor has them and the system saves their
// registers).
inline bool processorHasAvx2() { return CPU_FEATURE_ACTIVE(AVX2); }
#elif defined(__x86_64__) && defined(__GNUC__)
inline bool processorHasAvx2() { return __builtin_cpu_supports("avx2"); }
#else
inline bool processorHasAvx2() { return false; }
#endif
