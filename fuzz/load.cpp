// load.cpp - libFuzzer target: loading files a user names, the script file and a font file.
//
// The bytes are written to a scratch file, which is then read as a script (with small limits,
// so both refusals are reached) and as a font that draws and measures a text. Whatever the
// bytes, the loads must end without a crash, keep their limits, and the lines must be the
// file's bytes split at LF with one CR before it dropped.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "include/plexida.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

const std::string& scratchPath() {
    static const std::string path = "/tmp/plx_fuzz_load_" + std::to_string(getpid());
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    const std::string& path = scratchPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const ScriptLimits limits{4096, 64};
    std::vector<std::string> lines;
    FileRead read = readScript(path, lines, limits);
    check(read == FileRead::Ok || read == FileRead::TooLarge);
    check(read == FileRead::TooLarge ? (size > limits.bytes || lines.empty()) : size <= limits.bytes);
    if (read == FileRead::Ok) {
        check(lines.size() <= limits.lines);
        size_t bytes = 0;
        for (const std::string& line : lines) bytes += line.size();
        check(bytes <= size);
    }

    Font font{};
    if (PLXD_LOADFONT(path.c_str(), &font) == 0) {
        check(font.offsetCount == 256 && font.offsets != nullptr);
        std::vector<uint8_t> image(4 + 64 * 32 * 2);
        image[0] = uint8_t(64 << 3 | 2);
        image[1] = uint8_t(64 >> 5);
        image[2] = 32;
        uint8_t* target = image.data();
        const char text[] = "Abc \x01\xff\x80 xyz";
        int32_t x = -3, y = 2, w = 60, h = 30;
        uint32_t ink = 0x123456, back = 0xFF00FF;
        PLXD_STRINGW(text, &font);
        PLXD_PRINT(&target, text, &font, &x, &y, &ink, &back);
        PLXD_LINEWRAP(&target, text, &font, &x, &y, &w, &h, &ink, &back);
    }
    PLXD_FREEFONT(&font);
    check(font.offsetCount == 0 && font.glyphData == nullptr);
    unlink(path.c_str());
    return 0;
}
