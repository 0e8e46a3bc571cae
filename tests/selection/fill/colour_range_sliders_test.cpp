// The range sliders' arithmetic: positions and values by integer division,
// the four-character percentages, the thirds a click falls in, and both
// handles dragged together (clamped, or carried round the hue's ends with
// the wrap state toggling when their order flips).
#include "selection/colour_range_sliders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RangeSliders, PositionsValuesAndPercentages) {
  struct Case {
    SInt16 width, position, value_of_position, value, position_of_value, percent;
    const char* text;
  } cases[] = {
      // width 256: one position per value.
      {256, 0, 0, 0, 0, 0, "  0%"},
      {256, 255, 255, 255, 255, 100, "100%"},
      {256, 13, 13, 13, 13, 5, "  5%"},
      // width 101: value = p x 255 / 100, position = v x 100 / 255, both truncated.
      {101, 1, 2, 2, 0, 1, "  1%"},
      {101, 42, 107, 107, 41, 42, " 42%"},
      {101, 99, 252, 254, 99, 99, " 99%"},
      // width 200: the percentage rounds, (p x 100 + 99) / 199.
      {200, 1, 1, 1, 0, 1, "  1%"},
      {200, 198, 253, 128, 99, 99, " 99%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slider_value_of(c.position, c.width), c.value_of_position) << c.width << " " << c.position;
    EXPECT_EQ(slider_position_of(c.value, c.width), c.position_of_value) << c.width << " " << c.value;
    EXPECT_EQ(slider_percent(c.position, c.width), c.percent) << c.width << " " << c.position;
    char text[5];
    slider_percent_text(c.percent, text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(RangeSliders, AClickDragsTheNearerHandleOrBothInTheMiddleThird) {
  // Handles at 30 and 90: thirds end at (60 + 90) / 3 = 50 and (30 + 180) / 3 = 70.
  EXPECT_EQ(slider_part_at(0, 30, 90), SliderPart::lower);
  EXPECT_EQ(slider_part_at(49, 30, 90), SliderPart::lower);
  EXPECT_EQ(slider_part_at(50, 30, 90), SliderPart::both);
  EXPECT_EQ(slider_part_at(69, 30, 90), SliderPart::both);
  EXPECT_EQ(slider_part_at(70, 30, 90), SliderPart::upper);
  EXPECT_EQ(slider_part_at(200, 30, 90), SliderPart::upper);
  // Handles together: no middle third, the upper takes the click at them.
  EXPECT_EQ(slider_part_at(40, 40, 40), SliderPart::upper);
  EXPECT_EQ(slider_part_at(39, 40, 40), SliderPart::lower);
}

DualRangeSlider slider(SInt16 width, SInt16 lower, SInt16 upper, bool may_wrap, bool wraps) {
  DualRangeSlider s;
  s.track = Rect{0, 10, 20, SInt16(10 + width)};
  s.lower = lower;
  s.upper = upper;
  s.may_wrap = may_wrap;
  s.wraps = wraps;
  return s;
}

TEST(RangeSliders, BothHandlesKeepTheirDistance) {
  struct Case {
    bool may_wrap, wraps;
    SInt16 lower, upper;
    SInt32 delta;
    SInt16 want_lower, want_upper;
    bool want_wraps;
  } cases[] = {
      {false, false, 20, 50, 10, 30, 60, false},
      {false, false, 20, 50, 200, 69, 99, false},   // stopped at the end (width 100)
      {false, false, 20, 50, -200, 0, 30, false},
      {true, false, 20, 50, 10, 30, 60, false},
      {true, false, 60, 90, 20, 10, 80, true},      // the upper passes the end: the range wraps, [10, 80) is the gap
      {true, true, 10, 80, -20, 60, 90, false},     // and back again
      {true, false, 20, 50, -30, 20, 90, true},     // the lower passes the start: [20, 90) is the gap
      {true, true, 10, 80, 10, 20, 90, true},       // a wrapped pair moved inside the track stays wrapped
  };
  for (const Case& c : cases) {
    DualRangeSlider s = slider(100, c.lower, c.upper, c.may_wrap, c.wraps);
    move_both_handles(&s, c.delta);
    EXPECT_EQ(s.lower, c.want_lower) << c.lower << " " << c.upper << " " << c.delta;
    EXPECT_EQ(s.upper, c.want_upper) << c.lower << " " << c.upper << " " << c.delta;
    EXPECT_EQ(bool(s.wraps), c.want_wraps) << c.lower << " " << c.upper << " " << c.delta;
    EXPECT_LE(s.lower, s.upper);
  }
}

}  // namespace
