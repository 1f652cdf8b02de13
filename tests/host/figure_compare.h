// figure_compare.h - how closely a rendered vector figure matches the raster page.
//
// Both pictures are RGB (0xRRGGBB per pixel). A pixel is drawn when it differs from the paper
// colour. A raster pixel of colour c is matched when a pixel of the vector picture within
// `reach` pixels has that colour, or a blend of it with the paper (antialiasing) covering at
// least a fifth of the pixel; a drawn vector pixel v is matched when a raster pixel within
// `reach` has a colour c of which v is such a blend (any coverage). Where two strokes of
// different colours run within a pixel of each other, an antialiased pixel is a blend of both
// with the paper: a vector pixel that is such a blend of two raster colours found within
// `reach` matches too. Colours count as equal within `tolerance` per channel (the raster's
// 5-6-5 loses up to 7).
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace figuretest {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline Picture readPng(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return picture;
}

// The part (0, 0) - (width - 1, height - 1) of a picture (the page on the screen).
inline Picture crop(const Picture& p, int width, int height) {
    Picture out;
    out.width = std::min(width, p.width);
    out.height = std::min(height, p.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels.push_back(p.at(x, y));
    return out;
}

struct Match {
    long rasterDrawn = 0, rasterMatched = 0;
    long vectorDrawn = 0, vectorMatched = 0;
    double rasterShare() const { return rasterDrawn ? double(rasterMatched) / double(rasterDrawn) : 1; }
    double vectorShare() const { return vectorDrawn ? double(vectorMatched) / double(vectorDrawn) : 1; }
};

// The coverage at which v is c blended over the paper, or -1 when v is no such blend.
inline double blendCoverage(uint32_t v, uint32_t c, uint32_t paper, int tolerance) {
    double num = 0, den = 0, vv[3], cc[3], pp[3];
    for (int k = 0; k < 3; ++k) {
        int shift = 16 - 8 * k;
        vv[k] = (v >> shift) & 255;
        cc[k] = (c >> shift) & 255;
        pp[k] = (paper >> shift) & 255;
        num += (vv[k] - pp[k]) * (cc[k] - pp[k]);
        den += (cc[k] - pp[k]) * (cc[k] - pp[k]);
    }
    double a = den > 0 ? std::clamp(num / den, 0.0, 1.0) : 1.0;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(vv[k] - (pp[k] + a * (cc[k] - pp[k]))) > tolerance) return -1;
    return a;
}

// Whether v is a1 * c1 + a2 * c2 + (1 - a1 - a2) * paper for coverages a1, a2 >= 0 with
// a1 + a2 <= 1, within the tolerance per channel.
inline bool twoColourBlend(uint32_t v, uint32_t c1, uint32_t c2, uint32_t paper, int tolerance) {
    double d[3], e1[3], e2[3];
    for (int k = 0; k < 3; ++k) {
        int shift = 16 - 8 * k;
        double p = (paper >> shift) & 255;
        d[k] = ((v >> shift) & 255) - p;
        e1[k] = ((c1 >> shift) & 255) - p;
        e2[k] = ((c2 >> shift) & 255) - p;
    }
    double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
    for (int k = 0; k < 3; ++k) {
        a11 += e1[k] * e1[k];
        a12 += e1[k] * e2[k];
        a22 += e2[k] * e2[k];
        b1 += e1[k] * d[k];
        b2 += e2[k] * d[k];
    }
    double det = a11 * a22 - a12 * a12;
    if (std::fabs(det) < 1e-9) return false;  // one colour: the single blend covers it
    double x1 = std::clamp((b1 * a22 - b2 * a12) / det, 0.0, 1.0);
    double x2 = std::clamp((a11 * b2 - a12 * b1) / det, 0.0, 1.0 - x1);
    for (int k = 0; k < 3; ++k)
        if (std::fabs(d[k] - x1 * e1[k] - x2 * e2[k]) > tolerance) return false;
    return true;
}

inline bool differs(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return true;
    return false;
}

inline Match compareFigures(const Picture& raster, const Picture& vector, uint32_t paper,
                            int reach = 2, int tolerance = 28) {
    Match m;
    const int w = std::min(raster.width, vector.width), h = std::min(raster.height, vector.height);
    auto near = [&](int x, int y, auto&& test) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && test(nx, ny)) return true;
            }
        return false;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = raster.at(x, y), v = vector.at(x, y);
            if (differs(c, paper, 8)) {
                ++m.rasterDrawn;
                m.rasterMatched += near(x, y, [&](int nx, int ny) {
                    return blendCoverage(vector.at(nx, ny), c, paper, tolerance) >= 0.2;
                });
            }
            if (differs(v, paper, tolerance)) {
                ++m.vectorDrawn;
                bool matched = near(x, y, [&](int nx, int ny) {
                    const uint32_t rc = raster.at(nx, ny);
                    return differs(rc, paper, 8) && blendCoverage(v, rc, paper, tolerance) >= 0;
                });
                if (!matched) {
                    std::vector<uint32_t> around;  // the raster colours within reach
                    near(x, y, [&](int nx, int ny) {
                        const uint32_t rc = raster.at(nx, ny);
                        if (differs(rc, paper, 8) && std::find(around.begin(), around.end(), rc) == around.end())
                            around.push_back(rc);
                        return false;
                    });
                    for (size_t i = 0; i < around.size() && !matched; ++i)
                        for (size_t j = i + 1; j < around.size() && !matched; ++j)
                            matched = twoColourBlend(v, around[i], around[j], paper, tolerance);
                }
                m.vectorMatched += matched;
            }
        }
    return m;
}

}  // namespace figuretest
