// module_loader.h - finds and opens plexida's own modules: the window (plexida-sdl.so) and the
// figure export (plexida-export.so). Only a module links the large libraries behind it (SDL2 and
// the display and sound libraries; cairo and FreeType), so a run that needs neither maps none
// of them, and a machine without them still runs everything else.
#pragma once

#include <string>

// Opens the module file `fileName` and returns the dlopen handle, or nullptr. Looked for, in
// this order:
//   1. the file named by the environment variable `envVar`, when it is set (and nowhere else);
//   2. beside the program or the library that holds this code, in a "plexida" folder there,
//      and in <that folder>/../<libdir>/plexida (an installed bin/plexida);
//   3. the dynamic loader's own search by bare name (the build tree's run path);
//   4. the installation's <libdir>/plexida.
// The search ends at the first file that is there: `error` is empty when none was found, and
// holds the loader's reason when one was found but could not be loaded.
void* openPlexidaModule(const char* fileName, const char* envVar, std::string& error);
