// Document windows on the headless screen over a small tile pool: pictures
// painted with the pool's test pattern opened in real windows, closed again
// without the save question, and their window points read back from the
// screen. Header-only: it needs the shell and picture modules, which the
// test folders that use it link.
#pragma once
#include <gtest/gtest.h>

#include "picture/canvas_redraw.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/program_hooks_setup.h"
#include "shell/framework/program_env.h"
#include "shell/framework/window_objects.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/headless_screen.h"

class DocumentTest : public PoolTest {
 protected:
  static void SetUpTestSuite() { start_headless_screen(); }
  void SetUp() override {
    start_headless_screen();
    prepare_documents();
  }
  void TearDown() override {
    close_all_documents();
    dispose_display_pixmaps();
    FlushEvents(everyEvent, 0);
    PoolTest::TearDown();
  }

  // The window list, the loop's mouse regions, a pool of `tiles` tiles and
  // the drag bounds start-up takes from the screens.
  void prepare_documents(UInt32 tiles = 60) {
    register_program_hooks();
    init_window_object_list();
    if (!wait_mouse_region) wait_mouse_region = NewRgn();
    if (!mouse_region_work) mouse_region_work = NewRgn();
    make_pool(tiles);
    drag_bounds = (**GetGrayRgn()).rgnBBox;
  }

  // Closes every document window. The tests' pictures need no saving:
  // closing a changed one would ask.
  static void close_all_documents() {
    while (current_picture_window) {
      if (WindowObject* o = window_object_of(current_picture_window))
        if (o->picture) o->picture->changed = false;
      ASSERT_TRUE(close_document_window(current_picture_window));
    }
  }

  // A picture of the pool's test pattern for `seed` in a window of its own;
  // null when it could not be made or opened.
  PictureRecord* open_doc(SInt16 height, SInt16 width, UInt32 seed = 1) {
    PictureRecord* p = new_picture_record(height, width, nullptr);
    if (!p) return nullptr;
    paint(&p->pixel_grid, width, height, seed);
    return open_in_window(p);
  }
  // A blank picture in a window of its own, or null.
  static PictureRecord* open_blank(SInt16 height, SInt16 width) {
    PictureRecord* p = new_picture_record(height, width, nullptr);
    return p ? open_in_window(p) : nullptr;
  }
  // Opens a made picture in a window; null when refused (the picture is then disposed).
  static PictureRecord* open_in_window(PictureRecord* p) { return open_document_window(p) ? p : nullptr; }

  // The global (screen) point of a window-local point.
  static Point global(WindowPtr w, SInt16 h, SInt16 v) {
    GrafPtr saved;
    GetPort(&saved);
    SetPort(w);
    Point p = {v, h};
    LocalToGlobal(&p);
    SetPort(saved);
    return p;
  }
  // The global point where picture pixel (x, y) is shown.
  static Point screen_point(PictureRecord* p, SInt16 x, SInt16 y) {
    const Point w = image_to_window_point(p, Point{y, x});
    return global(p->window, w.h, w.v);
  }
  // The screen pixel at a window-local point.
  static UInt32 screen(WindowPtr w, SInt16 h, SInt16 v) {
    const Point g = global(w, h, v);
    return vx_drive_pixel(g.h, g.v);
  }
  static SInt16 port_width(WindowPtr w) { return SInt16(w->portRect.right - w->portRect.left); }
  static SInt16 port_height(WindowPtr w) { return SInt16(w->portRect.bottom - w->portRect.top); }
  // Passes of the event loop, as the running program makes them.
  static void passes(int n = 3) {
    for (int i = 0; i < n; ++i) event_loop_pass();
  }

  // The program's resource file for a suite, on the document screen.
  static void open_program_resources() {
    start_headless_screen();
    resources_ = open_program_file();
    ASSERT_GT(resources_, 0);
  }
  static void close_program_resources() {
    if (resources_ > 0) CloseResFile(resources_);
    resources_ = 0;
  }
  // The same file made the program's own, as start-up makes it, and back.
  static void open_program_resources_as_the_programs() {
    open_program_resources();
    saved_app_ = app_resource_file;
    app_resource_file = resources_;
  }
  static void close_program_resources_as_the_programs() {
    app_resource_file = saved_app_;
    close_program_resources();
  }
  static inline SInt16 resources_ = 0;
  static inline SInt16 saved_app_ = 0;
};
