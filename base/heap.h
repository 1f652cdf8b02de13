// heap.h - the C library's allocator made ready for a big script's run.
//
// A script makes some ten to twenty times its size in lines, tables, stores and objects,
// nearly all of it fresh memory: for a few hundred kilobytes thousands of pages, each a page
// fault (and, on a virtual machine, far dearer than the writing that follows). Left to itself
// the allocator also maps each block of 128 KiB and more on its own and unmaps it when freed,
// so a table that doubles as it grows takes fresh pages at every step.
#pragma once

#include <cstddef>

// Scripts smaller than this are left to the allocator as it is: their run takes a hundred
// pages or two, which cost less than one huge page to clear (measured: a script of 7 KB runs
// slower with the heap made ready, one of 17 KB faster). So are scripts larger than the
// second: their big tables are each mapped on their own with huge pages already, and the rest
// gained nothing measurable.
constexpr size_t kBigScriptBytes = 16 << 10;
constexpr size_t kHugeScriptBytes = size_t{8} << 20;
// The heap made ready for a run, as a multiple of the script's size (measured: about 20 for
// a run of a few hundred kilobytes, 9 for one of megabytes, 5 for --check), and at most. Room
// made ready and never used costs only address space.
constexpr size_t kHeapPerScriptByte = 24;
constexpr size_t kMostPreparedHeap = size_t{128} << 20;

// Called once the size of the script about to be read is known, before it is read. For a big
// script: blocks up to 32 MiB come from the main heap, where a freed one is reused, and freed
// memory stays with the program instead of going back to the system; room for the expected
// run is added to the heap at once and the kernel asked to back it with huge pages (2 MiB) as
// it is first written. Changes no behaviour, only where memory comes from; does nothing (and
// returns false) for small scripts and huge ones, in sanitizer builds, on other systems or C
// libraries, and when called again.
bool prepareHeapForScript(size_t scriptBytes);
// Whether this build can: the C library's allocator is the program's (no sanitizer's).
bool heapCanBePrepared();
