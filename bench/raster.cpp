// raster.cpp - speed of the raster operations the lessons lean on, each beside a plain memcpy
// of the same number of bytes, measured in the same run:
//   page to screen      the 640 x 460 page blitted onto a 640 x 480 screen-sized buffer
//   restore and show    the page restored from its backup, then blitted to the screen (two
//                       copies per frame; the goal is within 3x of two memcpys)
//   alpha page          the whole page blended onto the screen at opacity 128
//   transparent page    the whole page onto the screen, mask pixels skipped (opacity 255)
//   flood fill page     the whole page flood-filled
//   flood fill comb     a page copied in (one memcpy), then filled behind walls hanging from
//                       alternate edges every 8 columns, so the fill snakes down and up through
//                       80 channels
//   glyphs              1,000 glyphs of the 16-pixel sans font, each through its own image
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "drawing/text.h"
#include "plexida.h"

namespace {

constexpr int kPageW = 640, kPageH = 460, kScreenW = 640, kScreenH = 480;
constexpr size_t kPageBytes = size_t(kPageW) * kPageH * 2;

struct Buffers {
    uint8_t* page = createImage(kPageW, kPageH);
    uint8_t* backup = createImage(kPageW, kPageH);
    uint8_t* screen = createImage(kScreenW, kScreenH);
    Buffers() {
        drawLine(page, 0, 0, kPageW - 1, kPageH - 1, 0xFFFFFF, LineKind::FilledBox);
        for (int i = 0; i < 40; ++i) drawCircle(page, 320, 230, 5.0 + i * 5, 0x2040A0);
        blit(backup, 0, 0, page);
    }
    ~Buffers() {
        destroyImage(page);
        destroyImage(backup);
        destroyImage(screen);
    }
};

// A plain memcpy of `bytes` bytes per iteration, the yardstick of each operation.
void memcpyBytes(benchmark::State& state, size_t bytes, int copies) {
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        for (int k = 0; k < copies; ++k) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes) * copies);
}

void BM_PageToScreen(benchmark::State& state) {
    Buffers b;
    for (auto _ : state) {
        blit(b.screen, 0, 0, b.page, BlitMode::Copy);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPageBytes));
}
void BM_PageToScreen_memcpy(benchmark::State& state) { memcpyBytes(state, kPageBytes, 1); }

void BM_RestoreAndShow(benchmark::State& state) {
    Buffers b;
    for (auto _ : state) {
        blit(b.page, 0, 0, b.backup, BlitMode::Copy);
        blit(b.screen, 0, 0, b.page, BlitMode::Copy);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPageBytes) * 2);
}
void BM_RestoreAndShow_memcpy(benchmark::State& state) { memcpyBytes(state, kPageBytes, 2); }

void BM_AlphaPage(benchmark::State& state) {
    Buffers b;
    for (auto _ : state) {
        blit(b.screen, 0, 0, b.page, BlitMode::Alpha, 128);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPageBytes));
}
void BM_AlphaPage_memcpy(benchmark::State& state) { memcpyBytes(state, kPageBytes, 1); }

void BM_TransparentPage(benchmark::State& state) {
    Buffers b;
    for (auto _ : state) {
        blit(b.screen, 0, 0, b.page, BlitMode::Transparent);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPageBytes));
}
void BM_TransparentPage_memcpy(benchmark::State& state) { memcpyBytes(state, kPageBytes, 1); }

void BM_FloodFillPage(benchmark::State& state) {
    uint8_t* page = createImage(kPageW, kPageH);
    uint32_t colours[2] = {0x0000FF, 0x00FF00};
    int k = 0;
    for (auto _ : state) {
        floodFill(page, 320, 230, colours[k ^= 1]);  // the other colour each time: the whole page
        benchmark::ClobberMemory();
    }
    destroyImage(page);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPageBytes));
}
void BM_FloodFillPage_memcpy(benchmark::State& state) { memcpyBytes(state, kPageBytes, 1); }

void BM_FloodFillComb(benchmark::State& state) {
    uint8_t* comb = createImage(kPageW, kPageH);
    uint8_t* page = createImage(kPageW, kPageH);
    const uint32_t wall = 0x000080;  // also the fill colour, which is what stops a fill
    for (int x = 3; x < kPageW; x += 16) drawLine(comb, x, 0, x, kPageH - 4, wall);
    for (int x = 11; x < kPageW; x += 16) drawLine(comb, x, 3, x, kPageH - 1, wall);
    for (auto _ : state) {
        blit(page, 0, 0, comb, BlitMode::Copy);
        floodFill(page, 0, 0, wall);
        benchmark::ClobberMemory();
    }
    destroyImage(comb);
    destroyImage(page);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPageBytes));
}

// A thousand glyphs of ordinary text and the bytes of their cells at 2 bytes per pixel.
std::string thousandGlyphs() {
    const std::string line = "The quick brown fox jumps over the lazy dog. 0123456789 ";
    std::string text;
    while (text.size() < 1000) text += line;
    return text.substr(0, 1000);
}

size_t cellBytes(const Font& font, const std::string& text) {
    size_t bytes = 0;
    for (char c : text) bytes += size_t(glyphWidth(font, uint8_t(c))) * size_t(fontLineHeight(font)) * 2;
    return bytes;
}

void BM_Glyphs1000(benchmark::State& state) {
    PLX_INIT();
    const Font& font = builtinFont(false, 16);
    const std::string text = thousandGlyphs();
    Buffers b;
    for (auto _ : state) {
        for (int row = 0; row < 20; ++row)
            printText(b.page, std::string_view(text).substr(size_t(row) * 50, 50), font, 4, 4 + row * 20, 0, kMaskColour);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
void BM_Glyphs1000_memcpy(benchmark::State& state) {
    PLX_INIT();
    memcpyBytes(state, cellBytes(builtinFont(false, 16), thousandGlyphs()), 1);
}

}  // namespace

BENCHMARK(BM_PageToScreen);
BENCHMARK(BM_PageToScreen_memcpy);
BENCHMARK(BM_RestoreAndShow);
BENCHMARK(BM_RestoreAndShow_memcpy);
BENCHMARK(BM_AlphaPage);
BENCHMARK(BM_AlphaPage_memcpy);
BENCHMARK(BM_TransparentPage);
BENCHMARK(BM_TransparentPage_memcpy);
BENCHMARK(BM_FloodFillPage);
BENCHMARK(BM_FloodFillPage_memcpy);
BENCHMARK(BM_FloodFillComb);
BENCHMARK(BM_Glyphs1000);
BENCHMARK(BM_Glyphs1000_memcpy);
