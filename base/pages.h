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

// ---- Screenfuls from one huge page ----------------------------------------------------------
//
// A run's few big buffers (the screen, the page, a copy of the page) are taken from one region
// of 2 MiB that the kernel backs with a single huge page where it can: clearing and mapping one
// huge page costs less than the 300 small pages of two screenfuls, and so does giving it back
// at exit. Where there are no huge pages the region's pages come one call per buffer, as
// populatePages gives them. The region is made on first use and lives as long as the program;
// a buffer given back makes room for the next. Requests it cannot serve (too small to be
// worth it, no room left, sanitizer builds, other systems) get nullptr: the caller then uses
// malloc as usual.
constexpr size_t kPooledMinBytes = 128 << 10;
constexpr size_t kPoolBytes = size_t{2} << 20;
// At least `bytes` bytes, aligned to 64, with their pages present; `zeroed` (when given) tells
// whether every byte is still 0. nullptr when the region cannot serve the request.
void* takePooledBuffer(size_t bytes, bool* zeroed = nullptr);
// Gives back a buffer takePooledBuffer gave; false (and nothing done) for any other pointer.
bool givePooledBuffer(void* p);

// A big buffer about to be written whole: from the region where it can serve the request,
// else from malloc with its pages asked for in one call; nullptr when memory runs out.
// `zeroed` (when given) tells whether every byte is still 0 (never for malloc's).
void* takeBigBuffer(size_t bytes, bool* zeroed = nullptr);
// Gives back a buffer takeBigBuffer gave; nullptr is ignored.
void giveBigBuffer(void* p);
