// The light list of the lighting effect.
#pragma once
#include "platform/base/mactypes.h"

// Start-up: no lights, ambient 0.3, exposure 1.
void reset_lights();
