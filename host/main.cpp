// main.cpp - the plexida program: plexida [options] [script].
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "host/host.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_POPULATE_READ)
// The program's code, from its first byte to the end of the text (symbols the linker defines).
extern "C" char __executable_start[];
extern "C" char etext[];

namespace {

// Whether the command line only asks for the version or the help text: printing either calls
// a few functions, for which mapping the whole program costs more than it saves.
bool onlyPrints(int argc, char** argv) {
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "--help") == 0 ||
            std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

// A short run calls functions spread over the whole program, each first call to a new stretch
// of code a page fault; asking for the code's pages in one call before anything else runs
// (static initialisers included) is cheaper. Pages already there cost nothing more; where the
// kernel cannot do it nothing changes. The C library hands constructors the command line.
__attribute__((constructor(101))) void mapProgramCode(int argc, char** argv, char**) {
    if (onlyPrints(argc, argv)) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    if (page == 0 || (page & (page - 1)) != 0) return;
    const uintptr_t first = uintptr_t(__executable_start) & ~(page - 1);
    const uintptr_t end = (uintptr_t(etext) + page - 1) & ~(page - 1);
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_READ);
}

}  // namespace
#endif

int main(int argc, char** argv) {
    // The run reports memory that runs out as a run-time error; this catches what is left
    // (reading a huge script, say), so that no exception ends the program unexplained.
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return hostMain(args, standardConsole());
    } catch (const std::exception& e) {
        std::cerr << "plexida: out of memory (" << e.what() << ")" << std::endl;
        return 1;
    }
}
