// display.h - the screen and the backend behind it.
//
// The screen is a framebuffer image in memory: 4-byte header (u16 width << 3 | bytes per
// pixel, u16 height) followed by the rows, 2 bytes per pixel in 5-6-5, no padding. Drawing
// code writes into it directly and calls displayMarkDirty(); the backend shows it at the next
// sleep or input poll. A backend is chosen once, before the first window opens:
//  - the SDL2 window, or
//  - the headless run: a virtual clock that sleeps advance at once, input from a timed event
//    file, frames and the final screen written as PNG, and a virtual time limit after which
//    the run ends as if the window had been closed.
// Every timer read and every sleep of the program goes through here.
#pragma once

#include <cstdint>
#include <string>

struct BackendOptions {
    bool headless = false;         // force the headless backend (also chosen when no display)
    std::string inputFile;         // headless: timed input events, one per line
    double maxTimeSeconds = 600;   // headless: virtual time limit
    std::string snapshotPath;      // PNG of the screen as the run leaves it
    std::string framesDir;         // every shown frame as PNG
    int scale = 0;                 // window scale factor; 0 chooses one from the desktop size
};

// Chooses and configures the backend; later calls replace the options. Returns false with a
// message in `error` when the options cannot be honoured (an unreadable input file, say).
bool displayConfigure(const BackendOptions& options, std::string& error);

// Opens the window (or the headless screen) of the given size, or resizes it when open.
// Returns false when the size is refused (see displayMaxSize) or no backend could start.
bool displayOpen(int width, int height);
bool displayIsOpen();

// The framebuffer image, or nullptr when no window is open.
uint8_t* displayScreen();
void displayMarkDirty();

// Width, height and bits per pixel of the window; all 0 when none is open.
void displayInfo(int& width, int& height, int& bitsPerPixel);

void displaySetTitle(const std::string& title);
// Gives the window the application icon: an image of 4 bytes per pixel (0x00RRGGBB).
void displaySetIcon(const uint8_t* image);

// Input. readKey fills 0, 1 or 2 bytes (255 then a scan code for an extended key) and returns
// how many. readMouse gives x, y in framebuffer pixels, wheel and the button mask
// (1 left, 2 right, 4 middle); all -1 when the mouse is unavailable or outside.
int displayReadKey(uint8_t key[2]);
void displayReadMouse(int& x, int& y, int& wheel, int& buttons);
// Drops every key waiting to be read.
void displayFlushKeys();

// Seconds since an arbitrary start, sub-millisecond resolution (virtual when headless).
double displayTimer();
void displaySleep(int milliseconds);

// Set when the window was closed or the headless time limit passed: from then on every wait
// returns at once and the interpreter ends each procedure at its next instruction.
bool displayQuitRequested();

// Writes the screen as a PNG file; false when there is no screen or the file cannot be written.
bool displaySavePng(const std::string& path);
// Called once as the run leaves the screen: writes the snapshot when one was asked for.
void displayTakeSnapshot();
