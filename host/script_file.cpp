// script_file.cpp - loading a script file, running it and reporting what went wrong.
//
// The console gets plain lines ("\n"); the report file "plxerror.txt" is written byte for byte
// with CR LF after every line, the last one included. A report from an earlier run never
// survives a later run of a script in the same directory: it is deleted whatever the result.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "compiler/compiler.h"
#include "host/host.h"
#include "include/plexida.h"
#include "runtime/interpreter.h"
#include "runtime/run_driver.h"

namespace {

const char* const kReportName = "plxerror.txt";
const char* const kFirstPassSummary = " Errors in First Pass.";
const char* const kSecondPassSummary = " Errors in Second Pass.";
const char* const kRuntimeError = "Runtime Error in Proc.";
const char* const kErrorWord = "Error ";
const char* const kInLine = " in Line ";
const char* const kReportWritten = "Error Report written to ";
const char* const kMessageIndent = "        ";
const char* const kTitleSuffix = " - Plexida";

// A run result that stands for a finished run: the main program ended, Exit, or END.
bool isCleanResult(int32_t result) { return result == 0 || result == 255; }

bool isCompileError(int32_t result) { return result == -1 || result == -2; }

// Prints one line on the console and files it with CR LF (when the file could be created).
void reportLine(const std::string& text, Console& console, std::FILE* file) {
    console.out << text << '\n';
    if (file == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fwrite("\r\n", 1, 2, file);
}

// The report as a new, empty file. It is never opened through a symbolic link or over a file
// that appeared after the old report was deleted (someone else's file in a shared directory):
// then there is no report, as when it cannot be created at all.
std::FILE* createReportFile(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) close(fd);
    return file;
}

// "Runtime Error in Proc.<proc>: <message>" for a packed run-time error. Errors that only the
// interpreter raises (a menu whose items do not match, calls nested too deeply, a screen of
// no size) have texts of their own there; every other code is the compiler's message.
void reportRuntimeError(int32_t result, Console& console) {
    int32_t proc = result >> 16;
    const char* own = runtimeErrorText(result & 0xFF);
    std::string message = own != nullptr ? std::string(own) : errorMessage(result & 0xFFFF);
    console.out << kRuntimeError << proc << ": " << message << '\n';
}

}  // namespace

Console& standardConsole() {
    static Console console{std::cin, std::cout, std::cerr};
    return console;
}

void waitForEnter(Console& console) {
    console.out.flush();
    std::string ignored;
    std::getline(console.in, ignored);  // end of input ends the wait as well
}

void pressEnterToContinue(Console& console) {
    console.out << "Press Enter to continue." << '\n';
    waitForEnter(console);
}

std::string reportPath(const std::string& scriptPath) {
    size_t sep = scriptPath.find_last_of("/\\");
    if (sep == std::string::npos || sep == 0) return kReportName;
    return scriptPath.substr(0, sep + 1) + kReportName;
}

std::vector<std::string> readScriptLines(const std::string& path, bool* tooLarge,
                                         ScriptLimits limits) {
    if (tooLarge != nullptr) *tooLarge = false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    // Read in blocks and check the size as it grows, so that a device or a file of endless
    // bytes stops at the limit instead of filling the memory.
    std::string text;
    char block[1 << 16];
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        text.append(block, size_t(file.gcount()));
        if (text.size() > limits.bytes) {
            if (tooLarge != nullptr) *tooLarge = true;
            return {};
        }
    }
    // The lines are counted first and the list is made once with room for exactly them: the
    // list that growing by chunks of kLineChunk and cutting at the end would give, without
    // copying it at every chunk (time growing with the square of the number of lines) or
    // holding it twice while it is cut.
    size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n') ++count;
    if (count > limits.lines) {
        if (tooLarge != nullptr) *tooLarge = true;
        return {};
    }
    std::vector<std::string> lines;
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
    return lines;
}

void reportCompileErrors(int32_t result, const std::vector<int32_t>& errorCodes,
                         const std::vector<int32_t>& errorLines, const std::string& scriptPath,
                         Console& console) {
    std::string report = reportPath(scriptPath);
    std::string summary = std::to_string(errorCodes.size()) +
                          (result == -1 ? kFirstPassSummary : kSecondPassSummary);
    unlink(report.c_str());
    std::FILE* file = createReportFile(report);
    reportLine(summary, console, file);
    for (size_t k = 0; k < errorCodes.size(); ++k) {
        int32_t line = k < errorLines.size() ? errorLines[k] : 0;
        reportLine(kErrorWord + std::to_string(errorCodes[k] & 255) + kInLine +
                       std::to_string(line),
                   console, file);
        reportLine(kMessageIndent + errorMessage(errorCodes[k]), console, file);
    }
    if (file != nullptr) std::fclose(file);
    console.out << kReportWritten << report << '\n';
}

int32_t runScriptFile(const std::string& path, std::vector<int32_t>& errorCodes,
                      std::vector<int32_t>& errorLines, Console& console,
                      const ScriptRunner& runner, bool waitAfterError) {
    bool tooLarge = false;
    std::vector<std::string> lines = readScriptLines(path, &tooLarge);
    if (tooLarge) {
        console.err << "plexida: " << path << " is too large (more than "
                    << (kMaxScriptBytes >> 20) << " MB or " << kMaxScriptLines
                    << " lines) and is read as an empty script" << '\n';
    }
    displaySetTitle(path + kTitleSuffix);
    int32_t result = runner(lines, errorCodes, errorLines);
    unlink(reportPath(path).c_str());  // no such file is fine; a directory is never removed
    if (isCleanResult(result)) return 0;
    if (isCompileError(result)) {
        reportCompileErrors(result, errorCodes, errorLines, path, console);
    } else {
        reportRuntimeError(result, console);
    }
    if (waitAfterError) pressEnterToContinue(console);
    console.out.flush();
    return result;
}

// ---- The exported routine --------------------------------------------------------------------

PLX_API int32_t PLXS_RUNSCRIPTFILE(const char* path, Int32List* errorCodes, Int32List* errorLines) {
    std::vector<int32_t> codes = listToVector(errorCodes);
    std::vector<int32_t> lines = listToVector(errorLines);
    int32_t result = runScriptFile(path == nullptr ? "" : path, codes, lines, standardConsole(),
                                   runScript);
    if (isCompileError(result)) {
        vectorToList(codes, errorCodes);
        vectorToList(lines, errorLines);
    }
    return result;
}
