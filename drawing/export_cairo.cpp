// export_cairo.cpp - the figure export module (plexida-export.so): writes the page's figure as
// SVG, PDF or PNG into an open file.
//
// SVG and PDF are written as text by writers of our own (svg_writer.cpp, pdf_writer.cpp), PNG
// is drawn with cairo; all three from the shapes of paintFigure (figure_paint.h). The module
// alone links cairo, FreeType and zlib's deflate for the PDF. For cairo the whole figure is
// shifted by half a pixel (cairo's pixel (i, j) covers [i, i + 1] x [j, j + 1]) and scaled.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <cairo-ft.h>
#include <cairo.h>

#include "drawing/export_module.h"
#include "drawing/figure_paint.h"

namespace {

// Uses only the low 24 bits as 0xRRGGBB, each byte scaled to 0..1, so a top byte is ignored; for
// example 0x3366FF gives (0.2, 0.4, 1.0).
void setColour(cairo_t* cr, uint32_t colour) {
    cairo_set_source_rgb(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0,
                         (colour & 255) / 255.0);
}

// The figure's shapes on a cairo surface (the PNG).
class CairoTarget : public FigureTarget {
public:
    explicit CairoTarget(cairo_t* cr) : cr_(cr) {}

    // Every stroke sets its whole pen afresh. The dash is cleared afterwards because layer strokes
    // its outline without setting one.
    void stroke(const FigurePath& path, const FigurePen& pen) override {
        setColour(cr_, pen.colour);
        cairo_set_line_width(cr_, pen.width);
        cairo_set_line_cap(cr_, pen.squareCaps ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(cr_, pen.dashCount ? pen.dashes : nullptr, pen.dashCount, pen.dashOffset);
        trace(path);
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
    }

    void fill(const FigurePath& path, uint32_t colour) override {
        setColour(cr_, colour);
        trace(path);
        cairo_fill(cr_);
    }

    // The fill and its 1-pixel outline are drawn opaque into a group, and the group is then
    // painted at opacity/255. Where edge and fill overlap they therefore do not darken twice; for
    // example, opacity 128 paints at about 0.502.
    void layer(const FigurePath& path, uint32_t colour, uint32_t opacity) override {
        cairo_push_group(cr_);
        setColour(cr_, colour);
        trace(path);
        cairo_fill_preserve(cr_);
        cairo_set_line_width(cr_, 1);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr_);
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, opacity / 255.0);
    }

    // The cairo face is made from figureFace on the first run and kept until the target is
    // destroyed. With no FreeType face, every run is skipped. All glyphs of a run share the
    // baseline run.y.
    void text(const FigureGlyphs& run) override {
        if (face_ == nullptr) {
            FT_FaceRec_* ft = figureFace();
            if (ft == nullptr) return;
            face_ = cairo_ft_font_face_create_for_ft_face(ft, 0);
        }
        std::vector<cairo_glyph_t> glyphs;
        for (const FigureGlyph& g : run.glyphs) glyphs.push_back({g.index, g.x, run.y});
        cairo_set_font_face(cr_, face_);
        cairo_set_font_size(cr_, run.size);
        setColour(cr_, run.colour);
        cairo_show_glyphs(cr_, glyphs.data(), int(glyphs.size()));
    }

    // Save and restore bracket the clip, so a copy drawn inside a copy gets its outer clip back at
    // endClip. Each beginClip needs its endClip.
    void beginClip(double x, double y, double w, double h) override {
        cairo_save(cr_);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_clip(cr_);
    }

    void endClip() override { cairo_restore(cr_); }

    ~CairoTarget() override {
        if (face_ != nullptr) cairo_font_face_destroy(face_);
    }

private:
    cairo_t* cr_;
    cairo_font_face_t* face_ = nullptr;

    // Figure arcs turn counter-clockwise on the page, where y points down, so angles are negated
    // and drawn with cairo_arc_negative. For example, start 0 and sweep π/2 runs from 0 to -π/2,
    // upward on screen. ArcMove starts a sub-path so no line joins the previous point; ArcLine is
    // joined to it by a line.
    void trace(const FigurePath& path) {
        cairo_new_path(cr_);
        for (const FigurePath::Step& s : path.steps) {
            switch (s.op) {
            case FigurePath::Move: cairo_move_to(cr_, s.a, s.b); break;
            case FigurePath::Line: cairo_line_to(cr_, s.a, s.b); break;
            case FigurePath::ArcMove:
                cairo_new_sub_path(cr_);
                [[fallthrough]];
            case FigurePath::ArcLine:
                cairo_arc_negative(cr_, s.a, s.b, s.c, -s.d, -(s.d + s.e));
                break;
            case FigurePath::Close: cairo_close_path(cr_); break;
            }
        }
    }
};

// The PNG stream callback writes to the open file. A short write becomes CAIRO_STATUS_WRITE_ERROR,
// which writePng turns into the message.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    FILE* file = static_cast<FILE*>(closure);
    return std::fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The surface is width*scale by height*scale pixels without alpha. The translate comes after the
// scale, so it moves half a page pixel; at scale 2, page pixel 0 is centred on device 1.0 and
// covers device [0, 2].
bool writePng(const FigureView& figure, int width, int height, int scale, FILE* file, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale, height * scale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, 0.5, 0.5);
    {
        // The block ends the target, freeing its font face, before cr is destroyed.
        CairoTarget target(cr);
        paintFigure(figure, width, height, target);
    }
    // Drawing status, then the PNG stream, then the finished surface are checked in turn; the
    // first failure gives the message.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, writeToFile, file);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    error = cairo_status_to_string(status);
    return false;
}

bool writeToStream(const FigureView& figure, int width, int height, ExportFormat format,
                   int scale, FILE* file, std::string& error) {
    // SVG cannot fail while being built, so only its write is checked; PDF can fail before
    // anything is written.
    if (format == ExportFormat::Png) return writePng(figure, width, height, scale, file, error);
    std::string bytes;
    if (format == ExportFormat::Svg) bytes = writeSvg(figure, width, height);
    else if (!writePdf(figure, width, height, bytes, error)) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

const ExportModule kModule = {writeToStream};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ExportModule* plexidaExportModule(
    int version, size_t moduleSize, size_t hostSize, const ExportHost* host) {
    // A module whose version or table sizes differ from the program's returns nullptr and is not
    // used.
    if (version != kExportModuleVersion || moduleSize != sizeof(ExportModule) ||
        hostSize != sizeof(ExportHost) || host == nullptr)
        return nullptr;
    // The host is stored before the table is returned, since painting text and point marks calls
    // back through it.
    setFigureHost(host);
    return &kModule;
}
