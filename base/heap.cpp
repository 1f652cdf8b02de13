// heap.cpp - prepareHeapForScript for the GNU C library (mallopt, madvise); nothing elsewhere.
#include "base/heap.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define PLX_HEAP_AS_IS 1  // the sanitizer's allocator is not the C library's
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define PLX_HEAP_AS_IS 1
#endif
#endif

#if defined(__linux__) && defined(__GLIBC__) && !defined(__EMSCRIPTEN__) && !defined(PLX_HEAP_AS_IS)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Blocks below this come from the main heap (the C library's own ceiling for the setting).
constexpr size_t kHeapBlockCeiling = size_t{32} << 20;
// Free memory at the heap's top up to this stays with the program.
constexpr size_t kKeptFreeTop = size_t{256} << 20;
// The allocator's own padding when it lengthens the heap (its default).
constexpr size_t kDefaultTopPad = 128 << 10;
static_assert(kMostPreparedHeap + 2 * kHugePage < kKeptFreeTop);
// The allocator's bookkeeping before a block: its size word and the one before it.
constexpr size_t kHeader = 2 * sizeof(size_t);

std::atomic<bool> prepared{false};

// Where the heap's free top begins (its header), taken from where it ends (the break) and its
// size; 0 when the heap is not one piece.
uintptr_t freeTop() {
    const uintptr_t end = uintptr_t(sbrk(0));
    const size_t top = mallinfo2().keepcost;
    if (end == uintptr_t(-1) || top == 0 || top > end) return 0;
    return end - top;
}

}  // namespace

bool prepareHeapForScript(size_t scriptBytes) {
    if (scriptBytes < kBigScriptBytes || scriptBytes > kHugeScriptBytes || prepared.exchange(true))
        return false;
    // Both settings also stop the allocator from moving its own thresholds as blocks are freed.
    if (mallopt(M_MMAP_THRESHOLD, int(kHeapBlockCeiling)) == 0) return false;
    mallopt(M_TRIM_THRESHOLD, int(kKeptFreeTop));
    const uintptr_t top = freeTop();
    if (top == 0) return true;
    // The room, whole huge pages. A huge page comes only where no small page of its 2 MiB was
    // written before the advice, and the allocator writes a header wherever it splits its free
    // top: so the heap is first lengthened by a block taken at the top's start (its headers
    // fall there), then the room after it is advised, and the block given back.
    const size_t room = (std::min(scriptBytes * kHeapPerScriptByte, kMostPreparedHeap) + kHugePage - 1) &
                        ~(kHugePage - 1);
    const size_t grow = mallinfo2().keepcost + 4 * kHeader;  // more than the top holds
    mallopt(M_TOP_PAD, int(room + 2 * kHugePage));
    void* lengthen = std::malloc(grow);
    mallopt(M_TOP_PAD, int(kDefaultTopPad));
    if (lengthen == nullptr) return true;
    const uintptr_t written = top + grow + 4 * kHeader;  // the headers lie below this
    const uintptr_t first = (written + 4096 + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
#if defined(MADV_HUGEPAGE)
    (void)madvise(reinterpret_cast<void*>(first), room, MADV_HUGEPAGE);
#endif
    std::free(lengthen);
    // The heap's top up to the room is taken for good, never written: blocks then come from
    // the room first, its first huge page at once. Its header goes at the top's start, and the
    // top's own header just before the room's first byte, on a page outside it.
    if (freeTop() == top) {
        // A block of n bytes takes n plus its size word, rounded up to 16: (first - kHeader - top).
        void* filler = std::malloc(first - kHeader - top - sizeof(size_t));
        if (filler != nullptr && uintptr_t(filler) != top + kHeader) std::free(filler);  // not at the top
    }
    return true;
}

bool heapCanBePrepared() { return true; }

#else

bool prepareHeapForScript(size_t) { return false; }
bool heapCanBePrepared() { return false; }

#endif
