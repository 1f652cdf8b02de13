// stage.cpp - the shared steps of a stage: show and pause.
#include "animation/stage.h"

#include "animation/animate.h"
#include "animation/input.h"
#include "base/settings.h"

void Stage::show() const { presentPage(canvas); }

void Stage::pause() const { event = waitMs(settings.stepPause); }
