// One point of a stroke as the stroke engine and session streams hold it.
#pragma once
#include "platform/base/mactypes.h"

// A recorded brush point: six 32-bit values.
struct StrokePoint {
  Fixed x;         // 16.16 picture pixels
  Fixed y;
  SInt32 time;     // ticks
  Fixed pressure;  // 0 .. 1.0
  Fixed tilt;      // 16.16 fractions
  Fixed bearing;   // fraction of a full turn
};
