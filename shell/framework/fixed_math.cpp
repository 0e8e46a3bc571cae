#include "shell/framework/fixed_math.h"

#include <cstdint>

#include "platform/osutils/fixmath.h"

namespace {
constexpr SInt32 kMax = 0x7FFFFFFF;
constexpr SInt32 kMin = SInt32(0x80000000u);

SInt32 saturate(int64_t v) {
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return SInt32(v);
}

SInt32 divide(SInt32 a, SInt32 b, int shift) {
  if (b == 0) return a < 0 ? kMin : kMax;
  return saturate((int64_t(a) * (int64_t(1) << shift)) / b);
}

// Truncating 8.24 product.
int64_t mul24(int64_t a, int64_t b) { return (a * b) >> 24; }

// log2 of a positive 8.24 value (given wide so that no argument overflows),
// as 8.24: the value is normalised into [1/2, 1) counting the shifts k, and
// log2 = k + P(m). The quartic's constants fit log2 on [1/2, 1] (P(1/2) is
// -1, P(1) is 0); on [1, 2) they would be far off (P(1.5625) is 0.40).
int64_t log2_824(int64_t m) {
  int64_t k = 0;
  while (m >= (int64_t(1) << 24)) {
    m >>= 1;
    ++k;
  }
  while (m < (int64_t(1) << 23)) {
    m <<= 1;
    --k;
  }
  constexpr int64_t c1 = -0x014E5112, c2 = 0x05294EA4, c3 = -0x087BA21D, c4 = 0x0823EA98, c5 = -0x03834BCB;
  int64_t p = mul24(mul24(mul24(mul24(c1, m) + c2, m) + c3, m) + c4, m) + c5;
  return k * (int64_t(1) << 24) + p;
}

// 2^f for an 8.24 fraction 0 <= f < 1, as 8.24.
int64_t exp2_824(int64_t f) {
  constexpr int64_t d1 = 0x0013F96A, d2 = 0x0039DF89, d3 = 0x00B22226, d4 = 0x00FFFB19;
  return mul24(mul24(mul24(d1, f) + d2, f) + d3, f) + d4;
}

// 2^(n + f) as 16.16 from the integer part n and the 8.24 fraction f.
Fixed scale_exp2(int64_t n, int64_t f) {
  if (n >= 15) return kMax;
  if (n < -16) return 0;
  int64_t q = exp2_824(f);
  int64_t s = n - 8;
  return SInt32(s >= 0 ? q << s : q >> -s);
}
}  // namespace

Fixed fixed_mul(Fixed a, Fixed b) { return saturate((int64_t(a) * b) >> 16); }
Fixed fixed_div(Fixed a, Fixed b) { return divide(a, b, 16); }
Fract frac_mul(Fract a, Fract b) { return saturate((int64_t(a) * b) >> 30); }
Fract frac_div(Fract a, Fract b) { return divide(a, b, 30); }

UInt32 int_sqrt(UInt32 x) {
  // Restoring square root of x * 2^32: two argument bits enter the
  // remainder per step, one result bit leaves.
  uint64_t arg = uint64_t(x) << 32;
  uint64_t rem = 0, root = 0;
  for (int i = 0; i < 32; ++i) {
    rem = (rem << 2) | (arg >> 62);
    arg <<= 2;
    root <<= 1;
    uint64_t trial = (root << 1) | 1;
    if (rem >= trial) {
      rem -= trial;
      root |= 1;
    }
  }
  return UInt32((root >> 1) + (root & 1));
}

Fixed fixed_hypot(Fixed a, Fixed b) {
  // Magnitudes, with the most negative value taken as the most positive.
  SInt32 ua = a == kMin ? kMax : (a < 0 ? -a : a);
  SInt32 ub = b == kMin ? kMax : (b < 0 ? -b : b);
  SInt32 s = ua < ub ? ua : ub, l = ua < ub ? ub : ua;
  if (l == 0) return 0;
  Fract ratio = FracDiv(s, l);
  // ratio^2 + 1 reaches 2.0 when a and b are equal: FracSqrt reads its
  // argument unsigned, so the sum is formed unsigned too.
  UInt32 sum = UInt32(FracMul(ratio, ratio)) + 0x40000000u;
  return FracMul(l, FracSqrt(Fract(sum)));
}

Fixed fixed_log(Fixed x) {
  if (x <= 0) return kMin;
  int64_t l = log2_824(int64_t(x) << 8);
  return FracMul(SInt32(l >> 8), 0x2C5C85FE);  // times ln 2
}

Fixed fixed_exp(Fixed x) {
  Fixed t = FracMul(x, 0x5C551D95);  // times 1 / ln 2
  return scale_exp2(t >> 16, int64_t(t & 0xFFFF) << 8);
}

Fixed fixed_power(Fixed x, Fixed e) {
  if (x <= 20) return 0;
  int64_t l = log2_824(int64_t(x) << 8);
  __int128 wide = ((__int128)l * ((__int128)e << 8)) >> 24;
  // Beyond the 8.24 range the answer is far outside 16.16 either way.
  if (wide >= (__int128(128) << 24)) return kMax;
  if (wide < -(__int128(128) << 24)) return 0;
  int64_t t = int64_t(wide);
  return scale_exp2(t >> 24, t & 0xFFFFFF);
}
