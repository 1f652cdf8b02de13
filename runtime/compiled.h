// compiled.h - the compiler's program format and the run context, for the runtime's own files.
#pragma once

#include "compiler/compiler.h"
#include "runtime/run_driver.h"

#include "constructions/constructions.h"
#include "base/settings.h"
