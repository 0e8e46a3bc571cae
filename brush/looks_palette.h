// The looks palette and the current looks library (saved brush looks).
#pragma once
#include "platform/base/mactypes.h"

extern Str255 looks_library_name;

// Makes the file the current looks library (read-write); the previous one
// is closed unless it is the settings file or the same file. On failure
// message 117 and the previous library stays. The current resource file is kept.
Boolean open_looks_library(ConstStringPtr name, SInt16 volume);

// Start-up, after the looks library is open.
void create_looks_palette();
