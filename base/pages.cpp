// pages.cpp - populatePages and preferHugePages on Linux (madvise), nothing elsewhere; the
// region of screenfuls.
#include "base/pages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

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

// ---- The region of screenfuls --------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
#define PLX_POOL_OFF 1  // the sanitizer watches each buffer's bounds only when it is malloc's
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define PLX_POOL_OFF 1
#endif
#endif

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(PLX_POOL_OFF)

namespace {

constexpr size_t kAlign = 64;
constexpr int kMaxBlocks = 16;

struct Block {
    size_t offset;
    size_t bytes;
};

// The region, made on first use; its blocks in use in the order of their offsets.
struct Pool {
    std::mutex lock;
    std::atomic<uint8_t*> base{nullptr};  // set once, under the lock
    bool failed = false;
    size_t fresh = 0;  // no byte from here on was ever handed out: they are all still 0
    Block used[kMaxBlocks];
    int count = 0;
};
Pool pool;

// kPoolBytes of address space aligned to kPoolBytes (so that one huge page can back it), the
// kernel asked to back it with a huge page; nullptr when there is no memory.
uint8_t* makeRegion() {
    const size_t reserve = 2 * kPoolBytes;
    void* p = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const uintptr_t start = uintptr_t(p), end = start + reserve;
    const uintptr_t first = (start + kPoolBytes - 1) & ~uintptr_t(kPoolBytes - 1);
    if (first > start) (void)munmap(p, first - start);
    if (end > first + kPoolBytes) (void)munmap(reinterpret_cast<void*>(first + kPoolBytes), end - first - kPoolBytes);
#if defined(MADV_HUGEPAGE)
    (void)madvise(reinterpret_cast<void*>(first), kPoolBytes, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<uint8_t*>(first);
}

}  // namespace

void* takePooledBuffer(size_t bytes, bool* zeroed) {
    if (bytes < kPooledMinBytes || bytes > kPoolBytes) return nullptr;
    const size_t need = (bytes + kAlign - 1) & ~(kAlign - 1);
    std::lock_guard<std::mutex> hold(pool.lock);
    uint8_t* base = pool.base.load(std::memory_order_relaxed);
    if (base == nullptr && !pool.failed) {
        base = makeRegion();
        pool.failed = base == nullptr;
        pool.base.store(base, std::memory_order_release);
    }
    if (base == nullptr || pool.count == kMaxBlocks) return nullptr;
    // The first gap between blocks in use (or after the last) that is wide enough.
    size_t at = 0;
    int i = 0;
    for (; i < pool.count && pool.used[i].offset - at < need; ++i) at = pool.used[i].offset + pool.used[i].bytes;
    if (i == pool.count && kPoolBytes - at < need) return nullptr;
    std::copy_backward(pool.used + i, pool.used + pool.count, pool.used + pool.count + 1);
    pool.used[i] = Block{at, need};
    ++pool.count;
    if (zeroed != nullptr) *zeroed = at >= pool.fresh;
    pool.fresh = std::max(pool.fresh, at + need);
    populatePages(base + at, need);
    return base + at;
}

bool givePooledBuffer(void* p) {
    // Whether the pointer lies in the region needs no lock: the region never moves.
    const uint8_t* base = pool.base.load(std::memory_order_acquire);
    const auto at = reinterpret_cast<uintptr_t>(p);
    if (base == nullptr || at < uintptr_t(base) || at - uintptr_t(base) >= kPoolBytes) return false;
    const size_t offset = at - uintptr_t(base);
    std::lock_guard<std::mutex> hold(pool.lock);
    for (int i = 0; i < pool.count; ++i) {
        if (pool.used[i].offset != offset) continue;
        std::copy(pool.used + i + 1, pool.used + pool.count, pool.used + i);
        --pool.count;
        break;
    }
    return true;  // inside the region: never malloc's, whether or not it was in use
}

#else

void* takePooledBuffer(size_t, bool*) { return nullptr; }
bool givePooledBuffer(void*) { return false; }

#endif

void* takeBigBuffer(size_t bytes, bool* zeroed) {
    if (void* pooled = takePooledBuffer(bytes, zeroed)) return pooled;
    if (zeroed != nullptr) *zeroed = false;
    void* p = std::malloc(bytes);
    if (p != nullptr) populatePages(p, bytes);
    return p;
}

void giveBigBuffer(void* p) {
    if (!givePooledBuffer(p)) std::free(p);
}
