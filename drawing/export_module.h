// export_module.h - between the program and its export module (plexida-export.so).
//
// Only the module links cairo and FreeType (and, through cairo, the X11 client libraries), so a
// run without --export maps none of them. The module draws a figure into an open file; the
// program keeps the checks, the temporary file and the rename (export.cpp).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "drawing/export.h"
#include "drawing/figure.h"

// What the module calls back in the program: the bitmap fonts whose metrics place the text.
struct ExportHost {
    const Font& (*builtinFont)(bool greek, int size);
    int (*glyphWidth)(const Font& font, uint8_t c);
    int (*fontLineHeight)(const Font& font);
    int (*pixelIndex)(double v);
};

struct ExportModule {
    // Draws a width x height figure into `file` (at `scale` for PNG); false with the reason.
    bool (*write)(const FigureView& figure, int width, int height, ExportFormat format, int scale,
                  FILE* file, std::string& error);
};

// The module's one exported function: its table, or nullptr when it was built for another
// version of these structures (a stale module left from an earlier install).
constexpr int kExportModuleVersion = 1;  // raise it with every change of the two tables
constexpr const char* kExportModuleEntry = "plexidaExportModule";
using ExportModuleEntry = const ExportModule* (*)(int version, size_t moduleSize, size_t hostSize,
                                                  const ExportHost* host);
