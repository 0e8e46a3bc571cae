// The current floater library (portfolio): its file name and volume, as
// opening a portfolio leaves them.
#pragma once
#include "platform/base/mactypes.h"

extern Str255 floater_library_name;  // length-prefixed; empty while none is open
extern SInt16 floater_library_volume;
