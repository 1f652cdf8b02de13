// interpreter.h - running a compiled script: the main program, the closing logo, and the
// run-time errors the interpreter raises.
//
// A result is 0 (the main program ended, or the user chose Exit), 255 (END) or a run-time
// error: the error number in bits 0-7, the number of the procedure in which it happened in
// bits 16-31 (0 = the main program). Errors travel up through every CALL unchanged, so the
// console line names the procedure where the fault lies.
#pragma once

#include <cstdint>

struct RunContext;

// Run-time error numbers (bits 0-7 of a result).
enum RuntimeError : int32_t {
    kRunErrMenuWithoutEnd = 32,     // "MENU without ENDMENU"
    kRunErrTooManyMenuItems = 33,   // "Too many MENUITEMs"
    kRunErrMenuItemCount = 129,     // the MENUITEMs found differ from the MENU's count
    kRunErrCallsTooDeep = 130,      // CALLs nested deeper than kMaxCallDepth, or out of memory
    kRunErrScreenSize = 131,        // SCREEN or WINDOW with a width or height below 1
    kRunErrTrailMemory = 132,       // trails would take the held copies beyond kMaxHeldBytes
    kRunErrOutOfMemory = 133,       // memory ran out anywhere else in the run
};

// The window title is the lesson's name (its path, or the text of TITLE) followed by this.
inline constexpr const char* kTitleSuffix = " - Plexida";

// Result of END, passed up through every CALL.
constexpr int32_t kEndResult = 255;

// Calls may nest this deep (the main program is level 0).
constexpr int32_t kMaxCallDepth = 100;
// Every invocation keeps copies of the page and of the object stores for Replay, and an
// ANIMATION its trails; a call that would take the copies held by all invocations together
// beyond this fails like a too deep one, and a trail that would ends the run with
// kRunErrTrailMemory.
// 100 levels on the default page with a few thousand objects fit well below it; on a
// 4096 x 4096 screen (two 32 MiB page copies a level) calls stop after four levels.
constexpr int64_t kMaxHeldBytes = int64_t{256} << 20;

// Packs a run-time error raised in procedure `block`.
constexpr int32_t runtimeErrorCode(int32_t block, int32_t number) {
    return int32_t((uint32_t(block) << 16) | uint32_t(number & 0xFF));
}

// The message of a run-time error number that the compiler's message table lacks (129 to
// 133), or nullptr for the others.
const char* runtimeErrorText(int32_t number);

// Runs block 0, the main program, of a compiled context whose object stores exist: pace 0, no
// page yet, caller reference 0. The window opens at the first drawing. Returns the main
// program's result.
int32_t runMainProgram(RunContext& context);

// The end of every run: the logo centred on the screen (nothing to show when no window was
// ever opened), a wait of 2000 ms that a key press ends early, then the keyboard buffer emptied.
void showClosingLogo();
