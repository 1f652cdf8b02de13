// menu.cpp - the pop-up menu: drawing, the selection, keys and clicks.
//
// Layout: the menu covers (0, 0) to (W - 1, H - 1) of the screen, W = the widest item + 8 and
// H = 20 per item, both cut to the screen's size. Item i is written at (4, 20 i + 2); the
// selected item's glyph cells (not the whole row) take the selection colours. The border is
// raised: light top and left edges, dark right and bottom ones, the shades being the
// background colour plus and minus 0x303030 as plain sums (a carry may cross channels).
#include "animation/menu.h"

#include <algorithm>

#include "animation/input.h"
#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "base/settings.h"
#include "drawing/text.h"
#include "platform/display.h"

namespace {

constexpr int kMenuFontSize = 16;
constexpr int kTextLeft = 4;
constexpr int kTextTop = 2;
constexpr int kWidthMargin = 8;
constexpr uint32_t kShade = 0x303030;
constexpr int kPollMs = 10;
constexpr int kClickShowMs = 1000;  // a clicked choice stays highlighted this long

struct MenuView {
    const std::vector<std::string>& items;
    const Font& font;
    int width;
    int height;
};

// Rows below the menu's bottom edge (a menu taller than the screen) are not drawn.
void writeItem(const MenuView& menu, int index, bool selected) {
    if (int64_t(kMenuRowHeight) * index >= menu.height) return;
    uint32_t ink = selected ? settings.menuSelTextColour : settings.menuTextColour;
    uint32_t back = selected ? settings.menuSelColour : settings.menuColour;
    printText(nullptr, menu.items[size_t(index)], menu.font, kTextLeft,
              kMenuRowHeight * index + kTextTop, ink, back);
    displayMarkDirty();
}

void drawFrame(const MenuView& menu) {
    int w = menu.width, h = menu.height;
    uint32_t light = settings.menuColour + kShade;
    uint32_t dark = settings.menuColour - kShade;
    drawLine(nullptr, 0, 0, w - 1, h - 1, settings.menuColour, LineKind::FilledBox);
    drawLine(nullptr, 0, 0, w - 1, 0, light);
    drawLine(nullptr, 0, 0, 0, h - 1, light);
    drawLine(nullptr, w - 1, 1, w - 1, h - 1, dark);
    drawLine(nullptr, 1, h - 1, w - 1, h - 1, dark);
    for (int i = 0; i < int(menu.items.size()); ++i) writeItem(menu, i, false);
    displayMarkDirty();
}

// Holds until no mouse button is down (the pointer leaving the window counts as released).
void waitForRelease() {
    for (;;) {
        int x, y, wheel, buttons;
        displayReadMouse(x, y, wheel, buttons);
        if (buttons < 1 || displayQuitRequested()) return;
    }
}

// Runs the menu until a choice or a cancel; returns the index or -1.
int32_t runMenu(const MenuView& menu) {
    int last = int(menu.items.size()) - 1;
    int selected = 0;
    writeItem(menu, selected, true);
    for (;;) {
        if (displayQuitRequested()) return -1;
        displaySleep(kPollMs);
        InputEvent event = pollInput();
        bool up = event.isExtended(kScanUp), down = event.isExtended(kScanDown);
        if ((up && selected > 0) || (down && selected < last)) {
            writeItem(menu, selected, false);
            selected += up ? -1 : 1;
            writeItem(menu, selected, true);
        } else if (event.isKey(kKeyEnter)) {
            return selected;
        } else if (event.isKey(kKeyEsc)) {
            return -1;
        } else if (event.isClick() && event.x >= 0 && event.y >= 0) {
            if (event.x >= menu.width || event.y >= menu.height) return -1;
            writeItem(menu, selected, false);
            selected = event.y / kMenuRowHeight;
            writeItem(menu, selected, true);
            displaySleep(kClickShowMs);
            waitForRelease();
            return selected;
        }
        // Any other key leaves the menu open.
    }
}

}  // namespace

int32_t showMenu(const std::vector<std::string>& items) {
    int screenW, screenH, bits;
    displayInfo(screenW, screenH, bits);
    if (items.empty() || screenW < 1 || screenH < 1) return -1;
    const Font& font = builtinFont(false, kMenuFontSize);
    int widest = 0;
    for (const std::string& item : items) widest = std::max(widest, stringWidth(item, font));
    int width = int(std::min<int64_t>(int64_t(widest) + kWidthMargin, screenW));
    int height = int(std::min<int64_t>(int64_t(kMenuRowHeight) * int64_t(items.size()), screenH));
    uint8_t* saved = copyRegion(nullptr, 0, 0, width - 1, height - 1);
    MenuView menu{items, font, width, height};
    drawFrame(menu);
    int32_t choice = runMenu(menu);
    if (saved != nullptr) {
        blit(nullptr, 0, 0, saved, BlitMode::Copy);
        destroyImage(saved);
    }
    displayMarkDirty();
    return choice;
}
