// Document windows for strokes: a built dab table for a cover brush, a
// white picture to paint on and a mouse stroke run through the stroke input.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "brush/brush_methods.h"
#include "brush/dab_table.h"
#include "brush/expression_sources.h"
#include "brush/sampling.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "brush/wet_paint.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/canvas_redraw.h"
#include "color/model/density_tables.h"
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
#include "shell/framework/preferences.h"
#include "platform/base/log.h"
#include "brush/tablet_driver.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"
#include "tablet/wintab.h"
#include "tests/brush/dabs/dab_fixture.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/document_fixture.h"


// Paints strokes into real document windows with the brush's own dab table instead of a hand-made
// one. SetUp builds a working brush in the global settings, open_white then makes the picture and
// its window, and mouse_stroke plays a drag through begin_brush_stroke, track_brush_stroke and
// end_brush_stroke. The two pixel helpers compare what landed in the picture with what reached the
// screen. The constant is the colour without its top byte, which pixel() also drops.
constexpr UInt32 kWhite = 0x00FFFFFF;

// Settings, tables and sampling are global, so SetUp gives each test the same brush and TearDown
// takes it apart again. Tests change single settings before they open a picture.
class DocumentStroke : public DocumentTest {
 protected:
  DensityTables density;
  FlatGrain grain{128};
  void SetUp() override {
    // Comes before the base SetUp, so the documents already run on the clock that vx_clock_advance
    // moves.
    vx_clock_set_virtual(true);
    vx_vbl_reset();
    DocumentTest::SetUp();

    ASSERT_TRUE(alloc_sample_buffers());
    reset_dab_globals();
    BrushStrokeSettings& s = current_stroke_block;
    s.method = 2;
    // The step is a quarter of the dab size but at least half a pixel: 3 pixels at size 12, and
    // exactly the minimum at size 2.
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
    // The table is built from the dab settings above, so they must be complete by now.
    build_dab_table(&current_dab_block);
    ASSERT_NE(current_dab_block.dab_table, nullptr);
    // Pressure can widen a stroke only if there are several sizes to pick from.
    ASSERT_GT(current_dab_block.size_steps, 5);
    primary_color = 0x00102040;
    sync_painting_colour_forms();
    current_tool = kToolBrush;
    straight_line_mode = false;
  }
  void TearDown() override {
    close_all_documents();
    // Sampling has to stop before the buffers it fills are freed.
    stop_sampling();
    free_sample_buffers();
    close_tablet_driver();
    vx_unregister_driver(".Tablet");
    free_live_dab_table();
    DocumentTest::TearDown();
  }

  PictureRecord* open_white(SInt16 height, SInt16 width) {
    PictureRecord* p = new_picture_record(height, width, nullptr);
    if (!p) return nullptr;
    // Rectangles run top, left, bottom, right, so height comes before width here as well.
    const Rect all = {0, 0, height, width};
    fill_image_rect(p, &all, kWhite, true, false);
    if (!open_document_window(p)) return nullptr;
    // The routine depends on the method and on the picture's mask and wet settings. A test that
    // changes those later must select again.
    select_dab_method();
    // Draws the white picture now, so anything not white on the screen later is paint.
    update_window_now(p->window);
    return p;
  }
  static UInt32 pixel(PictureRecord* p, SInt32 x, SInt32 y) { return get_canvas_pixel(p, x, y) & 0x00FFFFFF; }
  // Rows at column x within 40 of row y0 whose pixel is painted (not white),
  // in the picture or on the screen.
  static int painted_rows(PictureRecord* p, SInt16 x, bool on_screen, SInt16 y0) {
    int n = 0;
    // Covers y0 - 40 to y0 + 39, for example 35 to 114 for y0 75, so the picture needs that much
    // room around the row.
    for (SInt16 y = SInt16(y0 - 40); y < y0 + 40; ++y) {
      const Point g = screen_point(p, x, y);
      const UInt32 c = on_screen ? vx_drive_pixel(g.h, g.v) : pixel(p, x, y);
      if (c != kWhite) ++n;
    }
    return n;
  }
  // A mouse stroke along picture row y from x0 to x1, called directly as the
  // document's click, idle and mouse-up methods call the stroke input.
  void mouse_stroke(PictureRecord* p, SInt16 x0, SInt16 x1, SInt16 y) {
    Point g = screen_point(p, x0, y);
    vx_drive_move(g.h, g.v);
    vx_drive_down();
    EventRecord down{};
    down.what = mouseDown;
    // The mouse-down is in window coordinates with v first, unlike the idle events below, which
    // carry the screen point.
    down.where = image_to_window_point(p, Point{y, x0});
    ASSERT_TRUE(begin_brush_stroke(&down));
    EXPECT_TRUE(brush_stroke_active);
    // Steps of 4 stop at the last one not beyond x1, so the distance should be a multiple of 4 to
    // reach it.
    for (SInt16 x = x0; x <= x1; x += 4) {
      g = screen_point(p, x, y);
      vx_drive_move(g.h, g.v);
      // One tick for each move gives the points different times. Points sharing a time would count
      // as the largest speed.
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
    // Drops mouse events still queued from this drag, so a later event loop does not take them for
    // a new click.
    FlushEvents(everyEvent, 0);
  }
};
