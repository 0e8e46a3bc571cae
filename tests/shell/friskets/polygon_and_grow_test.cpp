// The polygon tool in a document window (vertices, the XOR rubber band, the
// start marker, Enter), the grow-or-shrink dialog, and the reshape stroke
// that finds no outline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "selection/capture_outline.h"
#include "selection/grow_shrink.h"
#include "selection/mask_render.h"
#include "selection/outline_tools.h"
#include "shell/framework/tool_state.h"
#include "tests/selection/outlines/outline_fixtures.h"
#include "tests/support/document_fixture.h"

namespace {

// Exercises the polygon tool, the reshape stroke and the grow-or-shrink command on a 200 x 200
// picture. Polygon clicks gather vertices in the shared capture_outline, and Enter turns them into
// an outline in the picture's list. The dialog is run for real with typed keys, and its distance
// lives in a global that outlasts the test. Results are read from the outline list, the mask, the
// screen's pixels and the log.
class OutlineTools : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  // The capture outline is allocated before any tool can put points in it. The log is cleared
  // last, so that a beep or alert found later belongs to the test.
  void SetUp() override {
    DocumentTest::SetUp();
    alloc_capture_outline();
    p_ = open_blank(200, 200);
    ASSERT_NE(p_, nullptr);
    Rect all = {0, 0, 200, 200};
    refill_mask_rect(p_, &all, false);
    passes(6);
    vx_log_clear();
  }
  // An unfinished polygon or stroke must not reach the next test, and the distance returns to 10
  // pixels, the value the refused-text test expects to find untouched.
  void TearDown() override {
    polygon_lasso_open = false;
    polygon_lasso_active = false;
    reshape_stroke_active = false;
    current_tool = kToolBrush;
    outline_offset_distance = 10 << 16;
    DocumentTest::TearDown();
  }
  void click(int x, int y, uint16_t mods = 0) {
    const Point a = screen_point(p_, SInt16(x), SInt16(y));
    vx_drive_move(a.h, a.v, mods);
    vx_drive_down(mods);
    passes(3);
    vx_drive_up(mods);
    passes(3);
  }
  // Reads from the screen, since the rubber band is drawn there and not in the picture. x1 itself
  // is left out.
  std::vector<UInt32> screen_row(int y, int x0, int x1) {
    std::vector<UInt32> v;
    for (int x = x0; x < x1; ++x) {
      const Point g = screen_point(p_, SInt16(x), SInt16(y));
      v.push_back(vx_drive_pixel(g.h, g.v));
    }
    return v;
  }
  PictureRecord* p_ = nullptr;
};

TEST_F(OutlineTools, APolygonOfFourClicksClosedWithEnterBecomesTheSelection) {
  current_tool = kToolPolygonOutline;
  click(20, 20);
  EXPECT_TRUE(polygon_lasso_open);
  click(120, 20);
  click(120, 20);  // the same vertex twice counts once
  click(120, 100);
  click(20, 100);
  // Five clicks leave four vertices, as the repeated one was dropped.
  EXPECT_EQ(capture_outline->point_count, 4);
  ASSERT_TRUE(vx_drive_key_named("enter"));
  passes(6);
  EXPECT_FALSE(polygon_lasso_open);
  ASSERT_EQ(list_count(&p_->outlines), 1);
  const OutlineRecord* o = outline_of(p_->outlines.next);
  EXPECT_EQ(o->point_count, 4);
  EXPECT_EQ(o->right, fx(120));
  EXPECT_EQ(get_canvas_pixel(p_, 60, 60) >> 24, 0u);
  EXPECT_EQ(get_canvas_pixel(p_, 150, 60) >> 24, 255u);
}

TEST_F(OutlineTools, APolygonOfTwoClicksMakesNothing) {
  current_tool = kToolPolygonOutline;
  click(20, 20);
  click(120, 20);
  // Two points enclose no area, so Enter adds no outline.
  ASSERT_TRUE(vx_drive_key_named("enter"));
  passes(6);
  EXPECT_TRUE(list_is_empty(&p_->outlines));
}

TEST_F(OutlineTools, ShiftKeepsTheEdgeAtAMultipleOf45Degrees) {
  current_tool = kToolPolygonOutline;
  click(20, 20);
  // 100 across and 10 down is a slope of about 6 degrees. The nearest multiple of 45 is 0, so the
  // vertex takes the first one's y of 20.
  click(120, 30, kHostShift);  // nearly level: made level
  const OutlinePoint v = outline_points(capture_outline)[1];
  EXPECT_EQ(v.y, fx(20));
}

TEST_F(OutlineTools, TheRubberBandDrawnTwiceLeavesTheScreenAsItWas) {
  current_tool = kToolPolygonOutline;
  click(20, 60);
  // Taken after the first click, with the polygon open but no band out. The row starts at 30,
  // clear of the marker at the first vertex, x = 20.
  const std::vector<UInt32> before = screen_row(60, 30, 150);
  const Point a = screen_point(p_, 20, 60), b = screen_point(p_, 150, 60);
  vx_drive_move(a.h, a.v);
  vx_drive_down();
  passes(3);
  // The band now runs level along y = 60, right through the sampled row.
  vx_drive_move(b.h, b.v);
  passes(3);
  EXPECT_NE(screen_row(60, 30, 150), before);  // the band is shown
  // With its end 40 lower, the band has already dropped about 3 pixels by x = 30, so the new band
  // does not touch the row and only the old one's erasure is tested.
  vx_drive_move(b.h, b.v + 40);
  passes(3);
  EXPECT_EQ(screen_row(60, 30, 150), before);  // moved away: erased by drawing it again
  vx_drive_up();
  passes(3);
}

TEST_F(OutlineTools, AReshapeStrokeFarFromEveryOutlineBeepsAndChangesNothing) {
  OutlineRecord* o = make_rect(20, 20, 60, 60);
  append_outline(&p_->outlines, o);
  current_tool = kToolFreehandOutline;
  const Point a = screen_point(p_, 150, 150);
  vx_drive_move(a.h, a.v, kHostShift);
  vx_drive_down(kHostShift);
  passes(3);
  for (int i = 1; i <= 6; ++i) {
    // The stroke runs from (150, 150) to (186, 168), far from the square that ends at 60.
    vx_drive_move(a.h + 6 * i, a.v + 3 * i, kHostShift);
    passes(4);
  }
  vx_drive_up(kHostShift);
  passes(4);
  EXPECT_FALSE(reshape_stroke_active);
  EXPECT_TRUE(vx_log_contains("beep", ""));
  EXPECT_EQ(o->point_count, 4);
  EXPECT_EQ(o->right, fx(60));
}

// The dialog typed into as a person would; answers whether it offset.
bool grow_by_typing(const std::string& keys, const std::string& message_answer = "") {
  EXPECT_TRUE(vx_drive_answer("manual"));
  // Queued second because the message comes up after the dialog is already open.
  if (!message_answer.empty()) EXPECT_TRUE(vx_drive_answer(message_answer));
  bool result = false, ran = false;
  std::string err;
  EXPECT_TRUE(vx_drive_run_script(keys, [&] {
    if (!ran) {
      // Set before the dialog runs, so that a further call made while it is open cannot start
      // another. Later calls just take an event, which lets the rest of the script play out.
      ran = true;
      result = run_outline_offset_dialog();
    }
    EventRecord e;
    GetNextEvent(everyEvent, &e);
    return true;
  }, &err)) << err;
  return result;
}

TEST_F(OutlineTools, TheDialogShrinksByTheWholePixelsTypedAndRemembersThem) {
  OutlineRecord* o = make_rect(20, 20, 60, 60);
  append_outline(&p_->outlines, o);
  ASSERT_TRUE(grow_by_typing("type -3\nkey return\n"));
  EXPECT_EQ(outline_offset_distance, -3 << 16);
  ASSERT_EQ(list_count(&p_->outlines), 2);
  // The offset outline is a new entry after the original, which is kept but deselected. Shrinking
  // by 3 moves the sides inwards: 20 + 3 = 23 and 60 - 3 = 57.
  const OutlineRecord* copy = outline_of(p_->outlines.next->next);
  EXPECT_FALSE(o->flags & kOutlineSelected);
  EXPECT_TRUE(copy->flags & kOutlineSelected);
  EXPECT_EQ(copy->left, fx(23));
  EXPECT_EQ(copy->right, fx(57));
}

TEST_F(OutlineTools, TextThatIsNoNumberIsRefusedWithAMessageAndTheDialogStays) {
  OutlineRecord* o = make_rect(20, 20, 60, 60);
  append_outline(&p_->outlines, o);
  // Return is refused, so the dialog is still there for Escape to cancel, and the result is false.
  // No copy is made and the stored distance stays.
  EXPECT_FALSE(grow_by_typing("type abc\nkey return\nkey escape\n", "1"));  // the message, then Cancel
  EXPECT_TRUE(vx_log_contains("alert", ""));
  EXPECT_EQ(list_count(&p_->outlines), 1);
  EXPECT_EQ(outline_offset_distance, 10 << 16);
}

TEST_F(OutlineTools, ShrinkingASquarePastItsMiddleLeavesItOnlyDeselected) {
  OutlineRecord* o = make_rect(20, 20, 40, 40);
  append_outline(&p_->outlines, o);
  // Moved in by 15, the left side would be at 35 and the right at 25. The sides have passed each
  // other, so no copy is added, yet the original still loses its selection.
  offset_selected_outlines(-15 << 16);
  EXPECT_EQ(list_count(&p_->outlines), 1);
  EXPECT_FALSE(o->flags & kOutlineSelected);
}

}  // namespace
