/*
 * Checks fixed-point arithmetic on raw integers: 16.16 products, quotients, lengths, logarithms,
 * exponentials and powers, plus 2.30 fractions. Exact comparisons pin rounding direction,
 * saturation and zero results, while approximate results are mostly turned into doubles and
 * compared within a tolerance. The program's product and quotient are set beside the toolbox's
 * because the two can differ in the last bit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/osutils/fixmath.h"
#include "shell/framework/fixed_math.h"

namespace {
constexpr SInt32 kMax = 0x7FFFFFFF;
constexpr SInt32 kMin = SInt32(0x80000000u);

double fx(Fixed v) { return v / 65536.0; }

TEST(FixedMath, TruncatesWhereTheToolboxRounds) {
  // The raw product 1 * 0x8000 is 0x8000, which a 16-bit right shift turns into 0 and rounding
  // into 1. With -1 the shift floors to -1, and rounding the half away from zero gives -1 too.
  struct Case {
    const char* what;
    Fixed a, b, program, toolbox;
  } cases[] = {
      {"half an ulp", 1, 0x8000, 0, 1},
      {"negative half an ulp", -1, 0x8000, -1, -1},  // shifting floors
      {"just below one ulp", 3, 0x5555, 0, 1},
      {"1.5 * 1.5", 0x18000, 0x18000, 0x24000, 0x24000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed_mul(c.a, c.b), c.program) << c.what;
    EXPECT_EQ(FixMul(c.a, c.b), c.toolbox) << c.what;
  }
  EXPECT_EQ(fixed_div(0x20000, 0x30000), 43690);  // 2/3 truncated
  EXPECT_EQ(FixDiv(0x20000, 0x30000), 43691);     // 2/3 rounded
  // In 2.30 format 0x30000000 is 0.75, and 0.75 squared is 0.5625, or 0x24000000.
  EXPECT_EQ(frac_mul(0x30000000, 0x30000000), 0x24000000);
  EXPECT_EQ(frac_div(0x10000000, 0x30000000), 0x15555555);
}

TEST(FixedMath, ZeroDivisorsAndOverflowSaturate) {
  EXPECT_EQ(fixed_div(0x10000, 0), kMax);
  EXPECT_EQ(fixed_div(-0x10000, 0), kMin);
  EXPECT_EQ(frac_div(1, 0), kMax);
  EXPECT_EQ(frac_div(-1, 0), kMin);
  EXPECT_EQ(fixed_div(0x7FFF0000, 0x100), kMax);
  EXPECT_EQ(fixed_div(kMin, -1), kMax);
  EXPECT_EQ(fixed_mul(0x7FFF0000, 0x7FFF0000), kMax);
  EXPECT_EQ(fixed_mul(0x7FFF0000, -0x7FFF0000), kMin);
  EXPECT_EQ(frac_mul(kMax, kMax), kMax);
}

TEST(FixedMath, IntSqrt) {
  EXPECT_EQ(int_sqrt(4), 65536u);
  // The root carries 15 fraction bits and is rounded: 1.41421 * 32768 is about 46340.95, giving
  // 46341.
  EXPECT_EQ(int_sqrt(2), 46341u);
  EXPECT_EQ(int_sqrt(0), 0u);
  EXPECT_EQ(int_sqrt(0x40000000), 0x40000000u);  // sqrt 1.0 as 2.30
  // The exact value lies 0.25 below 2 to the 31st, so it rounds up to a result that needs the
  // unsigned type.
  EXPECT_EQ(int_sqrt(0xFFFFFFFF), 0x80000000u);
  for (UInt32 x : {1u, 3u, 10u, 1000u, 123456789u, 0x7FFFFFFFu}) {
    double want = std::sqrt(double(x)) * 32768;
    EXPECT_LE(std::fabs(double(int_sqrt(x)) - want), 0.5 + 1e-9) << x;
  }
}

TEST(FixedMath, Hypot) {
  EXPECT_EQ(fixed_hypot(0, 0), 0);
  EXPECT_NEAR(fx(fixed_hypot(0x30000, 0x40000)), 5.0, 2e-4);
  EXPECT_NEAR(fx(fixed_hypot(-0x30000, 0x40000)), 5.0, 2e-4);
  EXPECT_EQ(fixed_hypot(0x50000, 0), 0x50000);
  EXPECT_NEAR(fx(fixed_hypot(0x10000, 0x10000)), std::sqrt(2.0), 1e-4);
  EXPECT_EQ(fixed_hypot(kMax, kMax), kMax);  // saturates
  // The magnitude of kMin is 32768.0, one unit above kMax, so even a length with one zero side
  // saturates.
  EXPECT_EQ(fixed_hypot(kMin, 0), kMax);
}

TEST(FixedMath, LogExpPower) {
  EXPECT_NEAR(fx(fixed_log(0x10000)), 0.0, 1e-3);
  EXPECT_NEAR(fx(fixed_log(0x20000)), std::log(2.0), 1e-3);
  EXPECT_NEAR(fx(fixed_log(0x640000)), std::log(100.0), 2e-3);
  EXPECT_NEAR(fx(fixed_log(0x100)), std::log(1.0 / 256), 2e-3);
  EXPECT_EQ(fixed_log(0), kMin);
  EXPECT_EQ(fixed_log(-5), kMin);

  EXPECT_NEAR(fx(fixed_exp(0)), 1.0, 1e-3);
  EXPECT_NEAR(fx(fixed_exp(0x10000)), std::exp(1.0), 3e-3);
  EXPECT_NEAR(fx(fixed_exp(-0x10000)), std::exp(-1.0), 1e-3);
  EXPECT_NEAR(fx(fixed_exp(0xA0000)), std::exp(10.0), std::exp(10.0) * 1e-3);
  // exp(10) is about 22026 and fits, while exp(11) is about 59874, beyond the 16.16 limit of just
  // under 32768.
  EXPECT_EQ(fixed_exp(0xB0000), kMax);  // 11.0
  EXPECT_EQ(fixed_exp(0x7FFFFFFF), kMax);
  EXPECT_EQ(fixed_exp(-0x100000), 0);   // -16.0

  for (Fixed e : {0, 0x8000, 0x20000, -0x30000, 0x100000, -0x100000})
    EXPECT_NEAR(fx(fixed_power(0x10000, e)), 1.0, 2e-3) << e;
  for (double x : {0.3, 0.77, 1.5625, 3.0, 100.0, 1000.0, 30000.0})  // across whole octaves
    EXPECT_NEAR(fx(fixed_log(Fixed(x * 65536))), std::log(x), 1e-3) << x;
  EXPECT_NEAR(fixed_power(0x8000, 0x20000), 0x4000, 8);  // 0.5 squared
  EXPECT_NEAR(fx(fixed_power(0x20000, 0x38000)), std::pow(2.0, 3.5), 0.02);
  EXPECT_EQ(fixed_power(20, 0x10000), 0);
  EXPECT_EQ(fixed_power(0x7FFF0000, 0x20000), kMax);  // 32767 squared
  EXPECT_NEAR(fx(fixed_power(0x1000000, 0x8000)), 16.0, 0.02);  // 256 ** 0.5, above 128
  EXPECT_EQ(fixed_power(0x8000, 0x7FFFFFFF), 0);  // 0.5 ** 32767
}
}  // namespace
