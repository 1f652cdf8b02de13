// input.cpp - libFuzzer target: the headless display's timed-input parser (--input FILE).
//
// Any bytes as the file's text: the display must either accept them or refuse them with one
// "source:line: problem" line per malformed line (at most 21 lines), and an accepted list must
// play out on the virtual clock without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/display.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInputBytes) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!displayResetHeadless(text, error, 5.0)) {
        check(!error.empty());
        size_t lines = 1;
        for (char c : error) lines += c == '\n';
        check(lines <= 21);
        check(error.rfind("events:", 0) == 0);
        return 0;
    }
    check(error.empty());
    // Play the events: keys, buttons and close, until the 5-second limit ends the run.
    uint8_t key[2];
    int x = 0, y = 0, wheel = 0, buttons = 0;
    for (int i = 0; i < 20000 && !displayQuitRequested(); ++i) {
        displayReadKey(key);
        displayReadMouse(x, y, wheel, buttons);
        displaySleep(1);
    }
    return 0;
}
