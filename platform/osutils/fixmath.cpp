#include "platform/osutils/fixmath.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr SInt32 kPosInf = 0x7FFFFFFF;
constexpr SInt32 kNegInf = SInt32(0x80000000u);

SInt32 saturate(__int128 v) {
  if (v > kPosInf) return kPosInf;
  if (v < kNegInf) return kNegInf;
  return SInt32(v);
}

// n / 2^shift, rounded to nearest with halves away from zero, saturated.
SInt32 round_shift(__int128 n, int shift) {
  unsigned __int128 mag = n < 0 ? (unsigned __int128)(-n) : (unsigned __int128)n;
  mag = (mag + ((unsigned __int128)1 << (shift - 1))) >> shift;
  return saturate(n < 0 ? -(__int128)mag : (__int128)mag);
}

// n / d rounded to nearest with halves away from zero, saturated; d != 0.
SInt32 round_div(__int128 n, __int128 d) {
  bool neg = (n < 0) != (d < 0);
  unsigned __int128 un = n < 0 ? (unsigned __int128)(-n) : (unsigned __int128)n;
  unsigned __int128 ud = d < 0 ? (unsigned __int128)(-d) : (unsigned __int128)d;
  unsigned __int128 q = (2 * un + ud) / (2 * ud);
  return saturate(neg ? -(__int128)q : (__int128)q);
}

SInt32 divide(SInt32 x, SInt32 y, int shift) {
  if (y == 0) return x < 0 ? kNegInf : kPosInf;
  return round_div((__int128)x << shift, y);
}

SInt32 from_double(double v, double scale) {
  if (std::isnan(v)) return 0;
  double s = std::round(v * scale);
  if (s >= 2147483647.0) return kPosInf;
  if (s <= -2147483648.0) return kNegInf;
  return SInt32(s);
}

uint64_t isqrt64(uint64_t n) {
  uint64_t root = 0, bit = uint64_t(1) << 62;
  while (bit > n) bit >>= 2;
  while (bit) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}
}  // namespace

Fixed FixRatio(SInt16 numer, SInt16 denom) {
  if (denom == 0) return numer < 0 ? SInt32(0x80000001u) : kPosInf;
  return round_div((__int128)numer << 16, denom);
}


SInt16 FixRound(Fixed x) {
  int64_t r = (int64_t(x) + 0x8000) >> 16;
  if (r > 32767) return 32767;
  if (r < -32768) return -32768;
  return SInt16(r);
}

Fract FracMul(Fract x, Fract y) { return round_shift((__int128)x * y, 30); }
Fract FracDiv(Fract x, Fract y) { return divide(x, y, 30); }

Fract FracSqrt(Fract x) {
  uint64_t n = uint64_t(UInt32(x)) << 30;
  uint64_t r = isqrt64(n);
  if (n - r * r > r) ++r;  // sqrt(n) >= r + 1/2
  return r > uint64_t(kPosInf) ? kPosInf : SInt32(r);
}

Fract FracSin(Fixed x) { return from_double(std::sin(x / 65536.0), 1073741824.0); }
Fract FracCos(Fixed x) { return from_double(std::cos(x / 65536.0), 1073741824.0); }

Fixed FixATan2(SInt32 x, SInt32 y) {
  if (x == 0 && y == 0) return 0;
  // The Toolbox's angles count pi/4 as exactly 0xC910 (pi as 3.1416015625),
  // so that a half turn is 0x32440 and a full turn 411,776.
  constexpr double kPi = 3.14159265358979323846;
  return from_double(std::atan2(double(y), double(x)), 4.0 * 0xC910 / kPi);
}

SInt32 Fix2Long(Fixed x) { return SInt32((int64_t(x) + 0x8000) >> 16); }

Fixed Long2Fix(SInt32 x) {
  if (x > 32767) return kPosInf;
  if (x < -32768) return kNegInf;
  return SInt32(UInt32(x) << 16);
}

Fract Fix2Frac(Fixed x) { return saturate((__int128)x * 16384); }
Fixed Frac2Fix(Fract x) { return round_shift(x, 14); }
double Fix2X(Fixed x) { return x / 65536.0; }
Fixed X2Fix(double x) { return from_double(x, 65536.0); }
double Frac2X(Fract x) { return x / 1073741824.0; }
Fract X2Frac(double x) { return from_double(x, 1073741824.0); }
