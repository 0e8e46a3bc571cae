#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "selection/colour_range_tables.h"

namespace {

class ColourRanges : public ::testing::Test {
 protected:
  void SetUp() override {
    alloc_colour_range_tables();
    ASSERT_NE(colour_range_tables, nullptr);
    std::memset(colour_range_tables->sampled_hues, 0, 256);
  }
  void mark(std::initializer_list<std::pair<int, int>> runs) {
    for (auto [a, b] : runs)
      for (int h = a; h <= b; ++h) colour_range_tables->sampled_hues[h] = 1;
  }
};

// The five cases of the hue range derived from the marks.
TEST_F(ColourRanges, HueRangeFromTheLongestUnmarkedRun) {
  struct Case {
    std::vector<std::pair<int, int>> marked;
    SInt16 min, max;
    UInt8 wraps;
  } cases[] = {
      {{{0, 255}}, 0, 255, 0},             // nothing unmarked
      {{}, 0, 0, 0},                       // nothing marked
      {{{100, 255}}, 100, 255, 0},         // gap 0..99
      {{{10, 20}}, 10, 20, 0},             // gap 21..255 and on to 9
      {{{0, 50}, {200, 255}}, 50, 200, 1}, // gap 51..199: the range wraps
  };
  for (const Case& c : cases) {
    std::memset(colour_range_tables->sampled_hues, 0, 256);
    for (auto [a, b] : c.marked)
      for (int h = a; h <= b; ++h) colour_range_tables->sampled_hues[h] = 1;
    choose_hue_range();
    EXPECT_EQ(colour_range.hue_min, c.min) << c.min << ".." << c.max;
    EXPECT_EQ(colour_range.hue_max, c.max) << c.min << ".." << c.max;
    EXPECT_EQ(colour_range.hue_wraps, c.wraps) << c.min << ".." << c.max;
  }
}

TEST_F(ColourRanges, WrappedHueTableExcludesTheGap) {
  colour_range = ColourRange{50, 200, 0, 255, 0, 255, 1};
  fill_colour_range_tables();
  EXPECT_EQ(colour_range_tables->hue_ok[49], 1);
  EXPECT_EQ(colour_range_tables->hue_ok[50], 0);
  EXPECT_EQ(colour_range_tables->hue_ok[199], 0);
  EXPECT_EQ(colour_range_tables->hue_ok[200], 1);
  colour_range.hue_wraps = 0;
  fill_colour_range_tables();
  EXPECT_EQ(colour_range_tables->hue_ok[49], 0);
  EXPECT_EQ(colour_range_tables->hue_ok[50], 1);
  EXPECT_EQ(colour_range_tables->hue_ok[200], 1);
  EXPECT_EQ(colour_range_tables->hue_ok[201], 0);
}

// Greys mark no hue and leave the saturation alone below lightness 0 and
// 255; black and white widen only the value range.
TEST_F(ColourRanges, WideningByGreysBlackAndColours) {
  set_colour_ranges_to(0x00808080u);
  EXPECT_EQ(colour_range.saturation_min, 0);
  widen_colour_ranges(0x00000000u);
  EXPECT_EQ(colour_range.value_min, 0);
  EXPECT_EQ(colour_range.saturation_max, 0);
  widen_colour_ranges(0x00FF0000u);  // pure red: lightness 128, saturation 255
  EXPECT_EQ(colour_range.saturation_max, 255);
  const SInt32 red_hue = hls_hue_saturation(0x00FF0000u) >> 8;
  EXPECT_EQ(colour_range_tables->sampled_hues[red_hue], 1);
  int marks = 0;
  for (int h = 0; h < 256; ++h) marks += colour_range_tables->sampled_hues[h];
  EXPECT_EQ(marks, 1);  // the grey marked none
  fill_colour_range_tables();
  EXPECT_TRUE(colour_in_range(0x00FF0000u, *colour_range_tables, false));
  EXPECT_TRUE(colour_in_range(0x00000000u, *colour_range_tables, false));
  EXPECT_FALSE(colour_in_range(0x0000FF00u, *colour_range_tables, false));  // green hue not marked
  EXPECT_FALSE(colour_in_range(0x00FFFFFFu, *colour_range_tables, false));  // lightness 255 above the range
}

}  // namespace
