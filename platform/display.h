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
//
// Tests run on the headless backend in-process: call displayResetHeadless() first (fresh virtual
// clock at 0, no window, no quit state, the given timed events), then use the display as the
// program does; displayFrameCount(), displayLastFrame() and displaySetFrameHook() show what was
// presented. Nothing here is thread-safe: the program has one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BackendOptions {
    bool headless = false;         // force the headless backend (also chosen when no display)
    std::string inputFile;         // headless: timed input events, one per line
    double maxTimeSeconds = 600;   // headless: virtual time limit
    std::string snapshotPath;      // PNG of the screen as the run leaves it
    std::string framesDir;         // every shown frame as PNG: frame-<number>-<ms>ms.png (number
                                   // from 1, 6 digits; ms since the configuration, virtual when
                                   // headless, 9 digits); a missing folder is made
    int scale = 0;                 // window scale factor; 0 chooses one from the desktop size, a
                                   // factor too large for the desktop is capped with a warning
    bool fullscreen = false;       // the window fills the desktop, the picture centred on black
};

// Chooses and configures the backend; later calls replace the options. Returns false with a
// message in `error` when the options cannot be honoured (an unreadable input file, a malformed
// event line: "events.txt:3: unknown key name \"Foo\"", a frames folder that cannot be made).
// The SDL window is chosen unless `headless` is set or no display answers (no DISPLAY, or SDL
// fell back to its invisible drivers); inputFile and maxTimeSeconds act on the headless backend
// only.
// Every call starts afresh: an open window is closed, the quit state and the frame count are
// cleared. Without any call the first use of the display chooses as for default options.
//
// Input file: a regular file of at most kMaxInputBytes (anything else is refused before it is
// read); every malformed line is reported, one "file:line: problem" per line of `error`.
// One event per line, "<ms> <event>", times in virtual milliseconds from the start;
// blank lines and lines starting with '#' are ignored; events at equal times keep file order.
//   <ms> key <k>           k: one character (a, A, 5, ...), #<code> for a byte (#176), or a name:
//                          Enter Esc Tab Backspace Space Up Down Left Right PageUp PageDown Home
//                          End Insert Delete F1..F12 (names in any case)
//   <ms> down <x> <y> [b]  button b pressed at (x, y): 1 left (default), 2 right, 4 middle, or
//                          left/right/middle; x and y are framebuffer pixels, not clipped
//   <ms> move <x> <y>      the pointer moves (the buttons keep their state)
//   <ms> up                every button released
//   <ms> close             the window is closed (quit state)
bool displayConfigure(const BackendOptions& options, std::string& error);
constexpr size_t kMaxInputBytes = size_t{4} << 20;

// Name of the backend in use: "sdl", "headless", or "" before any is chosen.
const char* displayBackendName();

// Closes the window and releases the backend (SDL); the next use chooses one again.
void displayShutdown();

// The largest window displayOpen accepts (4096 x 4096); the smallest is 1 x 1.
void displayMaxSize(int& width, int& height);

// Opens the window (or the headless screen) of the given size, or resizes it when open.
// Returns false when the size is refused (see displayMaxSize) or no backend could start.
bool displayOpen(int width, int height);
bool displayIsOpen();

// The framebuffer image, or nullptr when no window is open. The buffer moves when displayOpen
// resizes the window: fetch it again after that. A resize keeps the overlapping top-left part
// of the picture and fills the rest with black.
uint8_t* displayScreen();
// The screen changed (anywhere): the next present shows it.
void displayMarkDirty();
// A rectangle of the screen in pixels; empty when width or height is 0 or less.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};
// The columns [left, right) of one screen row; empty when right <= left. `exact`: the row was
// changed since the last present only by one image put on the screen, so columns left and
// right - 1 both differ from what the row showed then (the span is the box of its changes).
struct ScreenRowSpan {
    int left = 0, right = 0;
    bool exact = false;
};
// The screen changed only inside `changed` (clipped to the screen; an empty one still asks for a
// present). The rectangles marked since the last present are united and handed to the recorder,
// which then looks for changes only there; whoever writes elsewhere calls displayMarkDirty().
void displayMarkChanged(const ScreenRect& changed);
// Copies an image of 2 bytes a pixel (5-6-5) onto the screen with its top left at (x, y),
// clipped to the screen, writing only the pixels that differ, and marks just the rectangle that
// changed. False (and nothing done) when no screen is open or the image has other pixels.
bool displayPutImage(const uint8_t* image, int x, int y);
// Shows the framebuffer now if it changed since it was last shown (the sleeps and input reads
// do this themselves).
void displayPresent();

// The colour a framebuffer pixel shows as 0x00RRGGBB: each 5-6-5 channel widened by bit
// replication (0xFFFF gives 0xFFFFFF, 0xF800 pure red). Window, PNG files and recordings agree.
inline uint32_t expand565(uint16_t p) {
    uint32_t r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Width, height and bits per pixel of the window; all 0 when none is open.
void displayInfo(int& width, int& height, int& bitsPerPixel);

void displaySetTitle(const std::string& title);
// Passes on text the lesson writes on the screen (TEXT), so the web page can have a screen
// reader speak it; the window and the headless run ignore it.
void displayAnnounce(const std::string& text);
// Gives the window the application icon: an image of 4 bytes per pixel (0x00RRGGBB) whose
// pixels of the mask colour 0xFF00FF are see-through (alpha 0) in the window manager's icon.
void displaySetIcon(const uint8_t* image);

// Input. readKey fills 0, 1 or 2 bytes (255 then a scan code for an extended key) and returns
// how many. readMouse gives x, y in framebuffer pixels, wheel and the button mask
// (1 left, 2 right, 4 middle); all -1 when the mouse is unavailable or outside.
//  - Ordinary keys are single Windows-1252 bytes (Enter 13, Esc 27, Tab 9, Backspace 8,
//    Ctrl+A..Ctrl+Z 1..26; platform/input_event.h names them). Extended keys are 255 then the
//    PC set-1 scan code: Home 71, Up 72, Page Up 73, Left 75, Right 77, End 79, Down 80,
//    Page Down 81, Insert 82, Delete 83, F1..F10 59..68, F11 87, F12 88.
//  - A press is latched: the next readMouse reports the button down once even if it was
//    released again before that read, at the position where it went down.
//  - The wheel is the sum of wheel steps since the last read (up positive).
//  - A loop waiting for the buttons to be released must test `buttons < 1`, not `buttons == 0`:
//    the mask is -1 while the pointer is outside and after the window was closed.
//  - Each read counts as a poll: on the headless backend it advances the virtual clock by 1 ms;
//    on the window a read that follows another read of the same kind (key or mouse) without a
//    sleep in between first sleeps 1 ms, so a polling loop never spins a core.
int displayReadKey(uint8_t key[2]);
void displayReadMouse(int& x, int& y, int& wheel, int& buttons);
// Drops every key waiting to be read.
void displayFlushKeys();

// Seconds since an arbitrary start, sub-millisecond resolution (virtual when headless: whole
// milliseconds from 0 at the last configuration; reading it does not advance it).
double displayTimer();
// Sleeps at least 1 ms; returns at once in the quit state. Shows the framebuffer first if it
// changed. Headless: advances the virtual clock by the time and applies the events due.
void displaySleep(int milliseconds);
// For long stretches of computing that never wait: gives the backend a turn (a 1 ms sleep).
// On the headless run the virtual clock moves only when something waits, so once the clock has
// stood still for 50 ms of real computing, it is moved on by that real time: a run that only
// computes still ends near its time limit. Runs that wait now and then keep their
// deterministic clock.
void displayYield();

// Every script run begins here: on the headless backend the virtual time limit counts afresh
// from now, and a quit state that an earlier run's time limit left is cleared (a close event
// from the input stays). The limit belongs to a run, not to the process.
void displayStartRun();

// Set when the window was closed or the headless time limit passed: from then on every wait
// returns at once and the interpreter ends each procedure at its next instruction.
bool displayQuitRequested();

// Interrupts (the host's file watcher): a check asked at every key or mouse read and every
// sleep; when it answers true the quit state is set, so the run ends as if the window had been
// closed, but displayInterrupted() tells the two apart and displayClearInterrupt() ends that
// quit state for the next run (a window closed meanwhile stays closed). nullptr removes the
// check; it survives reconfiguration.
using DisplayInterruptCheck = bool (*)(void* user);
void displaySetInterruptCheck(DisplayInterruptCheck check, void* user);
bool displayInterrupted();
void displayClearInterrupt();

// Writes the screen as a PNG file (8-bit RGB, each 5-6-5 channel widened by bit replication);
// false when there is no screen or the file cannot be written.
bool displaySavePng(const std::string& path);
// Called once as the run leaves the screen: shows the last changes and writes the snapshot when
// one was asked for. False (with displayLastError()) when the snapshot could not be written.
bool displayTakeSnapshot();
// In the web build, the framebuffer image (with its header) as displayTakeSnapshot last saw it,
// whether or not a file was asked for; empty before that (the web page shows it again when a
// lesson has ended). Always empty in other builds, where nothing reads it.
const std::vector<uint8_t>& displaySnapshotImage();
// The last failure of the display that had no caller to report to (a snapshot or frame that
// could not be written), or "".
std::string displayLastError();

// ---- The recorder ----------------------------------------------------------------------------
// An output fed with the frames the screen shows (the --record recorder): `frame` sees every
// presented frame (5-6-5 rows, no header) with the timer value and the rectangle outside which
// nothing changed since the frame before (the whole screen for the first frame after the recorder
// was set or the screen was resized) and, for each of the `height` rows, the columns outside
// which nothing changed in that row (`rows` nullptr when the whole screen was marked); `end` is called once, from
// displayTakeSnapshot, as the run leaves the screen, and a false return with its message is
// kept as displayLastError(). nullptr removes it; it survives reconfiguration.
struct DisplayRecorder {
    void (*frame)(const uint16_t* pixels, int width, int height, const ScreenRect& changed,
                  const ScreenRowSpan* rows, double seconds);
    bool (*end)(double seconds, std::string& error);
};
void displaySetRecorder(const DisplayRecorder* recorder);

// ---- Test support --------------------------------------------------------------------------
// Restarts on the headless backend: virtual time 0, no window, no quit state, frame count 0,
// and the events given as text in the input-file format. False with `error` set for a malformed
// event line (the backend is then headless with no events).
bool displayResetHeadless(const std::string& events, std::string& error,
                          double maxTimeSeconds = 600);
inline bool displayResetHeadless(const std::string& events = "") {
    std::string error;
    return displayResetHeadless(events, error);
}
// Adds events (input-file format, absolute virtual times) to the headless run; events whose
// time has already passed apply at the next read. False with `error` for a malformed line.
bool displayFeedEvents(const std::string& events, std::string& error);
// Frames presented (framebuffer shown after a change) since the last configuration.
int displayFrameCount();
// Headless after displayResetHeadless: the framebuffer image (with its header) as last
// presented; empty before the first (and always after displayConfigure: a program run keeps
// no copy of its frames).
const std::vector<uint8_t>& displayLastFrame();
// Called with every presented frame: the framebuffer image (with its header) and the timer
// value. nullptr removes the hook. The hook survives reconfiguration.
using DisplayFrameHook = void (*)(const uint8_t* image, double seconds, void* user);
void displaySetFrameHook(DisplayFrameHook hook, void* user);
