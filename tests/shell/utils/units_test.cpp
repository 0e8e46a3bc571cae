/*
 * Tests conversion between pixels and page units, narrowing to single precision, and rounding to a
 * 16-bit integer. Conversions take a resolution in pixels per inch and a reference length that
 * percentages are measured against.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shell/framework/units.h"

namespace {
TEST(Units, ThreeHundredPixelsAtThreeHundredPerInch) {
  // Each row is the same inch: 72.27 points, which at 12 points to a pica is 6.0225 picas, or half
  // of a 2-inch column.
  struct Case {
    SInt16 unit;
    double value;
  } cases[] = {{unit_pixels, 300}, {unit_inches, 1.0},    {unit_centimetres, 2.54},
               {unit_points, 72.27}, {unit_picas, 6.0225}, {unit_columns, 0.5}};
  for (const auto& c : cases) {
    EXPECT_NEAR(from_pixels(300, c.unit, 300, 0), c.value, 1e-9) << c.unit;
    EXPECT_NEAR(to_pixels(c.value, c.unit, 300, 0), 300, 1e-9) << c.unit;
  }
  EXPECT_NEAR(to_pixels(50, unit_percent, 300, 640), 320, 1e-9);
  EXPECT_NEAR(from_pixels(320, unit_percent, 300, 640), 50, 1e-9);
}

TEST(Units, ZeroResolutionOrReferenceGivesZero) {
  EXPECT_EQ(from_pixels(300, unit_inches, 0, 0), 0);
  EXPECT_EQ(from_pixels(300, unit_percent, 300, 0), 0);
  EXPECT_FALSE(std::isinf(from_pixels(300, unit_columns, 0, 0)));
}

TEST(Units, SinglePrecisionRounding) {
  EXPECT_EQ(to_single(0.1), double(0.1f));
  EXPECT_NE(to_single(0.1), 0.1);
  EXPECT_EQ(narrow_to_single(1e300), double(3.4028234663852886e38f));
  // The argument is narrowed to single precision before the division, so the result is not exactly
  // 1.
  EXPECT_EQ(cm_to_inches(2.54), double(2.54f) / 2.54);
  EXPECT_NEAR(inches_to_cm(10), 25.4, 1e-12);
}

TEST(Units, RoundToInt) {
  // Halves round away from zero, values beyond the 16-bit range clamp to its ends, and NaN gives
  // 0.
  struct Case {
    double v;
    SInt16 expected;
  } cases[] = {{2.5, 3},  {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.0, 0},
               {1e9, 32767}, {-1e9, -32768}, {32767.4, 32767}, {std::nan(""), 0},
               // 2.4999999999 is 2.5 once rounded to single precision
               {2.4999999999, 3}};
  for (const auto& c : cases) EXPECT_EQ(round_to_int(c.v), c.expected) << c.v;
}
}  // namespace
