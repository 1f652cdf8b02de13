// encoding.cpp - script text in UTF-8 or in Windows-1252.
//
// Everything after loading works on single bytes in Windows-1252, the code page of the fonts.
// A script file that is valid UTF-8 (what current editors save) is turned into those bytes,
// each character the code page lacks becoming '?'; any other file is taken as Windows-1252
// already, so older lessons read as they always did.
#include <array>
#include <cstdint>
#include <cstring>

#include "base/text_bytes.h"
#include "host/host.h"

namespace {

// The characters of the Windows-1252 bytes 0x80-0x9F (0: the byte is unassigned).
constexpr std::array<char32_t, 32> kHighBytes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the UTF-8 sequence at text[i] and moves i past it; kInvalid for a malformed, overlong
// or surrogate sequence or one beyond U+10FFFF.
char32_t decodeUtf8(std::string_view text, size_t& i) {
    auto b = uint8_t(text[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : -1;
    if (extra < 0 || b > 0xF4) return kInvalid;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return kInvalid;
        cp = cp << 6 | (uint8_t(text[i++]) & 0x3F);
    }
    constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
    return cp;
}

// The Windows-1252 byte of a character, or '?' when the code page has none.
char toWindows1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (size_t k = 0; k < kHighBytes.size(); ++k)
        if (kHighBytes[k] == cp) return char(0x80 + k);
    return '?';
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();)
        if (decodeUtf8(text, i) == kInvalid) return false;
    return true;
}

std::string utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out += toWindows1252(decodeUtf8(text, i));
    return out;
}

void scriptLinesToWindows1252(std::vector<std::string>& lines) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    bool ascii = true;
    for (const std::string& line : lines) {
        if (isAscii(line)) continue;
        ascii = false;
        if (!isValidUtf8(line)) return;  // not UTF-8: Windows-1252 as it stands
    }
    if (ascii) return;
    if (std::string_view(lines.front()).substr(0, 3) == kByteOrderMark) lines.front().erase(0, 3);
    for (std::string& line : lines)
        if (!isAscii(line)) line = utf8ToWindows1252(line);
}

bool scriptTextKeptAsIs(const ScriptText& script) {
    bool ascii = true;
    for (std::string_view line : script.lines) {
        if (isAscii(line)) continue;
        ascii = false;
        if (!isValidUtf8(line)) return true;  // not UTF-8: Windows-1252 as it stands
    }
    return ascii;
}

void scriptTextToWindows1252(ScriptText& script) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::vector<std::string_view>& lines = script.lines;
    if (scriptTextKeptAsIs(script)) return;
    if (lines.front().substr(0, 3) == kByteOrderMark) lines.front().remove_prefix(3);
    for (std::string_view& line : lines) {
        if (isAscii(line)) continue;
        // A character becomes one byte and takes at least one: the text fits where it was.
        std::string converted = utf8ToWindows1252(line);
        char* at = script.bytes.data() + (line.data() - script.bytes.data());
        std::memcpy(at, converted.data(), converted.size());
        line = std::string_view(at, converted.size());
    }
}
