// The Toolbox fixed-point routines: 16.16 Fixed, 2.30 Fract. Results are
// rounded to nearest; overflow saturates to 0x7FFFFFFF or 0x80000000 by
// sign, and division by zero answers 0x80000000 for a negative dividend,
// else 0x7FFFFFFF (FixRatio: 0x80000001 for a negative numerator).
#pragma once
#include <cstdint>

#include "platform/base/mactypes.h"

Fixed FixRatio(SInt16 numer, SInt16 denom);
// Inline: effects call them for every pixel. The 16.16 product and
// quotient fit 64 bits.
inline Fixed FixMul(Fixed a, Fixed b) {
  const int64_t n = int64_t(a) * b;
  const int64_t mag = int64_t(((n < 0 ? uint64_t(-n) : uint64_t(n)) + 0x8000) >> 16);
  const int64_t v = n < 0 ? -mag : mag;
  return v > 0x7FFFFFFF ? Fixed(0x7FFFFFFF) : v < -0x7FFFFFFF - 1 ? Fixed(0x80000000u) : Fixed(v);
}
inline Fixed FixDiv(Fixed x, Fixed y) {
  if (y == 0) return x < 0 ? Fixed(0x80000000u) : Fixed(0x7FFFFFFF);
  const uint64_t un = x < 0 ? uint64_t(-int64_t(x)) : uint64_t(x);
  const uint64_t ud = y < 0 ? uint64_t(-int64_t(y)) : uint64_t(y);
  const int64_t q = int64_t(((un << 17) + ud) / (2 * ud));
  const int64_t v = (x < 0) != (y < 0) ? -q : q;
  return v > 0x7FFFFFFF ? Fixed(0x7FFFFFFF) : v < -0x7FFFFFFF - 1 ? Fixed(0x80000000u) : Fixed(v);
}
// Nearest integer, halves rounded up (4.5 -> 5, -3.5 -> -3); saturates to 16 bits.
SInt16 FixRound(Fixed x);

Fract FracMul(Fract x, Fract y);
Fract FracDiv(Fract x, Fract y);
// x is taken as unsigned (0 ... 4 - 2^-30).
Fract FracSqrt(Fract x);
Fract FracSin(Fixed x);  // x in radians
Fract FracCos(Fixed x);
// The angle of (x, y) in radians, -pi ... pi, with the Toolbox's pi/4 of
// 0xC910 (pi = 0x32440); 0 for (0, 0).
Fixed FixATan2(SInt32 x, SInt32 y);

SInt32 Fix2Long(Fixed x);  // nearest, halves up
Fixed Long2Fix(SInt32 x);
Fract Fix2Frac(Fixed x);
Fixed Frac2Fix(Fract x);
double Fix2X(Fixed x);
Fixed X2Fix(double x);
double Frac2X(Fract x);
Fract X2Frac(double x);
