// PNG files of the framebuffer: every colour read back exactly whatever the picture's number of
// colours (paletted at 1, 2, 4 and 8 bits, RGB beyond 256 colours) and whatever the width, and
// the file replaced only when complete.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend.h"

namespace {

namespace fs = std::filesystem;

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::path(PLX_BINARY_DIR) / "test-output" / "png" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Read {
    int width = 0, height = 0;
    png_uint_32 format = 0;  // as the file stores it (PNG_FORMAT_FLAG_COLORMAP for a palette)
    std::vector<uint32_t> pixels;
};

Read readPng(const fs::path& path) {
    Read r;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return r;
    r.format = image.format;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return r;
    r.width = int(image.width);
    r.height = int(image.height);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        r.pixels.push_back(uint32_t(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    return r;
}

// How many pixels read back differ from the 5-6-5 pixels written.
size_t wrongPixels(const Read& r, const std::vector<uint16_t>& pixels) {
    size_t wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i) wrong += r.pixels[i] != expand565(pixels[i]);
    return wrong;
}

// Pixels drawn from `colours` distinct 5-6-5 values (each of them used at least once).
std::vector<uint16_t> picture(int width, int height, int colours) {
    std::mt19937 random(uint32_t(colours * 7919 + width));
    std::vector<uint16_t> values(65536);
    for (int i = 0; i < 65536; ++i) values[size_t(i)] = uint16_t(i);
    std::shuffle(values.begin(), values.end(), random);
    values.resize(size_t(colours));
    std::vector<uint16_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i < values.size() ? values[i] : values[random() % values.size()];
    return pixels;
}

TEST(Png, EveryColourReadsBackExactlyWhateverTheColourCountAndWidth) {
    struct Case {
        int width, height, colours;
        bool paletted;
    };
    const Case cases[] = {
        {1, 1, 1, true},     {13, 5, 2, true},    {7, 9, 3, true},    {37, 6, 5, true},
        {48, 3, 8, true},    {50, 4, 9, true},    {33, 4, 16, true},
        {17, 17, 17, true},  {640, 3, 256, true}, {40, 40, 257, false},
        {256, 256, 65536, false},
    };
    fs::path dir = freshDir("colours");
    for (const Case& c : cases) {
        std::vector<uint16_t> pixels = picture(c.width, c.height, c.colours);
        fs::path path = dir / ("p" + std::to_string(c.colours) + ".png");
        std::string error;
        ASSERT_TRUE(writePng565(path.string(), pixels.data(), c.width, c.height, error)) << error;
        Read r = readPng(path);
        ASSERT_EQ(r.width, c.width) << c.colours;
        ASSERT_EQ(r.height, c.height) << c.colours;
        EXPECT_EQ((r.format & PNG_FORMAT_FLAG_COLORMAP) != 0, c.paletted) << c.colours;
        EXPECT_EQ(wrongPixels(r, pixels), 0u) << c.colours << " colours, " << c.width << " wide";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}),
              std::ssize(cases))
        << "no temporary file is left behind";
}

// Pictures like a lesson's: paper with rows repeated, runs of one colour, a few shapes; the
// encoder codes repeated rows and runs as copies (one row back, one pixel back, across rows).
std::vector<uint16_t> flatPicture(int width, int height, int colours) {
    std::vector<uint16_t> pixels(size_t(width) * height, 0xFFFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint16_t& p = pixels[size_t(y) * width + x];
            if (x == y || x == width - 1 - y / 2) p = 0x001F;                        // lines
            if (y > height / 3 && y < height / 2 && x > width / 4 && x < width / 2) p = 0xF800;  // a block
            if (colours > 3 && y == height - 2) p = uint16_t((x * 7) % colours);      // a band
        }
    return pixels;
}

TEST(Png, FlatPicturesReadBackExactlyAndSmall) {
    struct Case {
        int width, height, colours;
        size_t maxBytes;  // a little more than zlib's run-length mode made of the picture
    };
    const Case cases[] = {
        {640, 480, 1, 150},     {640, 480, 3, 3000},    {301, 77, 16, 900},
        {640, 480, 256, 12500}, {640, 480, 1024, 12500},
        {11000, 4, 1024, 21000},  // RGB rows longer than deflate's window
        {1, 300, 1, 100},
    };
    fs::path dir = freshDir("flat");
    for (const Case& c : cases) {
        std::vector<uint16_t> pixels = flatPicture(c.width, c.height, c.colours);
        if (c.colours == 1) std::fill(pixels.begin(), pixels.end(), 0x07E0);
        fs::path path = dir / ("f" + std::to_string(c.width) + "x" + std::to_string(c.colours) + ".png");
        std::string error;
        ASSERT_TRUE(writePng565(path.string(), pixels.data(), c.width, c.height, error)) << error;
        Read r = readPng(path);
        ASSERT_EQ(r.width, c.width);
        ASSERT_EQ(r.height, c.height);
        EXPECT_EQ(wrongPixels(r, pixels), 0u) << c.width << " x " << c.height << ", " << c.colours << " colours";
        EXPECT_LE(fs::file_size(path), c.maxBytes) << c.width << " x " << c.height;
    }
}

TEST(Png, NarrowPicturesWithRepeatedRowsReadBack) {
    // Rows of one byte of pixels (up to 8 pixels at 1 bit, 4 at 2, 2 at 4, 1 at 8) repeated in
    // pairs and threes: such a row is too short for a copy of its own.
    struct Case { int width, colours; };
    const Case cases[] = {{1, 2}, {8, 2}, {3, 3}, {4, 4}, {1, 5}, {2, 16}, {1, 17}, {9, 2}};
    fs::path dir = freshDir("narrow");
    for (const Case& c : cases) {
        const int height = 40;
        std::vector<uint16_t> pixels = picture(c.width, height, c.colours);
        for (int y = 1; y < height; ++y)
            if (y % 5 != 0)  // rows 5k + 1 .. 5k + 4 repeat row 5k
                std::copy_n(&pixels[size_t(y - 1) * c.width], c.width, &pixels[size_t(y) * c.width]);
        fs::path path = dir / ("n" + std::to_string(c.width) + "x" + std::to_string(c.colours) + ".png");
        std::string error;
        ASSERT_TRUE(writePng565(path.string(), pixels.data(), c.width, height, error)) << error;
        Read r = readPng(path);
        ASSERT_EQ(r.width, c.width) << c.width << " wide, " << c.colours << " colours";
        ASSERT_EQ(r.height, height);
        EXPECT_EQ(wrongPixels(r, pixels), 0u) << c.width << " wide, " << c.colours << " colours";
    }
}

// The image data of a PNG file: its IDAT chunks joined.
std::vector<uint8_t> imageData(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> data;
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        if (at + 12 + length > file.size()) break;
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            data.insert(data.end(), file.begin() + long(at + 8), file.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    return data;
}

TEST(Png, TheStreamsChecksumHoldsForEveryRowLength) {
    // Rows of 4 to 121 bytes, about one block of the checksum's (5,536 bytes) and two: zlib's
    // inflate refuses a stream whose Adler-32 is wrong.
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w) widths.push_back(w);
    for (int w = 1835; w <= 1850; ++w) widths.push_back(w);
    widths.push_back(3700);
    fs::path dir = freshDir("checksum");
    for (int width : widths) {
        const int height = std::max(2, 300 / width + 1);
        std::vector<uint16_t> pixels = picture(width, height, 290);  // RGB: 3 bytes a pixel
        fs::path path = dir / ("c" + std::to_string(width) + ".png");
        std::string error;
        ASSERT_TRUE(writePng565(path.string(), pixels.data(), width, height, error)) << error;
        std::vector<uint8_t> compressed = imageData(path);
        uLongf size = uLongf(height) * uLongf(3 * width + 1);
        std::vector<uint8_t> rows(size + 1);
        EXPECT_EQ(uncompress(rows.data(), &size, compressed.data(), uLong(compressed.size())), Z_OK) << width << " wide";
        EXPECT_EQ(size, uLongf(height) * uLongf(3 * width + 1)) << width << " wide";
    }
}

TEST(Png, CopiesLongerThanAnyTokenReadBack) {
    // One colour: the stream is one literal and a single copy one byte back running to the end,
    // of 2h - 1 bytes (1 pixel wide) or 3h - 1 (9 wide). These heights put it just past 65,532
    // (254 pieces of 258) by 1 to 6 bytes, where the copy must be cut into legal pieces.
    struct Case { int width, height; };
    const Case cases[] = {{1, 32767}, {1, 32768}, {1, 32769}, {9, 21845}, {9, 21846}};
    fs::path dir = freshDir("long");
    // The image data inflated on its own: exactly a row of filter byte and packed pixels per row,
    // no byte more (a copy cut into pieces shorter than 3 would be sent as 3).
    auto inflatedBytes = [](const fs::path& path) -> long {
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<unsigned char> idat;
        for (size_t at = 8; at + 12 <= file.size();) {
            size_t size = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
            if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
                idat.insert(idat.end(), file.begin() + long(at + 8), file.begin() + long(at + 8 + size));
            at += 12 + size;
        }
        std::vector<unsigned char> out(1 << 20);
        uLongf length = uLongf(out.size());
        if (uncompress(out.data(), &length, idat.data(), uLong(idat.size())) != Z_OK) return -1;
        return long(length);
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> pixels(size_t(c.width) * size_t(c.height), 0x07E0);
        fs::path path = dir / ("l" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
        std::string error;
        ASSERT_TRUE(writePng565(path.string(), pixels.data(), c.width, c.height, error)) << error;
        Read r = readPng(path);
        ASSERT_EQ(r.width, c.width);
        ASSERT_EQ(r.height, c.height);
        EXPECT_EQ(wrongPixels(r, pixels), 0u) << c.width << " x " << c.height;
        EXPECT_EQ(inflatedBytes(path), long(c.height) * (1 + (c.width + 7) / 8)) << c.width << " x " << c.height;
    }
}

TEST(Png, AFileIsReplacedOnlyWhenTheNewOneIsComplete) {
    fs::path dir = freshDir("replace");
    std::vector<uint16_t> pixels = picture(8, 8, 4);
    std::string error;
    // The target is a folder: nothing can replace it, and nothing is left beside it.
    fs::create_directories(dir / "taken.png" / "inside");
    EXPECT_FALSE(writePng565((dir / "taken.png").string(), pixels.data(), 8, 8, error));
    EXPECT_NE(error.find("taken.png"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(dir / "taken.png" / "inside"));
    // A folder that does not exist.
    EXPECT_FALSE(writePng565((dir / "nowhere" / "x.png").string(), pixels.data(), 8, 8, error));
    // An older file is replaced whole.
    { std::ofstream(dir / "old.png") << std::string(100000, 'x'); }
    ASSERT_TRUE(writePng565((dir / "old.png").string(), pixels.data(), 8, 8, error)) << error;
    EXPECT_EQ(readPng(dir / "old.png").width, 8);
    EXPECT_LT(fs::file_size(dir / "old.png"), 1000u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2)
        << "no temporary file is left behind";
}

}  // namespace
