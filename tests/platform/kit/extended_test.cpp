#include "platform/kit/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/kit/byteswap.h"

namespace {

// g++'s long double on x86-64 is the x87 80-bit format: the same sign,
// exponent and explicit-integer-bit mantissa, so it is an exact oracle for
// the conversions as long as the mantissa is not an unnormal.
static_assert(std::numeric_limits<long double>::digits == 64, "needs the x87 80-bit long double");

long double x87_from_file(const uint8_t* f) {
  uint8_t raw[16] = {};
  for (int i = 0; i < 8; ++i) raw[i] = f[11 - i];  // mantissa, little-endian
  raw[8] = f[1];
  raw[9] = f[0];
  long double v;
  std::memcpy(&v, raw, sizeof v < 16 ? sizeof v : 16);
  return v;
}

void file_from_parts(uint16_t se, uint64_t m, uint8_t* f) {
  f[0] = uint8_t(se >> 8);
  f[1] = uint8_t(se);
  f[2] = f[3] = 0;
  for (int i = 0; i < 8; ++i) f[4 + i] = uint8_t(m >> (56 - 8 * i));
}

bool same_double(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

TEST(Extended96, KnownEncodings) {
  uint8_t f[12];
  double_to_extended96(1.0, f);
  const uint8_t one[12] = {0x3F, 0xFF, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(f, one, 12));
  double_to_extended96(-3.0, f);
  const uint8_t m3[12] = {0xC0, 0x00, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(f, m3, 12));
  EXPECT_EQ(extended96_to_double(one), 1.0);

  // An unnormal (integer bit clear, exponent non-zero) is still a number on
  // the 68881: 0.5 x 2^1 = 1.0.
  file_from_parts(0x4000, 0x4000000000000000ull, f);
  EXPECT_EQ(extended96_to_double(f), 1.0);

  // Infinity regardless of the integer bit; NaN stays NaN.
  file_from_parts(0x7FFF, 0, f);
  EXPECT_EQ(extended96_to_double(f), std::numeric_limits<double>::infinity());
  file_from_parts(0xFFFF, 0x8000000000000000ull, f);
  EXPECT_EQ(extended96_to_double(f), -std::numeric_limits<double>::infinity());
  file_from_parts(0x7FFF, 0xC000000000000001ull, f);
  EXPECT_TRUE(std::isnan(extended96_to_double(f)));
  double_to_extended96(std::numeric_limits<double>::quiet_NaN(), f);
  EXPECT_TRUE(std::isnan(extended96_to_double(f)));
  double_to_extended96(-std::numeric_limits<double>::infinity(), f);
  const uint8_t minus_inf[12] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(f, minus_inf, 12));
}

TEST(Extended96, DoubleToExtendedIsExactAgainstX87) {
  std::mt19937_64 rng(12345);
  std::vector<double> values = {0.0, -0.0, 1.0, 0.1, -2.5, std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min() * 12345.0};
  for (int i = 0; i < 20000; ++i) {
    double d = std::bit_cast<double>(rng());
    if (!std::isnan(d)) values.push_back(d);
  }
  uint8_t f[12];
  for (double d : values) {
    double_to_extended96(d, f);
    EXPECT_EQ(f[2], 0);
    EXPECT_EQ(f[3], 0);
    const long double oracle = static_cast<long double>(d);
    EXPECT_EQ(x87_from_file(f), oracle) << d;
    EXPECT_TRUE(same_double(extended96_to_double(f), d)) << d;
  }
}

TEST(Extended96, ExtendedToDoubleRoundsLikeX87) {
  // Random normal and denormal extended values across the whole exponent
  // range, plus exponents around the double's limits where rounding,
  // overflow and gradual underflow happen.
  std::mt19937_64 rng(777);
  uint8_t f[12];
  int checked = 0;
  for (int i = 0; i < 60000; ++i) {
    uint16_t se;
    const int pick = i % 4;
    if (pick == 0)
      se = uint16_t(rng());
    else {
      // Near the top, near the normal/denormal boundary, or deep denormal.
      const int centre = pick == 1 ? 16383 + 1024 : pick == 2 ? 16383 - 1022 : 16383 - 1074;
      se = uint16_t(centre + int(rng() % 120) - 60) | uint16_t((rng() & 1) << 15);
    }
    uint64_t m = rng();
    if (i % 7 == 0) m &= ~((1ull << (rng() % 40)) - 1) | (1ull << 10);  // ties and near-ties
    const int e = se & 0x7FFF;
    if (e == 0x7FFF) continue;
    if (e != 0) m |= 1ull << 63;  // x87 rejects unnormals; they are tested above
    else m &= ~(1ull << 63);
    file_from_parts(se, m, f);
    const double want = static_cast<double>(x87_from_file(f));
    ASSERT_TRUE(same_double(extended96_to_double(f), want)) << std::hex << se << " " << m;
    ++checked;
  }
  EXPECT_GT(checked, 50000);
}

TEST(Extended96, MachineOrderIsTheSwappedFileOrder) {
  uint8_t f[12], m[12];
  for (double d : {1.0, -123.456e-300, 6.02e23}) {
    double_to_extended96(d, f);
    double_to_machine_extended96(d, m);
    ASI_BYTESWAP881(f);
    EXPECT_EQ(0, std::memcmp(f, m, 12));
    EXPECT_EQ(machine_extended96_to_double(m), d);
  }
}

// Long double keeps every mantissa bit: random normal extended values of
// either sign come back bit for bit, and specials stay special. (Stored
// denormals lie half a step below long double's own and may lose their last bit.)
TEST(Extended96, LongDoubleRoundTripsEveryBit) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    uint8_t f[12];
    uint16_t se = uint16_t(rng());
    if ((se & 0x7FFF) == 0x7FFF) se &= 0xBFFF;
    if ((se & 0x7FFF) == 0) se |= 1;
    const uint64_t m = rng() | (1ull << 63);  // normals carry the integer bit
    file_from_parts(se, m, f);
    ASI_BYTESWAP881(f);
    const long double v = machine_extended96_to_long_double(f);
    uint8_t back[12];
    long_double_to_machine_extended96(v, back);
    ASSERT_EQ(0, std::memcmp(f, back, 12)) << std::hex << se << " " << m;
    if (std::numeric_limits<long double>::digits == 64) {
      ASI_BYTESWAP881(f);
      EXPECT_EQ(v, x87_from_file(f));
    }
  }
  uint8_t b[12];
  long_double_to_machine_extended96(HUGE_VALL, b);
  EXPECT_TRUE(std::isinf(machine_extended96_to_long_double(b)));
  long_double_to_machine_extended96(-std::nanl(""), b);
  EXPECT_TRUE(std::isnan(machine_extended96_to_long_double(b)));
  long_double_to_machine_extended96(0.1L, b);
  EXPECT_EQ(machine_extended96_to_long_double(b), 0.1L);
}

}  // namespace
