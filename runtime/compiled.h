// compiled.h - the compiler's program format and the run context, for the runtime's own files.
//
// The compiler's header and the constructions' both define a global kAngleUnit (256 units per
// degree there, radians per unit here). Every runtime file that needs the compiled program
// includes it through here: the compiler's name is renamed for this inclusion, so the
// constructions can be included beside it.
#pragma once

#define kAngleUnit compiledAngleUnit
#include "compiler/compiler.h"
#include "runtime/run_driver.h"
#undef kAngleUnit

#include "constructions/constructions.h"
#include "drawing/settings.h"
