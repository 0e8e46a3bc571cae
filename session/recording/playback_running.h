// Set while a recorded session or look is being played back.
#pragma once
#include "platform/base/mactypes.h"

extern Boolean playback_running;
