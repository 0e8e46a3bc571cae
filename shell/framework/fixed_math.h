// The program's own 16.16 and 2.30 arithmetic: truncating products and
// quotients with 64-bit intermediates (unlike the Toolbox's rounding
// FixMul/FixDiv), square root, length, logarithm, exponential and power.
// Results that do not fit, and zero divisors, saturate to 0x7FFFFFFF or
// 0x80000000 by sign.
#pragma once
#include "platform/base/mactypes.h"

Fixed fixed_mul(Fixed a, Fixed b);  // (a * b) >> 16
Fixed fixed_div(Fixed a, Fixed b);  // (a << 16) / b
Fract frac_mul(Fract a, Fract b);   // (a * b) >> 30
Fract frac_div(Fract a, Fract b);   // (a << 30) / b

// round(sqrt(x) * 32768): the square root of a 2.30 fraction as a 2.30 fraction.
UInt32 int_sqrt(UInt32 x);
// sqrt(a^2 + b^2); 0 for (0, 0).
Fixed fixed_hypot(Fixed a, Fixed b);
// Natural logarithm; 0x80000000 for x <= 0.
Fixed fixed_log(Fixed x);
// e to the x; 0x7FFFFFFF from about 10.4 up, 0 below about -11.1.
Fixed fixed_exp(Fixed x);
// x to the power e; 0 for x <= 20 (about 0.0003).
Fixed fixed_power(Fixed x, Fixed e);
