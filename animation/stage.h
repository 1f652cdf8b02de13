// stage.h - the stage a construction or an instrument move plays on.
//
// A Stage is where the drawing goes (its canvas), the pace it is drawn at (its mode) and the
// event word pending for it. It offers the steps every construction shares by name: show the
// canvas, pause, pause only while no event has come. Once its event is non-zero, every later
// "pause if quiet" and every animation made conditional on a quiet event is skipped; the plain
// drawing steps still run.
//
// The event is a reference to whoever keeps it (the interpreter's pending event, a C caller's
// event argument), so a stage passed by const reference still reports what interrupted it.
#pragma once

#include <cstdint>

#include "drawing/canvas.h"

// The pace a construction is drawn at.
enum ConstructionMode : int32_t {
    kAtOnce = 0,        // draw the result at once
    kStepByStep = 1,    // show the page and pause after each step
    kInstruments = 2,   // animate with pencil, ruler, compass, set square and protractor
    kComputeOnly = 4,   // (any other value) draw nothing
};

struct Stage {
    Canvas canvas;
    int32_t mode;
    int32_t& event;

    // Presents the canvas: blits it whole onto the screen at its position.
    void show() const;
    // Waits settings.stepPause unless the user acts first; the event is what ended the wait.
    void pause() const;
    void pauseIfQuiet() const {
        if (event == 0) pause();
    }
    bool quiet() const { return event == 0; }
};
