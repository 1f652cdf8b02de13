// export.h - the page's figure written as SVG, PDF or PNG (--export).
//
// The figure (figure.h) is drawn as shapes (figure_paint.h) in a module of its own
// (export_module.h): SVG and PDF written as text by writers of our own, as vectors with real
// text in DejaVu Sans (the outline face the bitmap fonts were made from; embedded in the PDF),
// PNG antialiased with cairo at a whole-number scale. One page pixel is one SVG pixel, 0.75 PDF point (96 pixels to the inch) and `scale`
// PNG pixels. Colours, pen widths, dash styles, point shapes, fill opacity and text positions
// follow the raster page. Every file is written under a temporary name beside the target and
// renamed when complete, so a failed write leaves no partial file under the requested name.
#pragma once

#include <string>
#include <vector>

#include "drawing/figure.h"

enum class ExportFormat { Svg, Pdf, Png };

// Whether figures can be exported: the export module (plexida-export.so, which links cairo) is
// loaded on the first call; exportUnavailableReason() says why not.
bool exportAvailable();
std::string exportUnavailableReason();

// The format named by the file's extension (.svg, .pdf, .png in any case); false otherwise.
bool exportFormatOf(const std::string& path, ExportFormat& format);

// Whether the path can be written: a known extension, not a folder, and a file can be created
// in its folder. False with a message naming the path otherwise. Creates no file.
bool checkExportPath(const std::string& path, std::string& error);

// Writes the figure of a width x height page. False with a message when it could not be written.
bool writeFigure(const FigureView& figure, int width, int height, const std::string& path,
                 int scale, std::string& error);

// The exports of a run: set before it, written after it with the figure as the run left it.
// Nothing else reads the figure, so it is kept only while there are exports to write: paths
// switch its recording on, none switch it off (figureSetEnabled).
constexpr int kMaxExportScale = 16;
void setRunExports(const std::vector<std::string>& paths, int scale);
// Writes every export set for the run; false when some failed, with the messages (one a line)
// in exportLastError(). With no page the figure is an empty white page of the view size.
bool writeRunExports();
std::string exportLastError();
