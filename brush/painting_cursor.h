// The painting cursor: the brush's cursor over the canvas, one of the 33 the
// preferences offer.
#pragma once
#include "platform/base/mactypes.h"

// The cursor resource of painting cursor number n (1..33), 0 outside.
SInt16 painting_cursor_id(SInt16 n);
// Shows the painting cursor the preferences chose; none outside 1..33.
void set_painting_cursor();
