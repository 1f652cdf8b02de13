// run.cpp - libFuzzer target: a whole run of a script on the headless display.
//
// The input is the script's text (lines split at LF, a CR before it dropped). Each run starts
// on a fresh headless display with no input and a virtual time limit of 5 seconds, so pauses,
// menus and waits for the user end by themselves; whatever the script does, the run must end
// without a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "runtime/interpreter.h"
#include "runtime/run_driver.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024;
constexpr double kVirtualSeconds = 5.0;

std::vector<std::string> splitLines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        char c = char(data[i]);
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    std::string error;
    if (!displayResetHeadless("", error, kVirtualSeconds)) return 0;
    RunContext context;
    std::vector<int32_t> codes, errorLines;
    if (compileScript(splitLines(data, size), context, codes, errorLines) != 0) return 0;
    createObjectStores(context);
    runMainProgram(context);
    return 0;
}
