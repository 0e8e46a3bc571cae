// Mapping a session recorded with one rectangle selected into another.
#include <gtest/gtest.h>

#include "selection/model/outline.h"
#include "session/playback_mapping.h"
#include "shell/framework/lists.h"

namespace {

// Checks how points, rectangles, lengths and outlines are carried from the rectangle selected
// while recording to the one selected at playback. A point is taken relative to the recorded
// origin, scaled and added to the target origin; a length is just scaled. The mapping is one
// global, set up for each test and cleared after it.
class Mapping : public ::testing::Test {
 protected:
  void SetUp() override {
    // Recorded (10, 20)-(60, 120), played into (100, 200)-(200, 400): twice as large.
    turn_playback_mapping_on(Rect{20, 10, 120, 60}, Rect{200, 100, 400, 200});
    ASSERT_TRUE(playback_mapping.active);
  }
  void TearDown() override { playback_mapping = PlaybackMapping{}; }
};

TEST_F(Mapping, ScalesAreTheRatiosOfTheRectangles) {
  EXPECT_EQ(playback_mapping.scale_x, 0x20000);
  EXPECT_EQ(playback_mapping.scale_y, 0x20000);
  Fixed x = 0x0A8000, y = 0x140000;  // (10.5, 20)
  map_playback_fixed_point(&x, &y);
  EXPECT_EQ(x, 0x650000);  // 100 + 2 * 0.5
  EXPECT_EQ(y, 0x0C80000);
}

TEST_F(Mapping, ShortPointsRoundAndNegativesBecomeZero) {
  struct Case {
    SInt16 v, h, want_v, want_h;
  } cases[] = {
      {20, 10, 200, 100},
      {21, 11, 202, 102},
      {0, 0, 160, 80},     // (10 - 0) * 2 below the target origin, still positive
      {-100, -60, 0, 0},   // left of and above the target picture's origin
  };
  for (const Case& c : cases) {
    SInt16 v = c.v, h = c.h;
    map_playback_short_point(&v, &h);
    EXPECT_EQ(v, c.want_v) << c.v << "," << c.h;
    EXPECT_EQ(h, c.want_h) << c.v << "," << c.h;
  }
  Rect r = {30, 15, 40, 25};
  map_playback_rect(&r);
  EXPECT_EQ(r.top, 220);
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.bottom, 240);
  EXPECT_EQ(r.right, 130);
  EXPECT_EQ(scale_playback_width(7), 14);
  // Lengths keep their sign, unlike points, which stop at zero.
  EXPECT_EQ(scale_playback_height(-3), -6);
}

TEST_F(Mapping, AThirdScaleRoundsToTheNearestPixel) {
  // Replaces the mapping from the setup: both scales are now one third and both origins zero.
  turn_playback_mapping_on(Rect{0, 0, 30, 30}, Rect{0, 0, 10, 10});
  SInt16 v = 2, h = 1;  // 0.667 and 0.333 pixels
  map_playback_short_point(&v, &h);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(scale_playback_width(2), 1);
}

TEST_F(Mapping, DoublePointsGoThroughSixteenSixteen) {
  double x = 12.25, y = 21.0;
  map_playback_double_point(&x, &y);
  // 100 + 2 * (12.25 - 10) = 104.5: the fraction survives, where a short point would be rounded.
  EXPECT_DOUBLE_EQ(x, 104.5);
  EXPECT_DOUBLE_EQ(y, 202.0);
}

TEST_F(Mapping, OutlinesAndTheirChildrenAreMapped) {
  ListHead list;
  list_init(&list);
  OutlineRecord* outer = new_outline(4);
  OutlinePoint a[3] = {{0x0A0000, 0x140000}, {0x140000, 0x140000}, {0x0A0000, 0x1E0000}};
  ASSERT_TRUE(set_outline_points(outer, a, 3));
  outer->flags |= kOutlineSelected;
  append_outline(&list, outer);
  OutlineRecord* hole = new_outline(4);
  OutlinePoint b[3] = {{0x0B0000, 0x150000}, {0x0C0000, 0x150000}, {0x0B0000, 0x160000}};
  ASSERT_TRUE(set_outline_points(hole, b, 3));
  // The hole is not flagged as selected itself; it is mapped because the outline that holds it is.
  append_outline(&outer->holes, hole);
  OutlineRecord* unselected = new_outline(4);
  ASSERT_TRUE(set_outline_points(unselected, a, 3));
  append_outline(&list, unselected);

  map_selected_outlines(&list);
  EXPECT_EQ(outline_points(outer)[1].x, 0x780000);  // 100 + 2 * 10
  EXPECT_EQ(outline_points(outer)[3].x, 0x640000);  // the closing point too
  EXPECT_EQ(outline_points(hole)[2].y, 0xCC0000);   // 200 + 2 * 2
  EXPECT_EQ(outline_points(unselected)[1].x, 0x140000);
  free_outline_list(&list);
}

TEST(MappingOff, ARecordedRectangleWithoutExtentLeavesTheMappingOff) {
  // The first has no height, the second no width, and the third has its right edge left of its
  // left edge.
  for (const Rect& recorded : {Rect{20, 10, 20, 60}, Rect{20, 10, 120, 10}, Rect{20, 60, 120, 10}}) {
    // Switched on first, so the call has to turn the mapping off and not merely leave it alone.
    playback_mapping.active = true;
    turn_playback_mapping_on(recorded, Rect{0, 0, 100, 100});
    EXPECT_FALSE(playback_mapping.active);
  }
}

}  // namespace
