// realwindow_app.cpp - a small program on the display layer for the real-window test.
//
// Opens the window (title with non-ASCII letters, the application icon), draws colour patches
// and text in the twelve built-in fonts, then waits for input and prints one line per event word:
//   ready                      once the first picture is on the screen
//   key B0 [B1] word W         a key (bytes in decimal)
//   click X Y B word W         a click in framebuffer pixels; a 5 x 5 magenta square is drawn
//                              centred on it so a screenshot shows where it landed
//   resized                    after the key "s": the window was reopened at 800 x 600 (the
//                              old picture kept at the top left, the new part filled grey)
//   closed                     the window was closed; the program then ends with status 0
// Options: --scale N (0 chooses from the desktop), --seconds S (gives up after S seconds with
// status 3, so a broken test cannot hang).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "animation/input.h"
#include "drawing/fonts.h"
#include "base/settings.h"
#include "platform/display.h"
#include "plexida.h"

namespace {

void fillRect(int x0, int y0, int x1, int y1, uint16_t colour) {
    int width = 0, height = 0, bits = 0;
    displayInfo(width, height, bits);
    uint8_t* screen = displayScreen();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            std::memcpy(screen + 4 + (size_t(y) * width + x) * 2, &colour, 2);
        }
    displayMarkDirty();
}

// The colour patches the screenshot is checked against (5-6-5 values).
void drawPatches() {
    fillRect(0, 0, 639, 479, 0xFFFF);
    fillRect(20, 20, 69, 69, 0xF800);
    fillRect(80, 20, 129, 69, 0x07E0);
    fillRect(140, 20, 189, 69, 0x001F);
    fillRect(200, 20, 249, 69, 0xB596);
    fillRect(260, 20, 309, 69, 0x0821);
}

// A line in each of the twelve fonts: sans on the left, greek on the right, black on the
// page (the mask colour as back colour leaves the page showing through).
void drawFonts() {
    uint8_t* screen = nullptr;
    const uint32_t ink = 0, back = 0xFF00FF;
    for (int family = 0; family < 2; ++family) {
        int32_t x = family ? 330 : 10, y = 90;
        for (int size : kFontSizes) {
            const char* text = family ? "abgdpqw" : "Plx \xB0 Ag";
            PLXD_PRINT(&screen, text, &builtinFont(family == 1, size), &x, &y, &ink, &back);
            y += size + 6;
        }
    }
}

void report(int32_t event) {
    InputEvent e = InputEvent::fromWord(event);
    if (e.kind == InputEvent::Key) {
        std::printf("key %d", e.bytes[0]);
        if (e.bytes[1] != 0) std::printf(" %d", e.bytes[1]);
    } else {
        std::printf("click %d %d %d", e.x, e.y, e.buttons);
        fillRect(e.x - 2, e.y - 2, e.x + 2, e.y + 2, 0xF81F);
    }
    std::printf(" word %08X\n", uint32_t(event));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    BackendOptions options;
    double seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--scale") == 0) options.scale = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    }
    std::string error;
    if (!displayConfigure(options, error) || std::strcmp(displayBackendName(), "sdl") != 0) {
        std::fprintf(stderr, "no window: %s (backend \"%s\")\n", error.c_str(), displayBackendName());
        return 2;
    }
    displaySetTitle("Fen\xC3\xAAtre r\xC3\xA9" "elle \xE2\x80\x93 Plexida");
    if (!displayOpen(640, 480)) {
        std::fprintf(stderr, "cannot open the window\n");
        return 2;
    }
    PLX_INIT();
    displaySetIcon(static_cast<const uint8_t*>(settings.iconHandle));
    drawPatches();
    drawFonts();
    displayPresent();
    std::printf("ready\n");
    std::fflush(stdout);

    double giveUp = displayTimer() + seconds;
    while (!displayQuitRequested()) {
        if (displayTimer() > giveUp) return 3;
        int32_t event = waitMs(50);
        if (event == 0) continue;
        report(event);
        if (event == 0x40000000 + 's') {
            if (!displayOpen(800, 600)) return 4;
            fillRect(640, 0, 799, 599, 0x8410);
            fillRect(0, 480, 639, 599, 0x8410);
            displayPresent();
            std::printf("resized\n");
            std::fflush(stdout);
        }
    }
    std::printf("closed\n");
    std::fflush(stdout);
    displayShutdown();
    return 0;
}
