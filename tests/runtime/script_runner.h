// script_runner.h - runs a lesson script in-process on the headless display and checks the
// expectations written beside it.
//
// Expectations are comment lines of the script (or of a side file) that start with "'!":
//   '! input <ms> <event>            a timed input event (the headless event-file format:
//                                    "key Enter", "down 100 200", "move 5 6", "up", "close")
//   '! max-time <seconds>            virtual time limit of the run (default 600)
//   '! result <n>                    the run's result (decimal or 0x hex; default 255, END)
//   '! console <text>                a line the host prints (all of them, in order; none
//                                    expected when no such line is given)
//   '! console-start <text>          the host's output starts with this text
//   '! point <name> <x> <y>          the point's coordinates when the main program ends (±0.01)
//   '! point <name> undefined
//   '! circle <name> <x> <y> <r>     the circle's centre and radius when the main program ends
//   '! line <name> <x> <y> <dx> <dy> the line's anchor and direction (direction compared as a
//                                    direction: parallel and of the same sense)
//   '! line <name> undefined
//   '! pixel <when> <x> <y> <RRGGBB> the screen pixel at virtual time <when> ms (the last frame
//                                    shown by then) or "end" (the screen as the main program
//                                    leaves it), compared as 5-6-5 pixels
//   '! count <when> <x0> <y0> <x1> <y1> <RRGGBB> <min> [<max>]
//                                    pixels of that colour in the inclusive rectangle
//   '! time <min> <max>              virtual ms at which the main program ended
//   '! frames <min> [<max>]          frames presented during the run
//   '! ended                         the main program ended by itself (not by the time limit)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/run_driver.h"

namespace scripttest {

struct PixelCheck {
    std::string when;  // "end" or milliseconds
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t colour = 0;
    bool counting = false;
    int min = 1, max = -1;
    std::string line;  // as written, for messages
};

struct Expectations {
    std::string input;                 // event lines for the headless display
    double maxTime = 600;
    int32_t result = 255;  // END, the usual end of a main program
    std::vector<std::string> console;
    std::string consoleStart;
    std::vector<std::vector<std::string>> objects;  // point / circle / line checks, split
    std::vector<PixelCheck> pixels;
    double timeMin = -1, timeMax = -1;
    int framesMin = -1, framesMax = -1;
    bool ended = false;
};

// Reads the "'!" lines of a text. Returns false with a message for a line it cannot read.
bool parseExpectations(const std::string& text, Expectations& out, std::string& error);

struct RunOutcome {
    int32_t result = 0;
    std::string console;
    RunContext context;                         // the stores as the main program left them
    std::vector<uint8_t> endScreen;             // the screen at that moment (image with header)
    std::map<std::string, std::vector<uint8_t>> frames;  // the frame shown at each asked time
    double endMillis = 0;
    int frameCount = 0;
    bool quit = false;                          // the run was ended by the time limit or a close
};

// Runs the script file through the host's error reporting, with the given expectations'
// input and time limit. Collects the frames the pixel checks ask for.
RunOutcome runScriptInProcess(const std::string& path, const Expectations& expect);

// Checks every expectation; returns the failures, one line each.
std::vector<std::string> checkExpectations(const Expectations& expect, const RunOutcome& run);

// Whole file as text; "" when it cannot be read.
std::string readText(const std::string& path);

// The .plx files directly in a folder, sorted by path.
std::vector<std::string> scriptFilesIn(const std::string& folder);

// A test name for a script: the file's stem with every character other than a letter or digit
// made '_'.
std::string scriptTestName(const std::string& path);

// The 5-6-5 pixel of an image with header at (x, y); 0 outside.
uint16_t pixelAt(const std::vector<uint8_t>& image, int x, int y);

}  // namespace scripttest
