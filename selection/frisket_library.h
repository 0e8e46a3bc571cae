// The current frisket library, named in the preferences.
#pragma once
#include "platform/base/mactypes.h"

// Opens a frisket library read-write and makes it current; on failure
// message 119 and the previous library stays.
Boolean open_frisket_library(ConstStringPtr name, SInt16 volume);

// The frisket library dialog of the frisket palette.
void run_frisket_library_dialog();
