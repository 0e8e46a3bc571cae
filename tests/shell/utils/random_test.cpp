/*
 * Tests the program's random generator through its two globals, random_seed and random_seeded.
 * Setting the flag to true makes a test's own seed count; with the flag false, the next draw seeds
 * itself from the tick count. Fractions derive from the advanced seed, so resetting it replays the
 * same values.
 */
#include <gtest/gtest.h>

#include "platform/osutils/clock.h"
#include "shell/framework/random.h"

namespace {
TEST(ProgramRandom, ParkMillerFromSeedOne) {
  random_seeded = true;
  random_seed = 1;
  next_random();
  // One step multiplies the seed by 16807 modulo 2 to the 31st minus 1, so seed 1 becomes 16807.
  EXPECT_EQ(random_seed, 16807);
  random_seed = 1;
  for (int i = 0; i < 10000; ++i) next_random();
  EXPECT_EQ(random_seed, 1043618065);
}

TEST(ProgramRandom, FirstDrawSeedsFromTheTickCount) {
  vx_clock_set_virtual(true);
  vx_clock_set_ticks(1);
  random_seeded = false;
  random_seed = 999;
  next_random();
  EXPECT_TRUE(random_seeded);
  EXPECT_EQ(random_seed, 16807);  // seeded with tick 1, then one step

  vx_clock_set_ticks(0);  // a zero tick count uses the fixed seed
  random_seeded = false;
  next_random();
  SInt32 from_zero = random_seed;
  random_seeded = true;
  random_seed = 0x1234567;
  next_random();
  EXPECT_EQ(from_zero, random_seed);
  vx_clock_set_virtual(false);
}

TEST(ProgramRandom, BadSeedsDoNotStickTheGenerator) {
  random_seeded = true;
  // Zero and 0x7FFFFFFF are both 0 under that modulus, where plain multiplication would stay
  // stuck.
  for (SInt32 bad : {0, 0x7FFFFFFF, -5}) {
    random_seed = bad;
    next_random();
    SInt32 a = random_seed;
    next_random();
    EXPECT_NE(a, random_seed) << bad;
    EXPECT_GT(random_seed, 0) << bad;
  }
}

TEST(ProgramRandom, Fractions) {
  random_seeded = true;
  random_seed = 1;
  EXPECT_EQ(random_fraction(), (16807 >> 15) & 0xFFFF);
  random_seed = 42;
  long sum = 0, near_zero = 0;
  const int n = 30000;
  for (int i = 0; i < n; ++i) {
    Fixed f = random_fraction();
    ASSERT_GE(f, 0);
    ASSERT_LE(f, 0xFFFF);
    sum += f;
  }
  EXPECT_NEAR(double(sum) / n, 32768, 600);
  for (int i = 0; i < n; ++i) {
    Fixed r = random_radius_fraction();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 0xFFFE);
    near_zero += r < 0x8000;
  }
  // A uniform value would fall below 0x8000 about half the time; the mean of three draws gathers
  // near the centre, so about 86% do.
  EXPECT_GT(near_zero, n * 6 / 10);  // most values are small
}

TEST(ProgramRandom, RadiusFractionFromThreeDraws) {
  random_seeded = true;
  random_seed = 7;
  SInt32 a = random_fraction(), b = random_fraction(), c = random_fraction();
  SInt32 mean = (a + b + c) / 3;
  random_seed = 7;
  EXPECT_EQ(random_radius_fraction(), 2 * std::abs(mean - 0x8000));
}
}  // namespace
