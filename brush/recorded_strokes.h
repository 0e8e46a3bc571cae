// Recorded strokes: the point buffer, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

// Failure: message 11 and the program ends.
void alloc_stroke_points();
