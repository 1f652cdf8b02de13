// input.cpp - waiting, input polling and the frame clock.
//
// All time is the display backend's timer (seconds, double) and all sleeping its sleep, so the
// headless backend runs every wait on its virtual clock. The routines keep no state between
// calls; a frame clock's deadline lives in the caller's frame.
#include "animation/input.h"

#include <algorithm>
#include <cmath>

#include "base/settings.h"
#include "platform/display.h"

namespace {

constexpr int kWaitSliceMs = 20;   // slice of a plain wait
constexpr int kFrameSliceMs = 10;  // slice of an animation frame's wait
constexpr double kMinPeriod = 0.001;

}  // namespace

InputEvent pollInput() {
    uint8_t key[2] = {0, 0};
    int count = displayReadKey(key);
    int x = -1, y = -1, wheel = -1, buttons = -1;
    displayReadMouse(x, y, wheel, buttons);
    return InputEvent::fromReads(key, count, x, y, buttons);
}

int32_t waitMs(int32_t milliseconds) {
    if (displayQuitRequested()) return 0;
    double deadline = displayTimer() + milliseconds / 1000.0;
    do {
        displaySleep(kWaitSliceMs);
        if (int32_t e = pollInput().word()) return e;
        if (displayQuitRequested()) return 0;
    } while (displayTimer() <= deadline);
    return 0;
}

int32_t waitUntil(double deadline) {
    if (displayQuitRequested()) return 0;
    do {
        double left = (deadline - displayTimer()) * 1000.0;
        displaySleep(int(std::clamp(std::ceil(left), 1.0, double(kFrameSliceMs))));
        if (int32_t e = pollInput().word()) return e;
        if (displayQuitRequested()) return 0;
    } while (displayTimer() <= deadline);
    return 0;
}

int32_t frameSteps(double durationSeconds) {
    double period = settings.frameSeconds;
    if (!(period >= kMinPeriod)) period = kMinPeriod;  // a zero, negative or NaN period
    double frames = durationSeconds / period;
    if (!(frames > 0)) return 0;  // also NaN
    if (frames >= kMaxFrames) return kMaxFrames;
    return int32_t(std::nearbyint(frames));  // default rounding mode: halves to even
}

FrameClock::FrameClock(double durationSeconds) {
    steps = frameSteps(durationSeconds);
    period = settings.frameSeconds;
    if (!(period >= kMinPeriod)) period = kMinPeriod;
    next = displayTimer() + period;
}

int32_t FrameClock::waitFrame() {
    if (displayQuitRequested()) return 0;
    do {
        displaySleep(kFrameSliceMs);
        if (int32_t e = pollInput().word()) return e;
        if (displayQuitRequested()) return 0;
    } while (displayTimer() <= next);
    next += period;
    return 0;
}

bool FrameClock::stopped() { return displayQuitRequested(); }
