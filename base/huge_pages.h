// huge_pages.h - large buffers backed by huge pages where the system offers them.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// Asks the kernel to back the whole pages of [p, p + n) with huge pages (2 MiB on x86-64)
// when they are first written: a buffer of tens of megabytes then costs a few dozen page
// faults instead of thousands. Call it before the buffer is first written. Buffers below a
// few megabytes are left alone, and where the system has no such pages nothing changes.
inline void preferHugePages(const void* p, size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t kSmallest = size_t{4} << 20;
    if (p == nullptr || n < kSmallest) return;
    const auto kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t begin = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n) & ~(kPage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}
