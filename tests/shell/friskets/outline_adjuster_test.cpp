// The outline adjuster in a document window, driven through host input:
// selecting by click and marquee, moving, copying, and the handles' scale,
// rotation and skew.
#include <gtest/gtest.h>

#include <cmath>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/host/drive_api.h"
#include "selection/mask_render.h"
#include "selection/outline_tools.h"
#include "shell/framework/tool_state.h"
#include "tests/selection/outlines/outline_fixtures.h"
#include "tests/support/document_fixture.h"

namespace {

// Works the outline adjuster with host mouse and key input, so that presses, moves and releases
// travel through the running event passes to the tool. Tests place outlines with add(), act in
// picture coordinates through drag() and click(), then read the outlines' bounds and flags and the
// mask. Bounds are 16.16 fixed point, hence the fx() in the comparisons. Of the handles used, 0 is
// the top left corner, 4 the bottom right, 5 the middle of the right side and 6 the top right.
class Adjuster : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void SetUp() override {
    DocumentTest::SetUp();
    p_ = open_blank(200, 200);
    ASSERT_NE(p_, nullptr);
    Rect all = {0, 0, 200, 200};
    refill_mask_rect(p_, &all, false);
    current_tool = kToolOutlineAdjuster;
  }
  // The interaction flags are globals, so they are cleared in case a failed test stopped halfway
  // through a drag.
  void TearDown() override {
    outline_marquee_state = 0;
    outline_skew_active = outline_move_active = outline_rotate_active = outline_scale_active = false;
    current_tool = kToolBrush;
    DocumentTest::TearDown();
  }
  // The fixture outlines arrive selected, so add() has just the unselected case to arrange. The
  // pointer returned is the one in the picture's list, and stays good for checks while the outline
  // is there.
  OutlineRecord* add(OutlineRecord* o, bool selected) {
    if (!selected) o->flags = UInt16(o->flags & ~kOutlineSelected);
    append_outline(&p_->outlines, o);
    return o;
  }
  void drag(double x1, double y1, double x2, double y2, uint16_t mods = 0) {
    // Step by step, so that the idle passes see the pointer on its way.
    const Point a = screen_point(p_, SInt16(x1), SInt16(y1)), b = screen_point(p_, SInt16(x2), SInt16(y2));
    vx_drive_move(a.h, a.v, mods);
    vx_drive_down(mods);
    // The press must be handled while the pointer is still at the start, since that spot decides
    // what is grabbed.
    passes(3);
    for (int i = 1; i <= 8; ++i) {
      // Multiplying before dividing keeps the steps even in whole pixels, and at i = 8 the pointer
      // lands exactly on the end point.
      vx_drive_move(a.h + (b.h - a.h) * i / 8, a.v + (b.v - a.v) * i / 8, mods);
      passes(3);
    }
    vx_drive_up(mods);
    passes(6);
  }
  void click(double x, double y, uint16_t mods = 0) {
    const Point a = screen_point(p_, SInt16(x), SInt16(y));
    vx_drive_click(a.h, a.v, mods);
    passes(10);
  }
  SInt32 count() { return list_count(&p_->outlines); }
  // Counts from 0 at the head's first entry; i must be below count().
  OutlineRecord* nth(int i) {
    ListHead* n = p_->outlines.next;
    while (i-- > 0) n = n->next;
    return outline_of(n);
  }
  static bool selected(const OutlineRecord* o) { return (o->flags & kOutlineSelected) != 0; }
  PictureRecord* p_ = nullptr;
};

TEST_F(Adjuster, AClickOnAnEdgeSelectsItAloneAndADragMovesIt) {
  OutlineRecord* a = add(make_rect(20, 20, 60, 60), false);
  OutlineRecord* b = add(make_rect(100, 100, 140, 140), true);
  drag(61, 40, 81, 50);  // one pixel off the right edge
  EXPECT_TRUE(selected(a));
  EXPECT_FALSE(selected(b));
  // The drag runs 20 across and 10 down, so left goes from 20 to 40 and top from 20 to 30. The
  // pixel by which the press missed the edge does not enter into it.
  EXPECT_EQ(a->left, fx(40));
  EXPECT_EQ(a->top, fx(30));
  EXPECT_EQ(b->left, fx(100));
  EXPECT_FALSE(outline_move_active);
  // The mask follows the outline.
  EXPECT_EQ(get_canvas_pixel(p_, 50, 50) >> 24, 0u);
  EXPECT_EQ(get_canvas_pixel(p_, 30, 30) >> 24, 255u);
}

TEST_F(Adjuster, AShiftClickOnASelectedOutlineDeselectsItAndNothingMoves) {
  OutlineRecord* a = add(make_rect(20, 20, 60, 60), true);
  // The press falls inside the square, and the 30-pixel drag after it must have no effect because
  // the click took the selection away.
  drag(40, 40, 70, 70, kHostShift);
  EXPECT_FALSE(selected(a));
  EXPECT_EQ(a->left, fx(20));
}

TEST_F(Adjuster, AnOptionDragLeavesTheOutlineAndMovesASelectedCopy) {
  OutlineRecord* a = add(make_rect(20, 20, 60, 60), false);
  drag(40, 40, 60, 40, kHostOption);
  // Stops here on a wrong count, since nth(1) below needs a second entry. The copy follows the
  // original in the list and takes the whole move: 20 + 20 = 40.
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(nth(0), a);
  EXPECT_FALSE(selected(a));
  EXPECT_EQ(a->left, fx(20));
  EXPECT_TRUE(selected(nth(1)));
  EXPECT_EQ(nth(1)->left, fx(40));
}

TEST_F(Adjuster, AMarqueeTouchingTheBoundsTogglesAndAPlainClickDeselects) {
  OutlineRecord* a = add(make_rect(20, 20, 60, 60), false);
  OutlineRecord* b = add(make_rect(100, 100, 140, 140), false);
  drag(60, 5, 90, 15);  // its left edge on a's right edge
  EXPECT_FALSE(selected(a));  // the marquee lies above a: no meeting
  drag(60, 50, 90, 90);
  EXPECT_TRUE(selected(a));
  // The drag ends at 90, ten pixels short of b's left edge.
  EXPECT_FALSE(selected(b));
  click(180, 10);
  EXPECT_FALSE(selected(a));
}

TEST_F(Adjuster, HandlesAreHitStrictlyWithinTwoPixelsBeforeAndThreeAfter) {
  add(make_rect(20, 20, 60, 60), true);
  struct Case {
    int dx;
    bool hit;
  } cases[] = {{-2, false}, {-1, true}, {0, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    // A Point holds its vertical part first, so the offset goes into the second member and shifts
    // the point sideways from the corner at (20, 20).
    const Point w = image_to_window_point(p_, Point{20, SInt16(20 + c.dx)});
    // Starting from -1 shows that a hit really stores the handle's number, as 0 is itself a valid
    // one.
    SInt16 h = -1;
    EXPECT_EQ(hit_test_outline_handles(w, &h), c.hit) << c.dx;
    if (c.hit) EXPECT_EQ(h, 0) << c.dx;
  }
}

TEST_F(Adjuster, DraggingACornerAcrossTheFixedOneMirrorsWithoutReorienting) {
  OutlineRecord* a = add(make_rect(20, 20, 60, 60), true);
  const bool clockwise = outline_is_clockwise(a);
  // The factor is (100 - 60) / (20 - 60) = -1 on both axes, which puts the square at 60 to 100.
  // Mirroring on two axes at once keeps the direction of the points, so the outline's winding
  // stays as it was.
  drag(20, 20, 100, 100);  // handle 0 past the fixed corner (60, 60)
  EXPECT_EQ(a->left, fx(60));
  EXPECT_EQ(a->right, fx(100));
  EXPECT_EQ(a->bottom, fx(100));
  EXPECT_EQ(outline_is_clockwise(a), clockwise);
}

TEST_F(Adjuster, AShiftScaleOfAWideSelectionKeepsTheHorizontalFactor) {
  OutlineRecord* a = add(make_rect(20, 40, 100, 60), true);  // 80 x 20
  // Across, (140 - 20) / (100 - 20) is 1.5. The pointer's own height would give (62 - 40) / 20 =
  // 1.1, but shift applies 1.5 to both: 40 + 20 * 1.5 = 70.
  drag(100, 60, 140, 62, kHostShift);                       // handle 4: x factor 1.5
  EXPECT_EQ(a->right, fx(140));
  EXPECT_EQ(a->bottom, fx(70));  // y follows by the same 1.5
  EXPECT_EQ(a->left, fx(20));
  EXPECT_EQ(a->top, fx(40));
}

TEST_F(Adjuster, AnAxisWithNoExtentIsNotScaled) {
  // An outline of no width: its x factor would divide by nothing.
  OutlineRecord* a = add(make_contour({{50, 20}, {50, 40}, {50, 60}}), true);
  // Down, (100 - 20) / (60 - 20) is 2. The 20 pixels moved sideways count for nothing, as left and
  // right are both 50.
  drag(50, 60, 70, 100);  // handle 4: y doubles about the top
  EXPECT_EQ(a->left, fx(50));
  EXPECT_EQ(a->right, fx(50));
  EXPECT_EQ(a->top, fx(20));
  EXPECT_EQ(a->bottom, fx(100));
}

TEST_F(Adjuster, ACommandDragOfACornerRotatesAboutTheCentre) {
  OutlineRecord* a = add(make_rect(40, 80, 160, 120), true);  // 120 x 40 about (100, 100)
  // From the centre, the pointer goes from (60, -20) to (20, 60). These are equally long and at
  // right angles, so the 120 x 40 box becomes 40 x 120: 80 to 120 across and 40 to 160 down.
  drag(160, 80, 120, 160, kHostCmd);                          // handle 6 turned a quarter round
  // Turned points need not fall on whole pixels, hence the tolerance.
  EXPECT_NEAR(a->left / 65536.0, 80, 1.5);
  EXPECT_NEAR(a->right / 65536.0, 120, 1.5);
  EXPECT_NEAR(a->top / 65536.0, 40, 1.5);
  EXPECT_NEAR(a->bottom / 65536.0, 160, 1.5);
}

TEST_F(Adjuster, ACommandDragOfASideSkewsAndNormalisesTheOrientation) {
  OutlineRecord* a = add(make_rect(40, 40, 80, 80), true);
  // Given the opposite orientation first, so that the last check can pass only if the skew
  // reoriented the outline.
  orient_outline_tree(a, 1);
  // The right side slides down by 20 to run from 60 to 100 while the left stays at 40 to 80. The
  // box therefore grows at the bottom alone.
  drag(80, 60, 80, 80, kHostCmd);  // handle 5 dragged down: a vertical shear
  EXPECT_EQ(a->left, fx(40));
  EXPECT_EQ(a->right, fx(80));
  EXPECT_EQ(a->bottom, fx(100));
  EXPECT_EQ(a->top, fx(40));
  EXPECT_FALSE(outline_is_clockwise(a));  // oriented to 0 after a skew
}

TEST_F(Adjuster, DeletingWithNothingSelectedStillRebuildsTheMask) {
  add(make_rect(20, 20, 60, 60), false);
  // Cleared by hand, so that finding it set again shows the mask was rebuilt although no outline
  // was removed.
  p_->mask_from_outlines = false;
  ASSERT_TRUE(vx_drive_key_named("delete"));
  passes(6);
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(p_->mask_from_outlines);
}

}  // namespace
