// Strokes painted into real document windows: with the pen, through the
// mouse and the document's click, undone, wet, and on a floater; checked in
// the picture's pixels and on the screen.
#include "tests/brush/stroke/document_fixture.h"

namespace {

TEST_F(DocumentStroke, RisingPenPressureWidensTheStrokeInThePictureAndOnTheScreen) {
  vx_wintab_configure(nullptr);
  open_tablet_driver();
  ASSERT_TRUE(tablet_present);
  current_stroke_block.expression_size = kExpressionPressure;
  PictureRecord* p = open_white(200, 300);
  ASSERT_NE(p, nullptr);
  Point g = screen_point(p, 30, 100);
  vx_drive_pen(g.h, g.v, 0.05);
  EventRecord down{};
  down.what = mouseDown;
  down.where = image_to_window_point(p, Point{100, 30});
  ASSERT_TRUE(begin_brush_stroke(&down));
  for (int i = 1; i <= 50; ++i) {
    g = screen_point(p, SInt16(30 + 4 * i), 100);
    vx_drive_pen(g.h, g.v, 0.05 + 0.95 * i / 50);
    vx_clock_advance(1);
    EventRecord idle{};
    idle.where = g;
    track_brush_stroke(&idle);
  }
  vx_drive_pen_up();
  EventRecord up{};
  up.what = mouseUp;
  end_brush_stroke(&up);
  const int start = painted_rows(p, 40, false, 100), end = painted_rows(p, 220, false, 100);
  EXPECT_GT(start, 0);
  EXPECT_GT(end, start + 8) << start << " " << end;
  // The live redraw put the same stroke on the screen.
  EXPECT_EQ(painted_rows(p, 40, true, 100), start);
  EXPECT_EQ(painted_rows(p, 220, true, 100), end);
  const Point c = screen_point(p, 220, 100);
  EXPECT_EQ(vx_drive_pixel(c.h, c.v), pixel(p, 220, 100));
  EXPECT_NE(pixel(p, 220, 100), kWhite);
}

TEST_F(DocumentStroke, AMouseStrokePaintsAtFullPressureAndUndoRestoresEveryPixel) {
  current_stroke_block.expression_size = kExpressionPressure;  // the mouse presses fully
  PictureRecord* p = open_white(150, 200);
  ASSERT_NE(p, nullptr);
  // A picture with content, so the undo has something to restore.
  for (SInt32 y = 0; y < 150; y += 7) {
    const Rect r = {SInt16(y), 0, SInt16(y + 2), 200};
    fill_image_rect(p, &r, 0x00C0A080 + UInt32(y), true, false);
  }
  const std::vector<UInt32> before = snapshot(p);
  mouse_stroke(p, 20, 180, 75);
  // Full pressure: the widest dab at both ends.
  EXPECT_GE(painted_rows(p, 40, false, 75), 20);
  EXPECT_NEAR(painted_rows(p, 40, false, 75), painted_rows(p, 160, false, 75), 2);
  EXPECT_EQ(pixel(p, 100, 75), primary_color & 0x00FFFFFF);
  EXPECT_NE(snapshot(p), before);
  EXPECT_TRUE(undo_available);
  undo_swap();
  EXPECT_EQ(snapshot(p), before);
  undo_swap();  // and redo
  EXPECT_EQ(pixel(p, 100, 75), primary_color & 0x00FFFFFF);
}

TEST_F(DocumentStroke, AClickWithoutASampleInTimeStartsAtTheMouseDownPoint) {
  PictureRecord* p = open_white(100, 100);
  ASSERT_NE(p, nullptr);
  // The button is not down, so the sampling task gives nothing for 20 ticks.
  EventRecord down{};
  down.what = mouseDown;
  down.where = image_to_window_point(p, Point{40, 60});
  const UInt32 t0 = TickCount();
  ASSERT_TRUE(begin_brush_stroke(&down));
  EXPECT_GT(TickCount() - t0, 20u);
  EXPECT_EQ(input_point_ring[0].pressure, kOne);
  EventRecord up{};
  up.what = mouseUp;
  end_brush_stroke(&up);
  EXPECT_EQ(pixel(p, 60, 40), primary_color & 0x00FFFFFF);  // one dab at the click
  EXPECT_EQ(pixel(p, 30, 40), kWhite);
}

TEST_F(DocumentStroke, WetPaintDiffusesAfterTheStrokeAndDriesIntoThePicture) {
  current_stroke_block.method = 22;
  // Two pictures, the same stroke, with and without diffusion.
  std::vector<int> wet_cells;
  for (SInt16 steps : {0, 6}) {
    PictureRecord* p = open_white(120, 160);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(create_tile_grid(&p->wet_grid, p, 160, 120, kGridEntriesOnly));
    p->wet_layer_on = true;
    select_dab_method();
    ASSERT_TRUE(current_stroke_block.wet_paint);
    current_stroke_block.post_diffuse_steps = steps;
    primary_color = 0x00204080;
    mouse_stroke(p, 30, 130, 60);
    EXPECT_TRUE(p->wet_layer_painted);
    EXPECT_EQ(pixel(p, 80, 60), kWhite);  // still only in the wet layer
    int n = 0;
    stroke_reads_wet = true;
    for (SInt32 y = 0; y < 120; ++y)
      for (SInt32 x = 0; x < 160; ++x) n += get_canvas_pixel(p, x, y) != 0xFFFFFFFFu;
    stroke_reads_wet = false;
    wet_cells.push_back(n);
    dry_wet_layer(p);
    EXPECT_NE(pixel(p, 80, 60), kWhite);
    EXPECT_GT(pixel(p, 80, 60) & 0xFF, (pixel(p, 80, 60) >> 16) & 0xFF);  // the blue of the paint
    EXPECT_FALSE(p->wet_layer_painted);
    p->changed = false;
    ASSERT_TRUE(close_document_window(p->window));
  }
  EXPECT_GT(wet_cells[0], 0);
  EXPECT_GT(wet_cells[1], wet_cells[0]);  // diffusion spread the paint
}

TEST_F(DocumentStroke, AStrokeOnAFloaterLandsOnTheFloater) {
  PictureRecord* p = open_white(160, 200);
  ASSERT_NE(p, nullptr);
  p->selection_rect = {40, 50, 120, 150};
  ASSERT_TRUE(float_selection(p, true, true));
  PictureRecord* f = p->current_floater;
  ASSERT_NE(f, nullptr);
  const std::vector<UInt32> picture_before = snapshot(p);
  mouse_stroke(p, 60, 140, 80);
  EXPECT_EQ(snapshot(p), picture_before);  // the picture itself is untouched
  EXPECT_EQ(get_canvas_pixel(f, 50, 40) & 0x00FFFFFF, primary_color & 0x00FFFFFF);  // (100, 80) in the floater
  EXPECT_EQ(get_canvas_pixel(f, 2, 5) & 0x00FFFFFF, kWhite);
  // The screen shows the floater's paint.
  const Point g = screen_point(p, 100, 80);
  EXPECT_EQ(vx_drive_pixel(g.h, g.v), primary_color & 0x00FFFFFF);
  EXPECT_TRUE(undo_of_floater);
}

TEST_F(DocumentStroke, TheDocumentsClickPaintsAStrokeThroughTheEventLoop) {
  PictureRecord* p = open_white(150, 200);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 5; ++i) event_loop_pass();
  Point g = screen_point(p, 30, 70);
  vx_drive_move(g.h, g.v);
  vx_drive_down();
  for (int i = 0; i < 3; ++i) event_loop_pass();
  EXPECT_TRUE(brush_stroke_active);
  for (SInt16 x = 34; x <= 170; x += 4) {
    g = screen_point(p, x, 70);
    vx_drive_move(g.h, g.v);
    vx_clock_advance(1);
    event_loop_pass();  // the move wakes the loop
    event_loop_pass();  // and the idle time after it tracks the stroke
  }
  vx_drive_up();
  for (int i = 0; i < 5; ++i) event_loop_pass();
  EXPECT_FALSE(brush_stroke_active);
  for (SInt16 x : {40, 100, 160}) {
    EXPECT_EQ(pixel(p, x, 70), primary_color & 0x00FFFFFF) << x;
    const Point s = screen_point(p, x, 70);
    EXPECT_EQ(vx_drive_pixel(s.h, s.v), primary_color & 0x00FFFFFF) << x;
  }
  EXPECT_EQ(pixel(p, 100, 20), kWhite);
}

}  // namespace

namespace {

TEST_F(DocumentStroke, APaintedStrokeOutsideTheFrisketIsWarnedAbout) {
  PictureRecord* p = open_white(150, 200);
  ASSERT_NE(p, nullptr);
  const UInt16 saved_flags = preference_flags;
  preference_flags |= 0x10;
  p->mask_limit_on = true;
  p->mask_limit_outside = true;
  p->mask_made_otherwise = false;
  select_dab_method();
  vx_log_clear();
  ASSERT_TRUE(vx_drive_answer("1"));
  mouse_stroke(p, 20, 100, 50);  // no outline is selected
  EXPECT_TRUE(vx_log_contains("alert", "29"));
  // Made otherwise (not from outlines): no warning.
  p->mask_made_otherwise = true;
  vx_log_clear();
  mouse_stroke(p, 20, 100, 90);
  EXPECT_FALSE(vx_log_contains("alert", "29"));
  // A mask method is never warned about.
  p->mask_made_otherwise = false;
  current_stroke_block.method = 29;
  select_dab_method();
  vx_log_clear();
  mouse_stroke(p, 20, 100, 120);
  EXPECT_FALSE(vx_log_contains("alert", "29"));
  EXPECT_TRUE(p->outlines_changed);
  preference_flags = saved_flags;
  p->mask_limit_on = false;
}

}  // namespace
