// The user's name kept with the preferences; every recorded session starts
// with it.
#pragma once
#include "platform/base/mactypes.h"

extern Str255 artist_name;  // length-prefixed, empty until the user gives one
