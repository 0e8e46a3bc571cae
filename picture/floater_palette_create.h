// The floater list palette, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

// Failure: message 11.
void open_floater_palette();
