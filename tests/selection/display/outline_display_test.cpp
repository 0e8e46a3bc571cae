/*
 * Draws outlines and bounds into a small 32-bit port and checks the resulting pixels, then checks
 * the outline made for a floater. The drawing depends on the current port, its pen pattern and the
 * globals marching_ants_phase and current_tool, so the tests set what they need before each draw.
 * The event queue is flushed before and after every test, because a key left in it would stop an
 * interruptible draw.
 */
#include "selection/outline_display.h"

#include <string>

#include <cmath>

#include "platform/events/events.h"
#include "shell/framework/tool_state.h"
#include "tests/platform/quickdraw/qd_fixture.h"
#include "tests/selection/mask/picture_fixture.h"
#include "tests/selection/outlines/outline_fixtures.h"

namespace {

class OutlineDisplay : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    make_picture(60, 60);
    pic_->content_rect = Rect{0, 0, 60, 60};
    FlushEvents(0xFFFF, 0);
  }
  void TearDown() override {
    FlushEvents(0xFFFF, 0);
    PictureTest::TearDown();
  }
};

TEST_F(OutlineDisplay, PhaseColoursAndTheHoleAreDrawn) {
  Port32 port(60, 60);
  SetPort(&port.port);
  PenPat(&qd.black);
  OutlineRecord* o = make_rect(10, 10, 40, 40);
  add_hole(o, make_rect(20, 20, 30, 30));
  o->flags |= kOutlineInverted;
  marching_ants_phase = 1;
  EXPECT_FALSE(draw_outline_path(o, 0, false));
  EXPECT_EQ(port.at(10, 25), 0xFF0000u);  // inverted outline: red dashes on white
  EXPECT_EQ(port.at(20, 25), 0xFF0000u);  // the hole too
  EXPECT_EQ(port.at(15, 15), 0xFFFFFFu);
  // The other phase swaps the colours: with a black pattern the line is white.
  Port32 other(60, 60, 0x00000000);
  // This port starts out black, since a white line would not show on the white that the first port
  // starts with.
  SetPort(&other.port);
  marching_ants_phase = 0;
  draw_outline_path(o, 0, false);
  EXPECT_EQ(other.at(10, 25), 0xFFFFFFu);
  free_outline_tree(o);
}

TEST_F(OutlineDisplay, PendingKeyStopsAnInterruptibleDrawAfter25Points) {
  Port32 port(60, 60);
  SetPort(&port.port);
  PenPat(&qd.black);
  marching_ants_phase = 1;
  std::vector<OutlinePoint> pts;
  // The points step by 0.36 degrees from (55, 30), the rightmost one. Point 500 is at (5, 30), far
  // beyond the first 25, so that pixel tells a stopped draw from a finished one.
  for (int k = 0; k < 1000; ++k) {
    double a = k * 2 * M_PI / 1000;
    pts.push_back({fx(30 + 25 * std::cos(a)), fx(30 + 25 * std::sin(a))});
  }
  OutlineRecord* o = new_outline(1000);
  set_outline_points(o, pts.data(), 1000);
  ASSERT_EQ(PostEvent(keyDown, 'a'), noErr);
  EXPECT_TRUE(draw_outline_path(o, 0, true));
  // Only the first 25 points (about 9 degrees of the circle) were drawn.
  EXPECT_EQ(port.at(55, 31), 0x000000u);
  EXPECT_EQ(port.at(5, 30), 0xFFFFFFu);
  FlushEvents(0xFFFF, 0);
  // With the queue empty, the same interruptible draw runs to its end and returns false.
  EXPECT_FALSE(draw_outline_path(o, 0, true));
  EXPECT_EQ(port.at(5, 30), 0x000000u);
  free_outline_tree(o);
}

TEST_F(OutlineDisplay, XorOffsetDrawingIsSelfInverse) {
  Port32 port(60, 60);
  SetPort(&port.port);
  PenPat(&qd.black);
  ListHead list;
  list_init(&list);
  append_outline(&list, make_rect(10, 10, 30, 30));
  std::vector<uint32_t> before = port.px;
  // An offset of 5 moves the left edge from column 10 to 15. Repeating the call with the same
  // arguments must restore every pixel, which the comparison with the whole saved buffer proves.
  draw_outlines_offset(&list, fx(5), fx(5));
  EXPECT_NE(port.px, before);
  EXPECT_EQ(port.at(15, 20), 0x000000u);  // displaced left edge
  draw_outlines_offset(&list, fx(5), fx(5));
  EXPECT_EQ(port.px, before);
  Rect r = {10, 10, 20, 20};
  // Fractional offsets still land on whole pixels: the left edge, at 10 before, is expected in
  // column 12.
  draw_bounds_offset(&r, fx(2.4), fx(2.6));
  EXPECT_EQ(port.at(12, 15), 0x000000u);
  draw_bounds_offset(&r, fx(2.4), fx(2.6));
  EXPECT_EQ(port.px, before);
  free_outline_list(&list);
}

TEST_F(OutlineDisplay, OnlySelectedOutlinesUnlessTheAdjusterIsCurrent) {
  Port32 port(60, 60);
  SetPort(&port.port);
  PenPat(&qd.black);
  marching_ants_phase = 1;
  ListHead list;
  list_init(&list);
  OutlineRecord* o = make_rect(10, 10, 30, 30);
  // Clearing the flags also clears the selected bit, so the first draw must leave the port white.
  o->flags = 0;
  append_outline(&list, o);
  draw_outline_list(&list, false);
  EXPECT_EQ(port.at(10, 20), 0xFFFFFFu);
  SInt16 saved = current_tool;
  current_tool = kToolOutlineAdjuster;
  draw_outline_list(&list, false);
  // The tool is a global shared with other tests, so it is put back as soon as the draw is done.
  current_tool = saved;
  EXPECT_EQ(port.at(10, 20), 0x000000u);
  free_outline_list(&list);
}

TEST_F(OutlineDisplay, FloaterGetsARectangleOutlineOnlyWhenItHasNone) {
  PictureRecord* f = new_floater_record(8, 12);
  ASSERT_NE(f, nullptr);
  pic_->current_floater = f;
  make_outline_for_item_rect(pic_);
  ASSERT_EQ(list_count(&f->outlines), 1);
  EXPECT_TRUE(f->is_masked);
  EXPECT_EQ(f->mask_bounds, (Rect{0, 0, 8, 12}));
  EXPECT_EQ(current_picture, pic_);
  // With the flag cleared, it cannot be what prevents a second outline; the count stays at 1
  // because the list is not empty.
  f->is_masked = false;
  make_outline_for_item_rect(pic_);  // it has an outline now: kept as it is
  EXPECT_EQ(list_count(&f->outlines), 1);
  // The picture drops its pointer first, so it never refers to a disposed floater.
  pic_->current_floater = nullptr;
  dispose_floater_record(f);
}

}  // namespace
