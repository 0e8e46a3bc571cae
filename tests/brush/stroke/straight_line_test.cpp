// Straight lines: the anchor and its marker, the exclusive-or rubber band,
// the segment painted at the mouse-up, Enter back to the first point, and
// the 45-degree constraint.
#include "tests/brush/stroke/document_fixture.h"

namespace {

TEST(ConstrainTo45Degrees, EachSectorGoesToItsNearestDirection) {
  const Point anchor = {100, 100};  // (v, h)
  struct Case {
    SInt16 dh, dv;  // the end relative to the anchor, y down
    SInt16 want_dh, want_dv;
  } cases[] = {
      {87, -50, 68, -68},    // 30 degrees up-right: the diagonal
      {94, -34, 94, 0},      // 20 degrees: horizontal
      {10, -60, 0, -60},     // 80 degrees: vertical
      {-60, -50, -55, -55},  // 140 degrees: the up-left diagonal
      {-90, 20, -90, 0},     // 190 degrees: horizontal to the left
      {-20, 90, 0, 90},      // straight down, a little left
      {40, 50, 45, 45},      // down-right
      {-20, 70, 0, 70},      // about 254 degrees: vertical
      {-30, 70, -50, 50},    // about 247 degrees: past the limit, the down-left diagonal
      {50, 0, 50, 0},        // already horizontal
      {0, -40, 0, -40},      // already vertical
      {30, 30, 30, 30},      // already diagonal
      {-30, 30, -30, 30},
  };
  for (const Case& c : cases) {
    Point end = {SInt16(anchor.v + c.dv), SInt16(anchor.h + c.dh)};
    constrain_to_45_degrees(anchor, &end);
    EXPECT_EQ(end.h - anchor.h, c.want_dh) << c.dh << "," << c.dv;
    EXPECT_EQ(end.v - anchor.v, c.want_dv) << c.dh << "," << c.dv;
  }
}

class StraightLine : public DocumentStroke {
 protected:
  PictureRecord* p = nullptr;
  void SetUp() override {
    DocumentStroke::SetUp();
    p = open_white(200, 300);
    ASSERT_NE(p, nullptr);
    straight_line_mode = true;
    line_anchor_set = false;
    line_marker_shown = false;
  }
  void TearDown() override {
    clear_straight_line_marker();
    straight_line_mode = false;
    DocumentStroke::TearDown();
  }
  EventRecord click(SInt16 x, SInt16 y) {
    EventRecord e{};
    e.what = mouseDown;
    e.where = image_to_window_point(p, Point{y, x});
    return e;
  }
  void drag_to(SInt16 x, SInt16 y, UInt16 modifiers = 0) {
    EventRecord e{};
    e.where = screen_point(p, x, y);
    e.modifiers = modifiers;
    track_brush_stroke(&e);
  }
  void release() {
    EventRecord e{};
    e.what = mouseUp;
    end_brush_stroke(&e);
  }
  UInt32 on_screen(SInt16 x, SInt16 y) {
    const Point g = screen_point(p, x, y);
    return vx_drive_pixel(g.h, g.v);
  }
  // The fixture sets the painting colour in SetUp, after members are made.
  UInt32 ink_colour() const { return primary_color & 0x00FFFFFF; }
};

TEST_F(StraightLine, TheFirstClickPlacesTheAnchorWithAMarker) {
  EventRecord e = click(50, 60);
  EXPECT_FALSE(begin_brush_stroke(&e));  // no interaction: only the anchor
  EXPECT_TRUE(line_anchor_set);
  EXPECT_TRUE(line_marker_shown);
  EXPECT_EQ(line_anchor.x, 50 * kOne);
  EXPECT_EQ(line_anchor.y, 60 * kOne);
  EXPECT_EQ(line_first_point.x, 50 * kOne);
  EXPECT_EQ(on_screen(55, 60), 0u);       // the cross reaches 6 pixels out
  EXPECT_EQ(on_screen(50, 66), 0u);
  EXPECT_EQ(on_screen(58, 60), kWhite);
  EXPECT_EQ(pixel(p, 55, 60), kWhite);     // drawn on the screen only
  clear_straight_line_marker();
  EXPECT_FALSE(line_anchor_set);
  update_window_now(p->window);
  EXPECT_EQ(on_screen(55, 60), kWhite);    // the update erased it
}

TEST_F(StraightLine, TheRubberBandFollowsThePointerAndTheMouseUpPaintsTheSegment) {
  EventRecord e = click(50, 60);
  begin_brush_stroke(&e);
  e = click(200, 60);
  ASSERT_TRUE(begin_brush_stroke(&e));
  EXPECT_TRUE(brush_stroke_active);
  update_window_now(p->window);  // the marker's area is redrawn
  drag_to(200, 60);
  EXPECT_EQ(on_screen(120, 60), 0u);  // exclusive-or over white
  drag_to(200, 160);
  EXPECT_EQ(on_screen(120, 60), kWhite);  // the old band is gone
  EXPECT_EQ(on_screen(125, 110), 0u);
  // Shift at about 20 degrees: horizontal.
  drag_to(200, 30, 0x0200);
  EXPECT_EQ(line_end_window_point.v, line_anchor_window_point.v);
  EXPECT_EQ(on_screen(125, 110), kWhite);
  release();
  EXPECT_FALSE(brush_stroke_active);
  EXPECT_FALSE(rubber_band_shown);
  for (SInt16 x : {50, 100, 150, 200}) EXPECT_EQ(pixel(p, x, 60), ink_colour()) << x;
  EXPECT_EQ(pixel(p, 120, 30), kWhite);
  EXPECT_EQ(on_screen(125, 60), ink_colour());
  EXPECT_EQ(line_anchor.x, 200 * kOne);  // the next segment starts here
  EXPECT_TRUE(line_anchor_set);

  // Enter: from the anchor back to the first point (here a zero-length run back along the line).
  e = click(200, 150);
  ASSERT_TRUE(begin_brush_stroke(&e));
  drag_to(200, 150);
  release();
  EXPECT_EQ(pixel(p, 200, 120), ink_colour());
  EXPECT_EQ(line_anchor.y, 150 * kOne);
  EventRecord enter{};
  enter.what = keyDown;
  finish_straight_line(&enter);
  EXPECT_FALSE(line_anchor_set);
  EXPECT_EQ(line_anchor.x, 50 * kOne);
  EXPECT_EQ(line_anchor.y, 60 * kOne);
  EXPECT_EQ(pixel(p, 125, 105), ink_colour());  // the closing diagonal from (200, 150) to (50, 60)
}

TEST_F(StraightLine, ReleasingOnTheAnchorPaintsNothingAndKeepsIt) {
  EventRecord e = click(80, 80);
  begin_brush_stroke(&e);
  const std::vector<UInt32> before = snapshot(p);
  ASSERT_TRUE(begin_brush_stroke(&e));
  drag_to(80, 80);
  release();
  EXPECT_EQ(snapshot(p), before);
  EXPECT_TRUE(line_anchor_set);
  EXPECT_EQ(line_anchor.x, 80 * kOne);
}

}  // namespace
