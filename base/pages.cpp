// pages.cpp - populatePages and preferHugePages on Linux (madvise), nothing elsewhere.
#include "base/pages.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Gives the advice to the pages lying wholly inside [p, p + bytes), if there are any.
// Failure (a kernel without the advice: EINVAL) leaves the pages to come one fault at a time.
void advise(const void* p, size_t bytes, int advice) {
    static const uintptr_t pageBytes = uintptr_t(sysconf(_SC_PAGESIZE));
    if (p == nullptr || pageBytes == 0 || (pageBytes & (pageBytes - 1)) != 0) return;
    uintptr_t first = (uintptr_t(p) + pageBytes - 1) & ~(pageBytes - 1);
    uintptr_t end = (uintptr_t(p) + bytes) & ~(pageBytes - 1);
    if (end <= first) return;
    (void)madvise(reinterpret_cast<void*>(first), end - first, advice);
}

}  // namespace

void populatePages(void* p, size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    if (bytes >= kPopulateMinBytes) advise(p, bytes, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

void preferHugePages(const void* p, size_t bytes) {
#if defined(MADV_HUGEPAGE)
    if (bytes >= kHugePagesMinBytes) advise(p, bytes, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

#else

void populatePages(void*, size_t) {}
void preferHugePages(const void*, size_t) {}

#endif
