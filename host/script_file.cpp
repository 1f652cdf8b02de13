// script_file.cpp - loading a script file, running it and reporting what went wrong.
//
// The console gets plain lines ("\n"); the report file "plxerror.txt" is written byte for byte
// with CR LF after every line, the last one included. A report from an earlier run never
// survives a later run of a script in the same directory: it is deleted whatever the result.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compiler/compiler.h"
#include "host/host.h"
#include "include/plexida.h"
#include "runtime/interpreter.h"
#include "runtime/run_driver.h"
#include "base/exported.h"
#include "base/heap.h"
#include "base/pages.h"

namespace {

const char* const kErrorWord = "Error ";
const char* const kInLine = " in Line ";
const char* const kReportWritten = "Error Report written to ";
const char* const kReportNotWritten = "Error Report could not be written to ";
const char* const kMessageIndent = "        ";
constexpr int kEnterPollMs = 20;

// The newlines of the bytes from `begin` to `end`: 16 bytes at a time where the processor
// has SSE2, a bit for each byte that is one.
size_t countNewlines(const char* begin, const char* end) {
    size_t count = 0;
    const char* p = begin;
#if defined(__SSE2__)
    // Each byte lane counts its newlines (a compare gives -1 for one) for up to 255 blocks,
    // then the lanes are summed.
    while (end - p >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int block = 0; block < 255 && end - p >= 16; ++block, p += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
        }
        __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; p < end; ++p) count += *p == '\n';
    return count;
}

// A run result that stands for a finished run: the main program ended, Exit, or END.
bool isCleanResult(int32_t result) { return result == 0 || result == 255; }

bool isCompileError(int32_t result) { return result == -1 || result == -2; }

// Prints one line on the console and adds it with CR LF to the report's text.
void reportLine(const std::string& text, Console& console, std::string& file) {
    console.out << text << '\n';
    file += text;
    file += "\r\n";
}

// The lines of a report file's text (CR LF after each).
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Why the report could not be made at `path`: the system's reason, said in a teacher's words
// where it is one of the usual ones.
std::string reportFailure(const std::string& path, int error) {
    struct stat info {};
    bool exists = lstat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return "a folder of that name is in the way";
    if (exists) return "a file of that name that cannot be removed is in the way";
    if (error == ENOENT || error == ENOTDIR) return "the folder does not exist";
    if (error == EACCES || error == EPERM || error == EROFS) return "the folder cannot be written";
    return std::strerror(error);
}

// Writes the report as a new file: first under a temporary name beside it, renamed over the
// report's name once complete, so a failure never leaves half a report behind. A rename never
// follows a symbolic link, and in a shared folder (sticky bit) it cannot replace someone else's
// file. Returns "" or why the report could not be written.
std::string writeReportFile(const std::string& path, const std::string& text) {
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return reportFailure(path, errno);
    fchmod(fd, 0644);
    size_t done = 0;
    int error = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += size_t(n);
    }
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error == 0) return "";
    unlink(temp.c_str());
    return reportFailure(path, error);
}

// "Runtime Error in Proc.<proc>: <message>" for a packed run-time error. Errors that only the
// interpreter raises (a menu whose items do not match, calls nested too deeply, a screen of
// no size) have texts of their own there; every other code is the compiler's message.
std::string reportRuntimeError(int32_t result, Console& console) {
    int32_t proc = result >> 16;
    const char* own = runtimeErrorText(result & 0xFF);
    std::string message = own != nullptr ? std::string(own) : errorMessage(result & 0xFFFF);
    std::string line = messageText(kMsgRuntimeError) + std::to_string(proc) + ": " + message;
    console.out << line << '\n';
    return line;
}

// Waits until a line can be read from the standard input (or it has ended) or the lesson's
// window is closed; the window keeps answering meanwhile.
void awaitInputOrClose() {
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) != 0) return;  // a line, the end of input, or an error
        displaySleep(kEnterPollMs);
        if (displayQuitRequested()) return;
    }
}

}  // namespace

Console& standardConsole() {
    static Console console{std::cin, std::cout, std::cerr};
    return console;
}

void waitForEnter(Console& console) {
    console.out.flush();
    if (&console.in == &std::cin && displayIsOpen()) {
        awaitInputOrClose();
        if (displayQuitRequested()) return;
    }
    std::string ignored;
    std::getline(console.in, ignored);  // end of input ends the wait as well
}

void pressEnterToContinue(Console& console) {
    console.out << "Press Enter to continue." << '\n';
    waitForEnter(console);
}

std::string reportPath(const std::string& scriptPath) {
    size_t sep = scriptPath.find_last_of("/\\");
    if (sep == std::string::npos || sep == 0) return messageText(kMsgReportName);
    return scriptPath.substr(0, sep + 1) + messageText(kMsgReportName);
}

FileRead readScript(const std::string& path, std::vector<std::string>& lines,
                    ScriptLimits limits) {
    lines.clear();
    std::string text;
    FileRead read = readRegularFile(path, limits.bytes, text);
    if (read == FileRead::CannotOpen) return FileRead::Ok;  // reads as an empty script
    if (read != FileRead::Ok) return read;
    // A byte-order mark before the first line is an editor's signature, not part of the script.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    // The lines are counted first and the list is made once with room for exactly them: the
    // list that growing by chunks of kLineChunk and cutting at the end would give, without
    // copying it at every chunk (time growing with the square of the number of lines) or
    // holding it twice while it is cut.
    size_t count = 0;
    for (const char* p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))) != nullptr; ++p)
        ++count;
    if (!text.empty() && text.back() != '\n') ++count;
    if (count > limits.lines) return FileRead::TooLarge;
    lines.reserve(count);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t len = end - start;
        if (len > 0 && text[end - 1] == '\r') --len;
        lines.emplace_back(text, start, len);
        start = end + 1;
    }
    return FileRead::Ok;
}

FileRead readScriptText(const std::string& path, ScriptText& script, ScriptLimits limits) {
    script.lines.clear();
    script.bytes.clear();
    // A big script's bytes, lines and everything made from them come from memory made ready
    // for them in one go.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        prepareHeapForScript(size_t(info.st_size));
    std::string& text = script.bytes;
    FileRead read = readRegularFile(path, limits.bytes, text);
    if (read == FileRead::CannotOpen) {  // reads as an empty script
        text.clear();
        return FileRead::Ok;
    }
    if (read != FileRead::Ok) {
        text.clear();
        return read;
    }
    size_t skip = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // an editor's signature
    const char* begin = text.data() + skip;
    const char* end = text.data() + text.size();
    size_t count = countNewlines(begin, end);
    if (begin != end && end[-1] != '\n') ++count;
    if (count > limits.lines) {
        text.clear();
        return FileRead::TooLarge;
    }
    script.lines.reserve(count);
    preferHugePages(script.lines.data(), count * sizeof(std::string_view));
    // Each line up to its newline (16 bytes looked at a time where the processor has SSE2),
    // without its "\r".
    const char* start = begin;
    auto lineTo = [&](const char* stop) __attribute__((always_inline)) {
        size_t len = size_t(stop - start);
        if (len > 0 && stop[-1] == '\r') --len;
        script.lines.emplace_back(start, len);
        start = stop + 1;
    };
    const char* p = begin;
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        for (unsigned bits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
             bits != 0; bits &= bits - 1)
            lineTo(p + std::countr_zero(bits));
    }
#endif
    for (; p < end; ++p)
        if (*p == '\n') lineTo(p);
    if (start < end) lineTo(end);
    return FileRead::Ok;
}

std::vector<std::string> readScriptLines(const std::string& path, bool* tooLarge,
                                         ScriptLimits limits) {
    std::vector<std::string> lines;
    FileRead read = readScript(path, lines, limits);
    if (tooLarge != nullptr) *tooLarge = read == FileRead::TooLarge;
    return lines;
}

std::vector<std::string> compileReportLines(int32_t result, const std::vector<int32_t>& errorCodes,
                                            const std::vector<int32_t>& errorLines) {
    std::vector<std::string> text;
    text.push_back(std::to_string(errorCodes.size()) +
                   messageText(result == -1 ? kMsgFirstPassSummary : kMsgSecondPassSummary));
    for (size_t k = 0; k < errorCodes.size(); ++k) {
        int32_t line = k < errorLines.size() ? errorLines[k] : 0;
        text.push_back(kErrorWord + std::to_string(errorCodes[k] & 255) + kInLine +
                       std::to_string(line));
        text.push_back(kMessageIndent + errorMessage(errorCodes[k]));
    }
    return text;
}

std::vector<std::string> reportCompileErrors(int32_t result, const std::vector<int32_t>& errorCodes,
                                             const std::vector<int32_t>& errorLines,
                                             const std::string& scriptPath, Console& console) {
    std::string report = reportPath(scriptPath);
    unlink(report.c_str());
    std::string text;
    for (const std::string& line : compileReportLines(result, errorCodes, errorLines))
        reportLine(line, console, text);
    std::string failure = writeReportFile(report, text);
    std::vector<std::string> shown = linesOf(text);
    shown.push_back(failure.empty() ? kReportWritten + report
                                    : kReportNotWritten + report + ": " + failure);
    console.out << shown.back() << '\n';
    return shown;
}

static void printWarnings(const std::string& scriptPath, const std::vector<ScriptWarning>& warnings,
                   Console& console) {
    for (const ScriptWarning& w : warnings)
        console.out << scriptPath << ':' << w.line << ": warning: " << w.text << '\n';
}

namespace {

// The body of both runScriptFile forms: `run` compiles (and runs) the script's lines, and may
// release them.
template <typename Run>
int32_t runScriptText(const std::string& path, std::vector<int32_t>& errorCodes,
                      std::vector<int32_t>& errorLines, Console& console, const Run& run,
                      bool waitAfterError, WarningReport* warnings) {
    ScriptText script;
    FileRead read = readScriptText(path, script);
    if (read == FileRead::NotRegular) {
        std::string kind = nonRegularKind(path);
        console.err << "plexida: " << path << " is " << (kind.empty() ? "not a regular file" : kind)
                    << ", not a script file; nothing was run" << '\n';
        return kNotAScript;
    }
    if (read == FileRead::TooLarge) {
        console.err << "plexida: " << path << " is too large (more than "
                    << (kMaxScriptBytes >> 20) << " MB or " << kMaxScriptLines
                    << " lines) and is read as an empty script" << '\n';
    }
    // The warnings read the bytes as written, where a stray mark or space shows. When the
    // encoding leaves the lines as they are and the warnings are wanted after the run, a
    // runner that can finds them alongside, from the tokens it cuts anyway.
    std::vector<ScriptWarning> found;
    bool keptAsIs = scriptTextKeptAsIs(script);
    bool alongside = warnings != nullptr && !warnings->beforeRun && keptAsIs && Run::kWarnsAlongside;
    if (warnings != nullptr && !alongside) found = scriptLineWarnings(script.lines);
    if (!keptAsIs) scriptTextToWindows1252(script);
    displaySetTitle(path + kTitleSuffix);
    if (warnings != nullptr) {
        if (warnings->beforeRun) printWarnings(path, found, console);
        console.out.flush();
    }
    int32_t result = run(script, alongside ? &found : nullptr);
    if (warnings != nullptr) warnings->count = found.size();
    unlink(reportPath(path).c_str());  // no such file is fine; a directory is never removed
    bool warnAfter = warnings != nullptr && !warnings->beforeRun;
    if (isCleanResult(result)) {
        if (warnAfter) printWarnings(path, found, console);
        return 0;
    }
    std::vector<std::string> shown;
    if (isCompileError(result)) {
        shown = reportCompileErrors(result, errorCodes, errorLines, path, console);
        if (warnAfter) printWarnings(path, found, console);
    } else {
        shown.push_back(reportRuntimeError(result, console));
    }
    if (waitAfterError && console.windowReports) {
        console.out.flush();
        showReportInWindow(path + kTitleSuffix, shown);
    } else if (waitAfterError) {
        pressEnterToContinue(console);
    }
    console.out.flush();
    return result;
}

// The runners of the two runScriptFile forms, as runScriptText calls them.
struct CopyingRun {  // on copies of the lines, which it releases
    static constexpr bool kWarnsAlongside = false;
    int32_t operator()(ScriptText& script, std::vector<ScriptWarning>*) const {
        std::vector<std::string> lines(script.lines.begin(), script.lines.end());
        script = ScriptText{};  // the run keeps only its own copy
        return (*runner)(lines, *errorCodes, *errorLines);
    }
    const ScriptRunner* runner;
    std::vector<int32_t>* errorCodes;
    std::vector<int32_t>* errorLines;
};

struct ViewingRun {  // on the views of the lines; finds the warnings alongside when asked
    static constexpr bool kWarnsAlongside = true;
    int32_t operator()(ScriptText& script, std::vector<ScriptWarning>* found) const {
        return (*runner)(script.lines, *errorCodes, *errorLines, found);
    }
    const ScriptLinesRunner* runner;
    std::vector<int32_t>* errorCodes;
    std::vector<int32_t>* errorLines;
};

}  // namespace

int32_t runScriptFile(const std::string& path, std::vector<int32_t>& errorCodes,
                      std::vector<int32_t>& errorLines, Console& console,
                      const ScriptRunner& runner, bool waitAfterError,
                      WarningReport* warnings) {
    CopyingRun run{&runner, &errorCodes, &errorLines};
    return runScriptText(path, errorCodes, errorLines, console, run, waitAfterError, warnings);
}

int32_t runScriptFile(const std::string& path, std::vector<int32_t>& errorCodes,
                      std::vector<int32_t>& errorLines, Console& console,
                      const ScriptLinesRunner& runner, bool waitAfterError,
                      WarningReport* warnings) {
    ViewingRun run{&runner, &errorCodes, &errorLines};
    return runScriptText(path, errorCodes, errorLines, console, run, waitAfterError, warnings);
}

// ---- The exported routine --------------------------------------------------------------------

PLX_API int32_t PLXS_RUNSCRIPTFILE(const char* path, Int32List* errorCodes, Int32List* errorLines) {
    if (!allGiven(path)) return kBadArgument;
    PLX_GUARD_BEGIN
    std::vector<int32_t> codes = listToVector(errorCodes);
    std::vector<int32_t> lines = listToVector(errorLines);
    int32_t result = runScriptFile(path, codes, lines, standardConsole(), runScript);
    if (isCompileError(result)) {
        vectorToList(codes, errorCodes);
        vectorToList(lines, errorLines);
    }
    return result;
    PLX_GUARD_END(runtimeErrorCode(0, kRunErrOutOfMemory))
}
