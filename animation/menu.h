// menu.h - the pop-up menu of the MENU statement.
//
// The menu is drawn straight onto the screen at its top-left corner, over whatever is there,
// one 20-pixel row per item in the 16-pixel sans font, and the covered screen area is put back
// when it closes. It is modal: it polls the keyboard and the mouse every 10 ms until the user
// chooses (Up, Down, Enter, or a click on an item) or cancels (Esc, or a click outside).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Height of one menu row in pixels.
inline constexpr int kMenuRowHeight = 20;

// Shows the items (byte strings, Windows-1252) and returns the index of the chosen one, or -1
// when the menu was cancelled, when there are no items, when no window is open or when the
// window was closed meanwhile.
int32_t showMenu(const std::vector<std::string>& items);
