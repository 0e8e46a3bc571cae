// The open resource files that hold recorded sessions and brush looks.
#pragma once
#include "platform/base/mactypes.h"

extern SInt16 session_library_file;  // refNum, -1 when none is open
extern SInt16 looks_library_file;    // refNum, -1 when none is open
extern SInt16 session_library_volume;  // the volume each library lives on
extern SInt16 looks_library_volume;
