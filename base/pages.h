// pages.h - asking the system for a big buffer's memory pages in one go.
//
// Freshly allocated memory gets its pages one page fault at a time as it is first written; a
// screenful (some 150 pages of 4 KiB) written whole that way costs, on a virtual machine, more
// than the writing itself. populatePages has the pages of a buffer about to be written whole
// made present in one call. It changes no byte of the buffer and only ever speeds things up:
// where the system cannot do it (older kernels, other systems, the web build) it does nothing.
#pragma once

#include <cstddef>

// Makes the memory pages lying wholly inside [p, p + bytes) present and writable now. Buffers
// smaller than kPopulateMinBytes are left alone: they mostly reuse pages already present.
constexpr size_t kPopulateMinBytes = 64 << 10;
void populatePages(void* p, size_t bytes);
