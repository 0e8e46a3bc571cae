// The capture outline: which samples count, the pull toward the chord, the
// 1,250-point cap, the pressure band, and what closing it does to the
// picture's outlines and mask in each combine mode.
#include <gtest/gtest.h>

#include <vector>

#include "platform/memory/memory.h"
#include "selection/capture_outline.h"
#include "selection/mask_render.h"
#include "selection/outline_tools.h"
#include "tests/platform/quickdraw/qd_fixture.h"
#include "tests/selection/mask/picture_fixture.h"
#include "tests/selection/outlines/outline_fixtures.h"

namespace {

class Capture : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    make_picture(120, 120);
    SetPort(&port_.port);
    alloc_capture_outline();
    ASSERT_NE(capture_outline, nullptr);
    reset_capture_outline();
    outline_combine_mode = 0;
  }
  void TearDown() override {
    free_outline_list(&pic_->outlines);
    PictureTest::TearDown();
  }
  static OutlineSample sample(double x, double y, SInt32 t, double pressure = 1) {
    return {fx(x), fx(y), t, fx(pressure), 0, 0};
  }
  // A capture through the picture points, as the polygon tool makes it.
  static void capture(std::initializer_list<std::pair<double, double>> pts) {
    reset_capture_outline();
    bool first = true;
    for (auto& p : pts) {
      const FixedPoint at = {fx(p.first), fx(p.second)};
      if (first)
        begin_capture_at_picture_point(at);
      else
        append_capture_picture_point(at);
      first = false;
    }
  }
  static OutlinePoint point(SInt32 i) { return outline_points(capture_outline)[i]; }
  SInt32 selected_count() {
    SInt32 n = 0;
    for (OutlineRecord* o : OutlineRange{&pic_->outlines}) n += (o->flags & kOutlineSelected) ? 1 : 0;
    return n;
  }
  Port32 port_{120, 120};
};

TEST_F(Capture, ASampleCountsWhenItMovedAndWaitedOrMovedFar) {
  OutlineSampler s;
  s.start(sample(10, 10, 0), false);
  EXPECT_FALSE(s.offer(sample(11, 10, 5)));  // d*d = 1
  EXPECT_FALSE(s.offer(sample(11, 11, 2)));  // d*d = 2 after only 2 ticks
  EXPECT_TRUE(s.offer(sample(11, 11, 3)));   // d*d = 2 after 3 ticks: begins the capture
  EXPECT_EQ(capture_outline->point_count, 1);
  EXPECT_FALSE(s.offer(sample(14, 11, 4)));  // d*d = 9 after 1 tick
  EXPECT_TRUE(s.offer(sample(14, 12, 4)));   // d*d = 10 at once
  ASSERT_EQ(capture_outline->point_count, 2);
  // The middle sample lay near the chord: pulled 1-2-1 toward it.
  EXPECT_EQ(point(1).x, fx(11.5));
  EXPECT_EQ(point(1).y, fx(11));
}

TEST_F(Capture, AMiddleSampleFarFromTheChordIsKeptButItsPressureIsSmoothed) {
  OutlineSampler s;
  s.start(sample(10, 10, 0, 0), true);
  ASSERT_TRUE(s.offer(sample(20, 20, 3, 1)));
  ASSERT_TRUE(s.offer(sample(30, 10, 6, 0)));
  ASSERT_EQ(capture_outline->point_count, 2);
  EXPECT_EQ(point(1).x, fx(20));
  EXPECT_EQ(point(1).y, fx(20));
  EXPECT_EQ(capture_values[1], fx(0.5));
}

TEST_F(Capture, TheCaptureStopsAt1250PointsAndKeepsRoomToClose) {
  reset_capture_outline();
  begin_capture_at_picture_point({0, 0});
  for (int i = 1; i < 1400; ++i) append_capture_picture_point({fx(i % 100), fx(i / 100)});
  EXPECT_EQ(capture_outline->point_count, kCapturePoints);
  close_capture_outline();
  EXPECT_EQ(point(kCapturePoints).x, point(0).x);
  EXPECT_GE(GetHandleSize(capture_outline->points), Size(kCapturePoints + 1) * Size(sizeof(OutlinePoint)));
}

TEST_F(Capture, ABandIsEightPixelsTimesThePressureEachSideAndNarrowsAtItsEnds) {
  struct Case {
    double pressure;
    double half;
  } cases[] = {{1, 8}, {0.5, 4}, {0, 0}};
  for (const Case& c : cases) {
    reset_capture_outline();
    const FixedPoint first = {fx(10), fx(50)};
    begin_capture_at_picture_point(first);
    capture_values[0] = fx(c.pressure);
    for (int i = 1; i <= 10; ++i) {
      append_capture_picture_point({fx(10 + 8 * i), fx(50)});
      capture_values[i] = fx(c.pressure);
    }
    // The last sample repeated (a quick release): no spike from it.
    append_capture_picture_point({fx(90), fx(50)});
    capture_values[11] = fx(c.pressure);
    const SInt32 n = capture_outline->point_count;
    ASSERT_TRUE(widen_capture_into_band());
    EXPECT_EQ(capture_outline->point_count, 2 * n - 2);
    EXPECT_NEAR(capture_outline->top / 65536.0, 50 - c.half, 0.01) << c.pressure;
    EXPECT_NEAR(capture_outline->bottom / 65536.0, 50 + c.half, 0.01) << c.pressure;
    EXPECT_EQ(point(0).y, fx(50));  // the start is a point
    EXPECT_EQ(capture_outline->right, fx(90));
  }
}

TEST_F(Capture, ABandOfMoreThan625PointsIsRefused) {
  reset_capture_outline();
  begin_capture_at_picture_point({0, 0});
  for (int i = 1; i < 626; ++i) append_capture_picture_point({fx(i % 100), fx(i / 100)});
  ASSERT_EQ(capture_outline->point_count, 626);
  EXPECT_FALSE(widen_capture_into_band());
  EXPECT_EQ(capture_outline->point_count, 626);
}

TEST_F(Capture, ANewOutlineIsTheOnlySelectedOneAndMakesTheMask) {
  append_outline(&pic_->outlines, make_rect(80, 80, 100, 100));
  capture({{10, 10}, {50, 10}, {50, 50}, {10, 50}});
  outline_combine_mode = 0;
  finish_freehand_outline(Boolean(false));
  EXPECT_EQ(list_count(&pic_->outlines), 2);
  EXPECT_EQ(selected_count(), 1);
  EXPECT_TRUE(pic_->mask_from_outlines);
  EXPECT_EQ(mask_at(30, 30), 0u);
  EXPECT_EQ(mask_at(90, 90), 255u);  // deselected, so outside the mask
  EXPECT_EQ(mask_at(60, 30), 255u);
}

TEST_F(Capture, AddAndSubtractCombineWithTheSelectedOutlines) {
  struct Case {
    SInt16 mode;
    bool with_selected;
    SInt32 outlines;
    UInt32 at_old, at_new, at_both;
  } cases[] = {
      {1, false, 1, 255, 0, 0},  // adding to nothing: the new outline alone
      {1, true, 1, 0, 0, 0},     // adding: the union
      {2, true, 1, 0, 255, 255},  // subtracting: the old less the new
      {2, false, 0, 255, 255, 255},  // subtracting from nothing: no mask at all
  };
  for (const Case& c : cases) {
    free_outline_list(&pic_->outlines);
    Rect all = {0, 0, 120, 120};
    refill_mask_rect(pic_, &all, false);
    if (c.with_selected) {
      append_outline(&pic_->outlines, make_rect(10, 10, 50, 50));
      rebuild_mask_from_outlines();
    }
    capture({{40, 40}, {80, 40}, {80, 80}, {40, 80}});
    outline_combine_mode = c.mode;
    finish_freehand_outline(Boolean(false));
    EXPECT_EQ(list_count(&pic_->outlines), c.outlines) << c.mode << c.with_selected;
    EXPECT_EQ(mask_at(20, 20), c.at_old) << c.mode << c.with_selected;
    EXPECT_EQ(mask_at(70, 70), c.at_new) << c.mode << c.with_selected;
    EXPECT_EQ(mask_at(45, 45), c.at_both) << c.mode << c.with_selected;
    EXPECT_EQ(pic_->mask_from_outlines, Boolean(c.outlines > 0)) << c.mode;
  }
}

TEST_F(Capture, TwoPointsMakeNothing) {
  capture({{10, 10}, {50, 50}});
  finish_freehand_outline(Boolean(false));
  EXPECT_TRUE(list_is_empty(&pic_->outlines));
  EXPECT_EQ(capture_outline->flags & kOutlineBusy, 0);
}

TEST_F(Capture, AnAddThatRunsOutOfMemoryLeavesOutlinesAndMaskAsTheyWere) {
  append_outline(&pic_->outlines, make_rect(10, 10, 50, 50));
  rebuild_mask_from_outlines();
  capture({{40, 40}, {80, 40}, {80, 80}, {40, 80}});
  outline_combine_mode = 1;
  const uint64_t budget = vx_heap_budget();
  vx_heap_set_budget(vx_heap_used() + 64);
  finish_freehand_outline(Boolean(false));
  vx_heap_set_budget(budget);
  ASSERT_EQ(list_count(&pic_->outlines), 1);
  const OutlineRecord* o = outline_of(pic_->outlines.next);
  EXPECT_EQ(o->right, fx(50));
  EXPECT_EQ(mask_at(20, 20), 0u);
  EXPECT_EQ(mask_at(70, 70), 255u);
}

}  // namespace
