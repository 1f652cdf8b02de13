// html_lesson.cpp - one-file lessons: the web player page with a lesson inside it.
//
// The player page (web/shell.html, built into plexida.html) has one empty lesson element,
//   <script type="application/octet-stream" id="plexida-lesson" data-name=""></script>
// which the page runs at start when it holds a lesson. We fill it with the lesson's bytes in
// base64 (so any byte of the script survives, and nothing in it can end the element) and its
// file name, and write the page under a temporary name beside the target, renamed when complete.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/host.h"

namespace {

constexpr const char* kLessonElement =
    "<script type=\"application/octet-stream\" id=\"plexida-lesson\" data-name=\"\"></script>";
constexpr size_t kMaxLessonBytes = 16u << 20;  // what the page accepts
constexpr size_t kMaxPlayerBytes = 64u << 20;

// Reads at most `limit` bytes in 64 KiB chunks and fails, with `tooLarge` set, as soon as more
// have arrived, so an oversized file is never read whole; on any failure `text` keeps what it
// held.
bool readFile(const std::string& path, size_t limit, std::string& text, bool& tooLarge) {
    tooLarge = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string all;
    char buffer[65536];
    // The last read of a file whose size is not a multiple of the buffer fails but still fills
    // part of it, so gcount keeps the loop going. For 70000 bytes: 65536 bytes, then 4464 with the
    // read failing, then gcount 0 ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        all.append(buffer, size_t(in.gcount()));
        if (all.size() > limit) {
            tooLarge = true;
            return false;
        }
    }
    // A failed read at end of file is expected; only bad() marks a real read error.
    if (in.bad()) return false;
    text.swap(all);
    return true;
}

// Standard base64 with '=' padding, so every byte value survives and the output uses only letters,
// digits, '+', '/' and '='.
std::string base64(const std::string& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four digits for each started group of three bytes; for 7 bytes that is (7 + 2) / 3 * 4 = 12.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                     uint8_t(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += kDigits[v >> (6 * k) & 63];
    }
    size_t rest = bytes.size() - i;
    // One or two bytes are left over. For the single byte 0x41, v is 0x410000: digits 16 and 16,
    // then two '=', giving "QQ==".
    if (rest > 0) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 |
                     (rest == 2 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0);
        out += kDigits[v >> 18 & 63];
        out += kDigits[v >> 12 & 63];
        out += rest == 2 ? kDigits[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Text for an HTML attribute value in double quotes.
std::string attribute(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string executableDirectory() {
    char buffer[4096];
    // readlink does not add a terminating NUL, hence one byte kept free and the NUL written at n.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    buffer[n] = '\0';
    return directoryOf(buffer);
}

bool isFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bool(in);
}

}  // namespace

std::string findWebPlayer() {
    // A non-empty PLEXIDA_PLAYER is returned unchecked; an empty one counts as unset.
    if (const char* named = std::getenv("PLEXIDA_PLAYER"); named && *named) return named;
    std::string dir = executableDirectory();
    if (dir.empty()) return "";
    // The candidates are tried in this order, and the first one that opens wins.
    for (const char* relative : {"/plexida.html", "/../build-web/plexida.html",
                                 "/../share/plexida/plexida.html"}) {
        std::string candidate = dir + relative;
        if (isFile(candidate)) return candidate;
    }
    return "";
}

bool embedLesson(const std::string& playerPage, const std::string& lesson,
                 const std::string& lessonName, std::string& page, std::string& error) {
    size_t at = playerPage.find(kLessonElement);
    // The second search starts after the first match, so a page with two lesson elements is
    // refused like one with none.
    if (at == std::string::npos || playerPage.find(kLessonElement, at + 1) != std::string::npos) {
        error = "the player page has no single place for a lesson (is it plexida.html from "
                "tools/build-web.sh?)";
        return false;
    }
    std::string element = "<script type=\"application/octet-stream\" id=\"plexida-lesson\" "
                          "data-name=\"" + attribute(lessonName) + "\">" + base64(lesson) +
                          "</script>";
    // Only the matched empty element is replaced; the page before and after it is copied
    // unchanged.
    page = playerPage.substr(0, at) + element + playerPage.substr(at + std::strlen(kLessonElement));
    return true;
}

int writeOneFileLesson(const std::string& scriptPath, const std::string& outPath, Console& console) {
    std::string player = findWebPlayer();
    if (player.empty()) {
        console.err << "plexida: the web player page plexida.html was not found; build it with "
                       "tools/build-web.sh (or name it with PLEXIDA_PLAYER); nothing was written\n";
        return 1;
    }
    std::string playerPage, lesson;
    bool tooLarge = false;
    if (!readFile(player, kMaxPlayerBytes, playerPage, tooLarge)) {
        console.err << "plexida: cannot read the web player " << player << '\n';
        return 1;
    }
    // The same `tooLarge` flag is reused and reset by readFile, so the message reflects the lesson
    // read alone.
    if (!readFile(scriptPath, kMaxLessonBytes, lesson, tooLarge)) {
        console.err << "plexida: " << scriptPath
                    << (tooLarge ? " is larger than the 16 MiB a lesson page can hold\n"
                                 : ": cannot read the lesson\n");
        return 1;
    }
    // Without any separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
    // becomes the name.
    std::string name = scriptPath.substr(scriptPath.find_last_of("/\\") + 1);
    std::string page, error;
    if (!embedLesson(playerPage, lesson, name, page, error)) {
        console.err << "plexida: " << player << ": " << error << '\n';
        return 1;
    }
    // The process id keeps two runs writing the same target from sharing one temporary file, and
    // the target only ever appears complete.
    std::string temp = outPath + ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(page.data(), std::streamsize(page.size()));
        // Closing before the check makes a failed final flush count as a write failure.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            console.err << "plexida: cannot write " << outPath << '\n';
            return 1;
        }
    }
    if (std::rename(temp.c_str(), outPath.c_str()) != 0) {
        // errno is saved before remove, which can change it, so the message names the rename's
        // error.
        int saved = errno;
        std::remove(temp.c_str());
        console.err << "plexida: cannot write " << outPath << ": " << std::strerror(saved) << '\n';
        return 1;
    }
    return 0;
}
