// The 16.16 arithmetic of the outline loops, written for speed: the length
// of a vector in floating point, and the Toolbox's rounding FixDiv (halves
// away from zero, saturating) in 64 bits where its operands allow.
#pragma once
#include <cmath>
#include <cstdint>

#include "platform/base/mactypes.h"
#include "platform/osutils/fixmath.h"

inline Fixed outline_length(Fixed dx, Fixed dy) {
  const double l = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
  return l >= 2147483647.0 ? Fixed(0x7FFFFFFF) : Fixed(l + 0.5);
}

inline Fixed outline_fix_div(Fixed x, Fixed y) {
  if (y == 0 || x > 0x7FFF0000 || x < -0x7FFF0000) return FixDiv(x, y);
  const int64_t n = int64_t(x) * 65536;
  const int64_t ad = y < 0 ? -int64_t(y) : int64_t(y);
  const int64_t an = n < 0 ? -n : n;
  int64_t q = (2 * an + ad) / (2 * ad);
  if ((n < 0) != (y < 0)) q = -q;
  if (q > 0x7FFFFFFF) return Fixed(0x7FFFFFFF);
  if (q < -int64_t(0x80000000)) return Fixed(0x80000000u);
  return Fixed(q);
}
