// The elliptical kernel of the soften, highpass, sharpen and motion blur
// filters: per kernel row the span of offsets it covers. A circle for the
// first three, a thin ellipse at an angle for motion blur.
#pragma once
#include "platform/base/mactypes.h"

constexpr SInt16 kMaxKernelRows = 201;

struct KernelSpan {
  SInt16 dy;     // row offset from the output row
  SInt16 left;   // first column offset
  SInt16 count;  // pixels in the span
};

struct KernelShape {
  KernelSpan rows[kMaxKernelRows];
  SInt16 row_count = 0;
  SInt32 pixel_count = 0;  // N, the sum of the span lengths
  SInt16 leftmost = 0;     // smallest left offset
  SInt16 rightmost = 0;    // largest last column offset
};

// The kernel for radius r (1..100), angle a (radians) and thinness t
// (0.01..1); soften, highpass and sharpen pass angle 0 and thinness 1.
// The terms are kept as 32-bit floats, as the filters have always had them.
void build_kernel_shape(KernelShape* shape, float radius, float angle, float thinness);
