// Interactive transforms of the selection started from the Effects menu:
// rotate, scale and perspective distortion.
#pragma once
#include "platform/base/mactypes.h"

void begin_rotate(SInt16 replay);
void begin_scale(SInt16 replay);
void begin_distort(SInt16 replay);
