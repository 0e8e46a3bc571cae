// Lengths in the measuring units the dialogs offer, converted through a
// resolution in pixels per inch, and single-precision rounding helpers.
#pragma once
#include "platform/base/mactypes.h"

// Unit indexes (also the items of string list 6 that name them).
enum : SInt16 {
  unit_pixels = 1,
  unit_inches = 2,
  unit_centimetres = 3,
  unit_points = 4,
  unit_picas = 5,
  unit_columns = 6,
  unit_percent = 7,  // of a reference length given by the caller
};

// A zero resolution or reference (which would divide by zero) gives 0.
double to_pixels(double value, SInt16 unit, double resolution, double reference);
double from_pixels(double value, SInt16 unit, double resolution, double reference);

double cm_to_inches(double cm);
double inches_to_cm(double inches);

// The value rounded to single precision (out-of-range values saturate to
// the largest single).
double to_single(double value);
double narrow_to_single(double value);
// Nearest integer, halves away from zero, after rounding to single
// precision; saturates to -32768 ... 32767 (NaN gives 0).
SInt16 round_to_int(double value);
