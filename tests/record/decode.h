// decode.h - reading recordings back for the tests: a GIF decoded with giflib into whole
// pictures with their delays, PNG frames of a run with their times.
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace recordtest {

namespace fs = std::filesystem;

// Two pictures are equal only when their widths, heights and every pixel match, which is how the
// tests compare frames.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    bool operator==(const Picture& other) const = default;
};

struct GifFrame {
    Picture picture;     // the whole screen after this frame is drawn
    int delayCs = 0;
    int left = 0, top = 0, width = 0, height = 0;  // the stored rectangle
};

struct DecodedGif {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;
    bool loopsForever = false;
    std::vector<GifFrame> frames;
    // Sums the delays in hundredths of a second. For delays of 14, 26 and 760 the total is 800,
    // which is 8 s.
    int totalCs() const {
        int total = 0;
        for (const GifFrame& f : frames) total += f.delayCs;
        return total;
    }
    // The picture shown at `ms` after the start (the last one past the end).
    const Picture& at(double ms) const {
        // Delays are in hundredths while ms is in milliseconds, hence the factor of 10. With
        // delays of 14 and 26, at(139) gives the first picture and at(140) the second. Calling it
        // needs at least one frame.
        int start = 0;
        for (const GifFrame& f : frames) {
            if (ms < (start + f.delayCs) * 10.0) return f.picture;
            start += f.delayCs;
        }
        return frames.back().picture;
    }
};

inline DecodedGif decodeGif(const std::string& path) {
    DecodedGif out;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (!gif) {
        out.error = GifErrorString(code);
        return out;
    }
    // DGifSlurp reads every image and its extension blocks into memory before any decoding below.
    if (DGifSlurp(gif) != GIF_OK) {
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &code);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    // The canvas starts all zero and is never cleared. Each frame paints only its own rectangle
    // over the previous picture, so every stored picture is the whole screen so far.
    Picture canvas{out.width, out.height, std::vector<uint32_t>(size_t(out.width) * out.height, 0)};
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // A NETSCAPE2.0 application block whose next sub-block is 1 followed by a zero loop count
        // marks a GIF that repeats forever. Any image carrying one sets the flag.
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
                next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0)
                out.loopsForever = true;
        }
        // If the image has no graphics control block the defaults stay in place: no transparent
        // index and a delay of 0.
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                int index = image.RasterBits[size_t(y) * d.Width + x];
                // Transparent pixels leave the canvas pixel from the earlier frames showing.
                if (index == control.TransparentColor) continue;
                const GifColorType& c = map->Colors[index];
                canvas.pixels[size_t(d.Top + y) * out.width + d.Left + x] =
                    uint32_t(c.Red) << 16 | c.Green << 8 | c.Blue;
            }
        out.frames.push_back({canvas, control.DelayTime, d.Left, d.Top, d.Width, d.Height});
    }
    DGifCloseFile(gif, &code);
    // A file that opens and reads but holds no images is still reported as not ok.
    out.ok = !out.frames.empty();
    return out;
}

// Returns an empty 0 x 0 picture on any failure. Otherwise it packs each RGB triple into
// 0x00RRGGBB.
inline Picture readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    Picture p{int(image.width), int(image.height), std::vector<uint32_t>(size_t(image.width) * image.height)};
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = uint32_t(bytes[i * 3]) << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2];
    return p;
}

// The top `rows` rows of a picture.
inline Picture topRows(const Picture& p, int rows) {
    // rows must not exceed p.height, because the copy ends rows whole rows into p.pixels.
    Picture cut{p.width, rows, std::vector<uint32_t>(p.pixels.begin(), p.pixels.begin() + size_t(p.width) * rows)};
    return cut;
}

struct PngFrame {
    fs::path path;
    int64_t ms = 0;  // virtual time the frame was shown
};

// The frames a --frames run wrote (frame-<number>-<ms>ms.png), in order.
inline std::vector<PngFrame> listFrames(const fs::path& dir) {
    std::vector<PngFrame> frames;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("frame-", 0) != 0) continue;
        // atoll reads the digits from index 13 and stops at the first character that is not a
        // digit. The time is read correctly only when "frame-", the number and its dash fill
        // exactly 13 characters.
        frames.push_back({entry.path(), std::atoll(name.substr(13, 9).c_str())});
    }
    // Sorting compares the path strings, so the result is in frame order only when all the frame
    // numbers have the same width.
    std::sort(frames.begin(), frames.end(),
              [](const PngFrame& a, const PngFrame& b) { return a.path < b.path; });
    return frames;
}

}  // namespace recordtest
