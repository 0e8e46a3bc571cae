// Strokes painted into real document windows: with the pen, through the
// mouse and the document's click, undone, wet, and on a floater; checked in
// the picture's pixels and on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "brush/brush_methods.h"
#include "brush/dab_table.h"
#include "brush/expression_sources.h"
#include "brush/sampling.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "brush/wet_paint.h"
#include "color/painting_colour_forms.h"
#include "color/painting_colours.h"
#include "picture/canvas_redraw.h"
#include "picture/density_tables.h"
#include "picture/selection_state.h"
#include "picture/tile_grid.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/kit/driver.h"
#include "platform/kit/vbl.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/tablet_driver.h"
#include "shell/tool_state.h"
#include "shell/window_objects.h"
#include "tablet/wintab.h"
#include "tests/brush/dabs/dab_fixture.h"
#include "tests/picture/pool_fixture.h"

namespace {

constexpr UInt32 kWhite = 0x00FFFFFF;

class DocumentStroke : public PoolTest {
 protected:
  DensityTables density;
  FlatGrain grain{128};
  static void SetUpTestSuite() {
    ASSERT_TRUE(vx_drive_start_headless(1024, 768));
    InitGraf(&qd.thePort);
    InitWindows();
  }
  static void TearDownTestSuite() { vx_drive_stop(); }
  void SetUp() override {
    vx_clock_set_virtual(true);
    vx_vbl_reset();
    init_window_object_list();
    if (!wait_mouse_region) wait_mouse_region = NewRgn();
    if (!mouse_region_work) mouse_region_work = NewRgn();
    make_pool(60);
    drag_bounds = (**GetGrayRgn()).rgnBBox;

    ASSERT_TRUE(alloc_sample_buffers());
    reset_dab_globals();
    BrushStrokeSettings& s = current_stroke_block;
    s.method = 2;
    s.spacing = 0x4000;
    s.min_spacing = 0x8000;
    s.penetration = s.concentration = kOne;
    s.expression_size = s.expression_angle = s.expression_jitter = kExpressionNone;
    s.expression_penetration = s.expression_concentration = s.expression_color = kExpressionNone;
    s.expression_resaturation = s.expression_bleed = kExpressionNone;
    s.resaturation = 0;
    BrushDabSettings& b = current_dab_block;
    b.min_size = 2 * kOne;
    b.max_size = 12 * kOne;
    b.size_step = 0x13333;  // 1.2
    b.thinness = kOne;
    b.dab_type = 2;
    b.inverse_matrix[0] = b.inverse_matrix[3] = kOne;
    build_dab_table(&current_dab_block);
    ASSERT_NE(current_dab_block.dab_table, nullptr);
    ASSERT_GT(current_dab_block.size_steps, 5);
    primary_color = 0x00102040;
    sync_painting_colour_forms();
    current_tool = kToolBrush;
    straight_line_mode = false;
  }
  void TearDown() override {
    while (current_picture_window) {
      if (WindowObject* o = window_object_of(current_picture_window))
        if (o->picture) o->picture->changed = false;
      ASSERT_TRUE(close_document_window(current_picture_window));
    }
    stop_sampling();
    close_tablet_driver();
    vx_unregister_driver(".Tablet");
    free_live_dab_table();
    dispose_display_pixmaps();
    FlushEvents(everyEvent, 0);
    PoolTest::TearDown();
  }

  PictureRecord* open_white(SInt16 height, SInt16 width) {
    PictureRecord* p = new_picture_record(height, width, nullptr);
    if (!p) return nullptr;
    const Rect all = {0, 0, height, width};
    fill_image_rect(p, &all, kWhite, true, false);
    if (!open_document_window(p)) return nullptr;
    select_dab_method();
    update_window_now(p->window);
    return p;
  }
  // The global (screen) point of a picture pixel.
  static Point screen_point(PictureRecord* p, SInt16 x, SInt16 y) {
    Point w = image_to_window_point(p, Point{y, x});
    GrafPtr saved;
    GetPort(&saved);
    SetPort(p->window);
    LocalToGlobal(&w);
    SetPort(saved);
    return w;
  }
  static UInt32 pixel(PictureRecord* p, SInt32 x, SInt32 y) { return get_canvas_pixel(p, x, y) & 0x00FFFFFF; }
  // Rows at column x within 40 of row y0 whose pixel is painted (not white),
  // in the picture or on the screen.
  static int painted_rows(PictureRecord* p, SInt16 x, bool on_screen, SInt16 y0) {
    int n = 0;
    for (SInt16 y = SInt16(y0 - 40); y < y0 + 40; ++y) {
      const Point g = screen_point(p, x, y);
      const UInt32 c = on_screen ? vx_drive_pixel(g.h, g.v) : pixel(p, x, y);
      if (c != kWhite) ++n;
    }
    return n;
  }
  static std::vector<UInt32> all_pixels(PictureRecord* p) {
    std::vector<UInt32> v(size_t(p->width) * p->height);
    for (SInt32 y = 0; y < p->height; ++y) tile_grid_read_row(&p->pixel_grid, y, 0, p->width, &v[size_t(y) * p->width]);
    return v;
  }
  // A mouse stroke along picture row y from x0 to x1, called directly as the
  // document's click, idle and mouse-up methods call the stroke input.
  void mouse_stroke(PictureRecord* p, SInt16 x0, SInt16 x1, SInt16 y) {
    Point g = screen_point(p, x0, y);
    vx_drive_move(g.h, g.v);
    vx_drive_down();
    EventRecord down{};
    down.what = mouseDown;
    down.where = image_to_window_point(p, Point{y, x0});
    ASSERT_TRUE(begin_brush_stroke(&down));
    EXPECT_TRUE(brush_stroke_active);
    for (SInt16 x = x0; x <= x1; x += 4) {
      g = screen_point(p, x, y);
      vx_drive_move(g.h, g.v);
      vx_clock_advance(1);
      EventRecord idle{};
      idle.where = g;
      track_brush_stroke(&idle);
    }
    vx_drive_up();
    EventRecord up{};
    up.what = mouseUp;
    end_brush_stroke(&up);
    EXPECT_FALSE(brush_stroke_active);
    FlushEvents(everyEvent, 0);
  }
};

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
  const std::vector<UInt32> before = all_pixels(p);
  mouse_stroke(p, 20, 180, 75);
  // Full pressure: the widest dab at both ends.
  EXPECT_GE(painted_rows(p, 40, false, 75), 20);
  EXPECT_NEAR(painted_rows(p, 40, false, 75), painted_rows(p, 160, false, 75), 2);
  EXPECT_EQ(pixel(p, 100, 75), primary_color & 0x00FFFFFF);
  EXPECT_NE(all_pixels(p), before);
  EXPECT_TRUE(undo_available);
  undo_swap();
  EXPECT_EQ(all_pixels(p), before);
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
  const std::vector<UInt32> picture_before = all_pixels(p);
  mouse_stroke(p, 60, 140, 80);
  EXPECT_EQ(all_pixels(p), picture_before);  // the picture itself is untouched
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
    event_loop_pass();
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
