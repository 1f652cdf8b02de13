// pages.cpp - populatePages on Linux (madvise), nothing elsewhere.
#include "base/pages.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void populatePages(void* p, size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_POPULATE_WRITE)
    if (p == nullptr || bytes < kPopulateMinBytes) return;
    static const uintptr_t pageBytes = uintptr_t(sysconf(_SC_PAGESIZE));
    if (pageBytes == 0 || (pageBytes & (pageBytes - 1)) != 0) return;
    uintptr_t first = (uintptr_t(p) + pageBytes - 1) & ~(pageBytes - 1);
    uintptr_t end = (uintptr_t(p) + bytes) & ~(pageBytes - 1);
    if (end <= first) return;
    // Failure (a kernel without it: EINVAL) leaves the pages to come one fault at a time.
    (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}
