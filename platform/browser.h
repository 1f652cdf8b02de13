// browser.h - the display in a web page (WebAssembly build only).
//
// The page owns a <canvas> of the framebuffer's size and a small object, `Module.plxPage`, that
// the backend calls to open, show and title the picture (see web/shell.html). The page feeds
// input back through the functions below, which the web entry exports.
#pragma once

#include <cstdint>

// How many times faster than the wall clock lessons run (1 normal; a test or a preview may ask
// for more). Takes effect at the next start of the backend. Clamped to 1..1000.
void browserSetSpeed(double speed);

// Input from the page. Coordinates are framebuffer pixels; buttons 1 left, 2 right, 4 middle.
void browserKey(int first, int second);           // second 0: a one-byte key
void browserMouseDown(int x, int y, int button);
void browserMouseUp(int x, int y, int button);
void browserMouseMove(int x, int y);
void browserMouseLeave();
void browserWheel(int steps);                     // up positive

// The framebuffer as 0xAABBGGRR words (RGBA bytes in memory) through the same 5-6-5 table as
// the window; fills `width` and `height`. nullptr when no window is open. Valid until the
// next call or the next change of the window's size.
const uint32_t* browserPixelsRgba(int& width, int& height);
