// pages.h - asking the system for a big buffer's memory pages in one go.
//
// Freshly allocated memory gets its pages one page fault at a time as it is first written; a
// screenful (some 150 pages of 4 KiB) written whole that way costs, on a virtual machine, more
// than the writing itself, and a compilation's buffers of tens of megabytes cost thousands of
// faults. These calls change no byte of the buffer and only ever speed things up: where the
// system cannot do what they ask (older kernels, other systems, the web build) they do nothing.
#pragma once

#include <cstddef>

// Makes the memory pages lying wholly inside [p, p + bytes) present and writable now. Buffers
// smaller than kPopulateMinBytes are left alone: they mostly reuse pages already present.
constexpr size_t kPopulateMinBytes = 64 << 10;
void populatePages(void* p, size_t bytes);

// Asks the kernel to back the whole pages of [p, p + bytes) with huge pages (2 MiB on x86-64)
// when they are first written: a buffer of tens of megabytes then costs a few dozen page
// faults. Call it before the buffer is first written. Buffers below kHugePagesMinBytes are
// left alone (a huge page each would cost more than the faults it saves).
constexpr size_t kHugePagesMinBytes = size_t{4} << 20;
void preferHugePages(const void* p, size_t bytes);
