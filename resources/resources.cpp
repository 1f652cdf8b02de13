// resources.cpp - the built-in resources, embedded in the library by the assembler from the
// files under resources/fonts and resources/images (made by tools/fontgen), and the table that
// finds them by type and name.
#include "resources/resources.h"

#include <cstring>

// Each file becomes a 4-byte aligned, read-only symbol <name> followed by <name>End.
#if defined(__wasm__)
// WebAssembly objects keep data in named segments whose symbols carry their sizes.
#define PLX_EMBED(symbol, file)                                                         \
    extern "C" const uint8_t symbol[];                                                  \
    extern "C" const uint8_t symbol##End[];                                             \
    asm(".section .rodata." #symbol ",\"\",@\n"                                          \
        ".p2align 2\n" #symbol ":\n"                                                   \
        ".incbin \"" PLX_RESOURCE_DIR "/" file "\"\n" #symbol "End:\n"                 \
        ".size " #symbol ", " #symbol "End - " #symbol "\n"                             \
        ".size " #symbol "End, 0\n");
#else
// pushsection/popsection switch to .rodata and back, so the surrounding section is unchanged.
// .incbin pastes the file's bytes, and the End label placed right after them makes `End − start`
// the size. The extern "C" declarations give C++ the unmangled names the assembly defines.
#define PLX_EMBED(symbol, file)                                                         \
    extern "C" const uint8_t symbol[];                                                  \
    extern "C" const uint8_t symbol##End[];                                             \
    asm(".pushsection .rodata\n"                                                        \
        ".balign 4\n"                                                                   \
        ".type " #symbol ", @object\n" #symbol ":\n"                                    \
        ".incbin \"" PLX_RESOURCE_DIR "/" file "\"\n" #symbol "End:\n"                  \
        ".popsection\n");
#endif

// Each line adds one pair of symbols. The path is relative to PLX_RESOURCE_DIR.
PLX_EMBED(plxResSans12, "fonts/sans12.fnt")
PLX_EMBED(plxResSans16, "fonts/sans16.fnt")
PLX_EMBED(plxResSans24, "fonts/sans24.fnt")
PLX_EMBED(plxResSans32, "fonts/sans32.fnt")
PLX_EMBED(plxResSans40, "fonts/sans40.fnt")
PLX_EMBED(plxResSans64, "fonts/sans64.fnt")
PLX_EMBED(plxResGreek12, "fonts/greek12.fnt")
PLX_EMBED(plxResGreek16, "fonts/greek16.fnt")
PLX_EMBED(plxResGreek24, "fonts/greek24.fnt")
PLX_EMBED(plxResGreek32, "fonts/greek32.fnt")
PLX_EMBED(plxResGreek40, "fonts/greek40.fnt")
PLX_EMBED(plxResGreek64, "fonts/greek64.fnt")
PLX_EMBED(plxResLogo16, "images/logo16.img")
PLX_EMBED(plxResAppIcon, "images/appIcon.img")

namespace {

// One embedded file, as the half-open byte range [begin, end) under its type and name.
struct Row {
    const char* type;
    const char* name;
    const uint8_t* begin;
    const uint8_t* end;
};

// Every type and name pair is distinct, so the order of the rows does not affect lookup.
const Row kRows[] = {
    {"myFont", "sans12",  plxResSans12,  plxResSans12End},
    {"myFont", "sans16",  plxResSans16,  plxResSans16End},
    {"myFont", "sans24",  plxResSans24,  plxResSans24End},
    {"myFont", "sans32",  plxResSans32,  plxResSans32End},
    {"myFont", "sans40",  plxResSans40,  plxResSans40End},
    {"myFont", "sans64",  plxResSans64,  plxResSans64End},
    {"myFont", "greek12", plxResGreek12, plxResGreek12End},
    {"myFont", "greek16", plxResGreek16, plxResGreek16End},
    {"myFont", "greek24", plxResGreek24, plxResGreek24End},
    {"myFont", "greek32", plxResGreek32, plxResGreek32End},
    {"myFont", "greek40", plxResGreek40, plxResGreek40End},
    {"myFont", "greek64", plxResGreek64, plxResGreek64End},
    {"myBMP",  "logo16",  plxResLogo16,  plxResLogo16End},
    {"myIcon", "appIcon", plxResAppIcon, plxResAppIconEnd},
};

}  // namespace

// A linear search that compares both strings, so `type` and `name` must be non-null, terminated
// strings. The size is end − begin. An unknown pair returns the default Resource, with null bytes
// and size 0.
Resource findResource(const char* type, const char* name) {
    for (const Row& row : kRows)
        if (std::strcmp(row.type, type) == 0 && std::strcmp(row.name, name) == 0)
            return {row.begin, size_t(row.end - row.begin)};
    return {};
}
