#include "picture/floater_library_globals.h"

Str255 floater_library_name = {0};
SInt16 floater_library_volume = 0;
