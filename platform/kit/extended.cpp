#include "platform/kit/extended.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/base/bigendian.h"

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

uint64_t get_be64(const uint8_t* p) { return (uint64_t(get_be32(p)) << 32) | get_be32(p + 4); }
void put_be64(uint8_t* p, uint64_t v) {
  put_be32(p, uint32_t(v >> 32));
  put_be32(p + 4, uint32_t(v));
}

double from_bits(uint64_t bits) { return std::bit_cast<double>(bits); }

}  // namespace

double extended96_to_double(const void* file_bytes) {
  const uint8_t* p = static_cast<const uint8_t*>(file_bytes);
  const uint16_t se = get_be16(p);
  uint64_t m = get_be64(p + 4);
  const uint64_t sign = uint64_t(se >> 15) << 63;
  const int e = se & 0x7FFF;

  if (e == 0x7FFF) {
    // Infinity when the fraction (the bits below the integer bit) is zero;
    // the integer bit itself does not matter on the 68881.
    const uint64_t fraction = m & 0x7FFFFFFFFFFFFFFFull;
    if (fraction == 0) return from_bits(sign | 0x7FF0000000000000ull);
    // NaN: keep the top payload bits and make it quiet.
    return from_bits(sign | 0x7FF8000000000000ull | ((fraction >> 11) & 0x000FFFFFFFFFFFFFull));
  }
  if (m == 0) return from_bits(sign);

  // value = m x 2^(e - bias - 63); normalise unnormals and denormals so the
  // top bit of m is set, then value = 1.f x 2^E.
  const int lz = std::countl_zero(m);
  m <<= lz;
  const int E = e - kExtendedBias - lz;
  if (E > kDoubleBias) return from_bits(sign | 0x7FF0000000000000ull);

  // Keep 53 bits (fewer for a double denormal), rounding to nearest, ties to even.
  int shift = 11;
  if (E < 1 - kDoubleBias) shift += (1 - kDoubleBias) - E;
  if (shift > 64) return from_bits(sign);
  uint64_t q, rem, half;
  if (shift == 64) {
    q = 0;
    rem = m;
    half = 1ull << 63;
  } else {
    q = m >> shift;
    rem = m & ((1ull << shift) - 1);
    half = 1ull << (shift - 1);
  }
  if (rem > half || (rem == half && (q & 1))) ++q;

  if (E < 1 - kDoubleBias) {
    // Denormal (q below 2^52), or rounded up to the smallest normal (q = 2^52,
    // which sets the exponent field to 1 by itself).
    return from_bits(sign | q);
  }
  int Er = E;
  if (q == (1ull << 53)) {
    q >>= 1;
    ++Er;
    if (Er > kDoubleBias) return from_bits(sign | 0x7FF0000000000000ull);
  }
  return from_bits(sign | (uint64_t(Er + kDoubleBias) << 52) | (q & 0x000FFFFFFFFFFFFFull));
}

void double_to_extended96(double value, void* file_bytes) {
  uint8_t* p = static_cast<uint8_t*>(file_bytes);
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const uint16_t sign = uint16_t((bits >> 63) << 15);
  const int ef = int((bits >> 52) & 0x7FF);
  const uint64_t frac = bits & 0x000FFFFFFFFFFFFFull;
  uint16_t se;
  uint64_t m;
  if (ef == 0x7FF) {
    // Infinity: maximum exponent, zero mantissa. NaN: the payload moves to
    // the top of the fraction, the integer bit set.
    se = sign | 0x7FFF;
    m = frac == 0 ? 0 : (1ull << 63) | (frac << 11);
  } else if (ef == 0) {
    if (frac == 0) {
      se = sign;
      m = 0;
    } else {
      // A double denormal is a normal extended: frac x 2^-1074.
      const int lz = std::countl_zero(frac);
      m = frac << lz;
      se = sign | uint16_t(-1074 + 63 - lz + kExtendedBias);
    }
  } else {
    m = (1ull << 63) | (frac << 11);
    se = sign | uint16_t(ef - kDoubleBias + kExtendedBias);
  }
  put_be16(p, se);
  put_be16(p + 2, 0);
  put_be64(p + 4, m);
}

double machine_extended96_to_double(const void* machine_bytes) {
  uint8_t file[12];
  std::memcpy(file, machine_bytes, 12);
  std::reverse(file, file + 12);
  return extended96_to_double(file);
}

void double_to_machine_extended96(double value, void* machine_bytes) {
  uint8_t file[12];
  double_to_extended96(value, file);
  std::reverse(file, file + 12);
  std::memcpy(machine_bytes, file, 12);
}

long double machine_extended96_to_long_double(const void* machine_bytes) {
  uint8_t file[12];
  std::memcpy(file, machine_bytes, 12);
  std::reverse(file, file + 12);
  const uint16_t se = get_be16(file);
  const uint64_t m = get_be64(file + 4);
  const bool negative = (se >> 15) != 0;
  const int e = se & 0x7FFF;
  long double v;
  if (e == 0x7FFF) {
    v = (m & 0x7FFFFFFFFFFFFFFFull) == 0 ? HUGE_VALL : std::nanl("");
  } else {
    // m x 2^(e - bias - 63), in two steps so a denormal's scale stays in range.
    v = std::ldexp(std::ldexp(static_cast<long double>(m), -63), e - kExtendedBias);
  }
  return negative ? -v : v;
}

void long_double_to_machine_extended96(long double value, void* machine_bytes) {
  uint8_t file[12] = {};
  uint16_t sign = std::signbit(value) ? 0x8000 : 0;
  const long double a = std::fabs(value);
  uint16_t se = sign;
  uint64_t m = 0;
  if (std::isnan(a)) {
    se |= 0x7FFF;
    m = 0xC000000000000000ull;
  } else if (std::isinf(a)) {
    se |= 0x7FFF;
  } else if (a != 0) {
    int exp = 0;
    const long double f = std::frexp(a, &exp);  // a = f x 2^exp, f in [0.5, 1)
    int e = exp - 1 + kExtendedBias;
    long double scaled = std::ldexp(f, 64);
    if (e <= 0) {  // below the normal range: a denormal with the exponent field 0
      scaled = std::ldexp(scaled, e);
      e = 0;
    }
    if (e >= 0x7FFF) {
      se |= 0x7FFF;
    } else {
      se |= uint16_t(e);
      m = static_cast<uint64_t>(scaled);
    }
  }
  put_be16(file, se);
  put_be64(file + 4, m);
  std::reverse(file, file + 12);
  std::memcpy(machine_bytes, file, 12);
}
