// compiled.h - the compiler's program format and the run context, for the runtime's own files.
//
// The compiler's header shares three global names with others: lowHalf / highHalf with the
// drawing settings (same signature, same meaning) and kAngleUnit with the constructions (256
// there, radians per unit here). Every runtime file that needs the compiled program includes it
// through here: the compiler's three names are renamed for this inclusion, so the settings and
// the constructions can be included beside it.
#pragma once

#define lowHalf compiledLowHalf
#define highHalf compiledHighHalf
#define kAngleUnit compiledAngleUnit
#include "compiler/compiler.h"
#include "runtime/run_driver.h"
#undef lowHalf
#undef highHalf
#undef kAngleUnit

#include "constructions/constructions.h"
#include "drawing/settings.h"
