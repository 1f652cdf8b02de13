// The heap made ready for a big script (base/heap.h): small and huge scripts leave the
// allocator as it is; a big one leaves room at the heap's top for its run, from which blocks
// of megabytes then come instead of mappings of their own, and a second call changes nothing.
// Each test runs in a process of its own (ctest), so each sees the allocator as a program
// starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

TEST(PreparedHeap, SmallAndHugeScriptsLeaveTheAllocatorAsItIs) {
    struct mallinfo2 before = mallinfo2();
    EXPECT_FALSE(prepareHeapForScript(0));
    EXPECT_FALSE(prepareHeapForScript(kBigScriptBytes - 1));
    EXPECT_FALSE(prepareHeapForScript(kHugeScriptBytes + 1));
    if (!heapCanBePrepared()) GTEST_SKIP() << "the program's allocator is not the C library's";
    struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(after.arena, before.arena);
    EXPECT_EQ(after.keepcost, before.keepcost);
    // Blocks of a megabyte are still mapped on their own.
    void* block = std::malloc(size_t{1} << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, before.hblks + 1);
    std::free(block);
}

TEST(PreparedHeap, BigScriptGetsRoomAtTheHeapsTopAndBlocksFromIt) {
    const size_t script = size_t{1} << 20;
    struct mallinfo2 before = mallinfo2();
    if (!heapCanBePrepared()) GTEST_SKIP() << "the program's allocator is not the C library's";
    ASSERT_TRUE(prepareHeapForScript(script));
    struct mallinfo2 ready = mallinfo2();
    EXPECT_GE(ready.keepcost, script * kHeapPerScriptByte);  // the free top, kept
    EXPECT_EQ(ready.hblks, before.hblks);
    EXPECT_FALSE(prepareHeapForScript(script));
    EXPECT_EQ(mallinfo2().arena, ready.arena);

    // Blocks of megabytes come from the room, written and given back as any others; one given
    // back is used again.
    auto* a = static_cast<unsigned char*>(std::malloc(size_t{3} << 20));
    auto* b = static_cast<unsigned char*>(std::malloc(size_t{5} << 20));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(mallinfo2().hblks, before.hblks);
    EXPECT_EQ(mallinfo2().arena, ready.arena);
    std::memset(a, 0xA5, size_t{3} << 20);
    std::memset(b, 0x5A, size_t{5} << 20);
    EXPECT_EQ(a[(size_t{3} << 20) - 1], 0xA5);
    EXPECT_EQ(b[0], 0x5A);
    std::free(a);
    auto* c = static_cast<unsigned char*>(std::malloc(size_t{3} << 20));
    EXPECT_EQ(c, a);
    std::free(c);
    std::free(b);
    EXPECT_EQ(mallinfo2().arena, ready.arena);  // nothing given back to the system
}

}  // namespace
#endif
