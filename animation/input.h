// input.h - waiting, input polling and the frame clock.
//
// Every wait of the program (pauses after steps, animation frames, menus, WAIT) goes through
// here, and every one of them can be broken into: the first key or mouse button ends it. A wait
// hands what happened back as the event word of platform/input_event.h, since it ends up in the
// animation routines' C results or in the interpreter's pending event; a poll gives the
// InputEvent itself.
//
// Time and input come from the display backend (platform/display.h), so on the headless backend
// every wait runs on the virtual clock and takes no real time. Once the window has been closed
// (displayQuitRequested()), every wait returns 0 at once; a caller that loops over frames should
// stop when it sees the quit state.
#pragma once

#include <cstdint>

#include "platform/input_event.h"

// What is pending now (one key and the mouse state, InputEvent::fromReads); never blocks.
InputEvent pollInput();

// Waits about `milliseconds` (slices of 20 ms, at least one slice even for 0), polling between
// slices. Returns the event word that ended the wait, or 0 when the time ran out.
int32_t waitMs(int32_t milliseconds);

// Waits until the timer passes `deadline` (seconds), sleeping in slices of at most 10 ms that
// end at the deadline rather than past it, polling after each. Returns the event word that
// ended the wait, or 0 when the time ran out. Sleeps once (at least 1 ms) even for a deadline
// that has passed.
int32_t waitUntil(double deadline);

// The number of frames an animation of `durationSeconds` shows at the frame period
// (settings.frameSeconds): duration / period rounded to nearest, halves to even. Never negative;
// 0 for a non-finite or non-positive duration; capped at kMaxFrames.
int32_t frameSteps(double durationSeconds);
constexpr int32_t kMaxFrames = 1 << 24;

// The frame clock shared by every animation. Construct it when the animation starts, then per
// frame: draw the frame, present the page, and call waitFrame():
//
//     FrameClock clock(duration);
//     for (int32_t count = 1; count <= clock.steps; ++count) {
//         ... draw frame `count` of `clock.steps` and present it ...
//         if (int32_t e = clock.waitFrame()) return e;   // the user broke in
//         if (clock.stopped()) break;                     // window closed: finish at once
//     }
//
// The deadline advances by whole frame periods from the start, not from the end of the drawing,
// so a frame that took too long to draw is followed by frames that do not wait.
struct FrameClock {
    int32_t steps = 0;     // frames the animation shows (frameSteps of the duration)
    double period = 0.05;  // seconds per frame (settings.frameSeconds, at least 1 ms)
    double next = 0;       // timer value at which the current frame's wait ends

    explicit FrameClock(double durationSeconds);

    // Sleeps in 10 ms slices, polling between them, until the timer passes `next`; then moves
    // `next` on by one period. Returns the first non-zero event word at once (without moving
    // `next`), or 0 when the frame's time ran out.
    int32_t waitFrame();

    // True once the window has been closed: the animation should finish without further frames.
    static bool stopped();
};
