/*
 * Drives document windows end to end on a headless screen and compares the outcome with shared
 * globals, scroll bar values and pixels read back. Tests open pictures, act through shell routines
 * or the window object's callbacks, then look at current_picture, current_picture_window and the
 * record's own fields. Mouse moves, key presses and dialog answers are queued before the call that
 * consumes them, because tracking and dialogs run inside that call. Pixels are compared after an
 * update or a pass of events has drawn them. Expected colours have their top byte masked off,
 * since the screen value holds colour bits alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "brush/painting_cursor.h"
#include "picture/canvas_redraw.h"
#include "picture/canvas_scroll.h"
#include "picture/composite_kernels.h"
#include "picture/floater_walk.h"
#include "picture/tile_grid.h"
#include "picture/view_mapping.h"
#include "platform/controls/controls.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "shell/document_frame.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"
#include "tests/support/document_fixture.h"

namespace {

class Documents : public DocumentTest {};

TEST_F(Documents, SmallPictureOpensCentredInAMinimumWindowWithGreySurround) {
  // The height comes before the width: this picture has 40 rows and 50 columns.
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  EXPECT_EQ(current_picture, p);
  EXPECT_EQ(port_width(w), 100);
  EXPECT_EQ(port_height(w), 100);
  const Rect canvas = document_canvas_rect(w);
  // The scroll bars take a strip of 15 pixels from each side length of 100, which leaves 85.
  EXPECT_EQ(canvas.right - canvas.left, 85);
  EXPECT_EQ(canvas.bottom - canvas.top, 85);
  // A Rect lists top, left, bottom, right. Centring gives (85 - 40) / 2 = 22 for the top and (85 -
  // 50) / 2 = 17 for the left, with the halves dropped.
  EXPECT_EQ(p->content_rect, (Rect{22, 17, 62, 67}));
  // Index 0 is the vertical bar and index 1 the horizontal one. A picture that fits its canvas
  // leaves nothing to scroll, so both maxima are 0.
  EXPECT_EQ(GetCtlMax(document_scroll_bar(w, 0)), 0);
  EXPECT_EQ(GetCtlMax(document_scroll_bar(w, 1)), 0);
  update_window_now(w);
  EXPECT_EQ(screen(w, 17, 22), test_pixel(0, 0, 1) & 0x00FFFFFF);
  // The right and bottom edges of a Rect are exclusive, so the picture's last pixel (49, 39) lands
  // at 17 + 49 = 66 and 22 + 39 = 61.
  EXPECT_EQ(screen(w, 66, 61), test_pixel(49, 39, 1) & 0x00FFFFFF);
  // A Point holds v before h. With the picture at rows 22 to 61 and columns 17 to 66, these probes
  // fall above, below, one column to the left and to the right of it.
  for (Point q : {Point{5, 5}, Point{70, 40}, Point{40, 16}, Point{40, 70}})
    EXPECT_EQ(screen(w, q.h, q.v), kCanvasSurroundGrey) << q.h << "," << q.v;
}

TEST_F(Documents, LargePictureFillsTheDesktopAndScrollBarsReachTheHiddenExtent) {
  PictureRecord* p = open_doc(2000, 3000);
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  const Rect desk = (**GetGrayRgn()).rgnBBox;
  // The allowance of 40 pixels leaves room for the window's frame and margins on the desktop.
  EXPECT_GT(port_width(w), desk.right - desk.left - 40);
  const SInt16 vis_w = SInt16(p->visible_rect.right - p->visible_rect.left);
  const SInt16 vis_h = SInt16(p->visible_rect.bottom - p->visible_rect.top);
  EXPECT_EQ(vis_w, port_width(w) - 15);
  // A bar's maximum is the hidden extent: the picture's size less the part in view, so the last
  // position shows the final column or row.
  EXPECT_EQ(GetCtlMax(document_scroll_bar(w, 1)), 3000 - vis_w);
  EXPECT_EQ(GetCtlMax(document_scroll_bar(w, 0)), 2000 - vis_h);
}

TEST_F(Documents, ClosingKeepsTheOpeningOrderAndMakesTheLastOneCurrent) {
  PictureRecord* a = open_doc(60, 60);
  PictureRecord* b = open_doc(60, 60);
  PictureRecord* c = open_doc(60, 60);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(open_document_table[0], a);
  EXPECT_EQ(open_document_table[2], c);
  // Make the middle one current, then close it.
  switch_to_document(b->window);
  EXPECT_EQ(current_picture, b);
  // The clone source refers to the picture about to be closed. Closing has to clear it, or the
  // global would keep pointing at a record that is gone.
  clone_source_picture = b;
  EXPECT_TRUE(close_document_window(current_picture_window));
  EXPECT_EQ(clone_source_picture, nullptr);
  EXPECT_EQ(current_picture, c);
  EXPECT_EQ(current_picture_window, c->window);
  EXPECT_EQ(open_document_table[0], a);
  // The table closes up without a gap: c moves from slot 2 to slot 1, and the freed slot at the
  // end becomes null.
  EXPECT_EQ(open_document_table[1], c);
  EXPECT_EQ(open_document_table[2], nullptr);
  // A null window stands for the current document. The first two calls close c and a; the third
  // finds nothing left and returns false.
  EXPECT_TRUE(close_document_window(nullptr));
  EXPECT_TRUE(close_document_window(nullptr));
  EXPECT_EQ(current_picture, nullptr);
  EXPECT_EQ(current_picture_window, nullptr);
  EXPECT_FALSE(close_document_window(nullptr));
}

TEST_F(Documents, AThirtyThirdDocumentIsRefused) {
  for (int i = 0; i < kOpenDocumentLimit; ++i) ASSERT_NE(open_doc(20, 20), nullptr) << i;
  // The record is made directly, not through open_doc, so that the refusal by open_document_window
  // itself can be seen.
  PictureRecord* extra = new_picture_record(20, 20, nullptr);
  ASSERT_NE(extra, nullptr);
  EXPECT_FALSE(open_document_window(extra));  // the picture is disposed
  // This compares the pointer's value and must not follow it, because the record no longer exists.
  EXPECT_NE(current_picture, extra);
  EXPECT_EQ(list_count(&open_pictures), kOpenDocumentLimit);
}

TEST_F(Documents, ArrowsAndPagesScrollByTheirSteps) {
  PictureRecord* p = open_doc(1000, 1000);
  WindowPtr w = current_picture_window;
  SizeWindow(w, 300, 116, true);  // a canvas of 285 x 101
  // SizeWindow changes the window alone. The bars have to be placed again and their values
  // recomputed before the new canvas size counts for scrolling.
  place_scroll_bars(w);
  update_scroll_bar_values(w);
  ControlHandle v = document_scroll_bar(w, 0);
  scroll_track_value = GetCtlValue(v);
  // The steps run in sequence from 0. The second up arrow would reach -8 and is held at 0. A page
  // is half the canvas height: 101 >> 1 = 50 going down, while going up 50 - 51 = -1 is held at 0
  // again.
  struct Step {
    SInt16 part, step, expect;
  } steps[] = {{inDownButton, 8, 8}, {inUpButton, -8, 0}, {inUpButton, -8, 0},
               {inPageDown, 101 >> 1, 50}, {inPageUp, SInt16((-101) >> 1), 0}};
  for (const Step& s : steps) {
    scroll_track_part = s.part;
    // The distance is not an argument of scroll_document_by; it is taken from this global, so it
    // has to be set before the call.
    scroll_track_step = s.step;
    scroll_document_by(v, s.part);
    EXPECT_EQ(p->scroll_v, s.expect);
    EXPECT_EQ(GetCtlValue(v), s.expect);
  }
  // Shifting a negative number right rounds down, so a page up is one pixel longer than a page
  // down.
  EXPECT_EQ((-101) >> 1, -51);
  // After scrolling the window shows the rows from the new origin.
  scroll_track_part = inDownButton;
  scroll_track_step = 8;
  scroll_document_by(v, inDownButton);
  // The last position was 0, so one arrow step of 8 puts picture row 8 at the top of the window.
  EXPECT_EQ(screen(w, 0, 0), test_pixel(0, 8, 1) & 0x00FFFFFF);
  EXPECT_EQ(screen(w, 10, 50), test_pixel(10, 58, 1) & 0x00FFFFFF);
}

TEST_F(Documents, ZoomBoxFitsThePictureAndGrowKeepsWholeMagnifiedPixels) {
  PictureRecord* p = open_doc(200, 300);
  WindowPtr w = current_picture_window;
  p->zoom_level = 2;  // factor 3
  document_zoom(window_object_of(w), true);
  // The standard state holds the picture: 900 x 600 window pixels fit.
  EXPECT_EQ(port_width(w) - 15, 900);
  EXPECT_EQ(port_height(w) - 15, 600);
  // Zooming back restores the size the window had when it opened: 300 columns plus the 15 pixel
  // strip.
  document_zoom(window_object_of(w), false);
  EXPECT_EQ(port_width(w), 315);

  // A grow drag to an odd size ends on whole magnified pixels.
  const Point box = global(w, SInt16(port_width(w) - 5), SInt16(port_height(w) - 5));
  // The whole gesture is queued first, so that the tracking loop inside document_grow finds the
  // movement and the release waiting.
  vx_drive_move(box.h, box.v);
  vx_drive_down();
  vx_drive_move(box.h + 101, box.v + 52);
  vx_drive_up();
  EventRecord e{};
  e.what = mouseDown;
  e.where = box;
  // The hand-built event already reports the press. The queued mouse-down is removed so that it is
  // not handled a second time.
  FlushEvents(mDownMask, 0);
  document_grow(window_object_of(w), &e);
  // The drag asks for a canvas 300 + 101 = 401 pixels wide. At factor 3 that is 133 whole picture
  // pixels and 2 left over, so the size must be adjusted.
  EXPECT_EQ((port_width(w) - 15) % 3, 0);
  EXPECT_EQ((port_height(w) - 15) % 3, 0);
  EXPECT_GT(port_width(w), 315);
}

TEST_F(Documents, ActivatingAnotherDocumentSwitchesThroughItsEvents) {
  PictureRecord* a = open_doc(80, 80);
  // The third argument picks a different test pattern, which makes the two pictures' pixels
  // distinguishable.
  PictureRecord* b = open_doc(80, 80, 2);
  ASSERT_EQ(current_picture, b);
  // These passes use up the events from opening, so the ones after SelectWindow show the effect of
  // the selection.
  for (int i = 0; i < 10; ++i) event_loop_pass();
  // SelectWindow reorders the windows and causes activate and update events. The document globals
  // follow when the event loop handles those.
  SelectWindow(a->window);
  for (int i = 0; i < 10; ++i) event_loop_pass();
  EXPECT_EQ(current_picture, a);
  EXPECT_EQ(current_picture_window, a->window);
  EXPECT_TRUE(vx_peek(a->window)->hilited);
  EXPECT_FALSE(vx_peek(b->window)->hilited);
  // The update event drew the picture.
  EXPECT_EQ(screen(a->window, a->content_rect.left, a->content_rect.top), test_pixel(0, 0, 1) & 0x00FFFFFF);
}

TEST_F(Documents, WetDiffusionKeyMarksThePictureChanged) {
  PictureRecord* p = open_doc(100, 100);
  ASSERT_TRUE(create_tile_grid(&p->wet_grid, p, 100, 100, kGridEntriesOnly));
  p->wet_layer_on = true;
  p->selection_rect = Rect{0, 0, 100, 100};
  // Checked beforehand so that the flag seen below can be put down to the key.
  EXPECT_FALSE(p->changed);
  EventRecord e{};
  e.what = keyDown;
  e.message = 'D';
  handle_document_key(&e);
  EXPECT_TRUE(p->changed);
}

TEST_F(Documents, MouseRegionAndCursorFollowTheCanvas) {
  open_doc(300, 300);
  WindowPtr w = current_picture_window;
  WindowObject* o = window_object_of(w);
  RgnHandle r = NewRgn();
  // With the flag true the result is 2 and the region is filled with the canvas rectangle; with
  // false the result is 1. The caller owns the region and disposes of it.
  EXPECT_EQ(o->mouse_region(o, Point{10, 10}, true, r), 2);
  EXPECT_EQ((**r).rgnBBox, document_canvas_rect(w));
  EXPECT_EQ(o->mouse_region(o, Point{10, 10}, false, r), 1);
  DisposeRgn(r);
  EventRecord e{};
  current_tool = 10;
  o->adjust_cursor(o, &e, Point{10, 10});
  EXPECT_EQ(document_cursor_id, 98);
  // Three pixels above the bottom edge lies within the scroll bar strip, outside the canvas, where
  // the cursor id goes back to 0.
  o->adjust_cursor(o, &e, Point{SInt16(port_height(w) - 3), 5});
  EXPECT_EQ(document_cursor_id, 0);
  EXPECT_EQ(painting_cursor_id(1), 228);
  EXPECT_EQ(painting_cursor_id(33), 133);
  EXPECT_EQ(painting_cursor_id(34), 0);
  // The tool is a global, so it is not left at 10 for the tests that follow.
  current_tool = 2;
}

// A screenshot of a window holding two floaters, probed against the
// flattened rows.
TEST_F(Documents, ScreenshotOfFloatersMatchesTheFlattenedRows) {
  PictureRecord* p = open_doc(120, 160);
  WindowPtr w = current_picture_window;
  // The floaters measure 60 by 80 and 70 by 90 (rows by columns). They overlap in rows 40 to 69
  // and columns 60 to 89, so the probes there test the stacking as well as each blend.
  const Rect rects[2] = {{10, 10, 70, 90}, {40, 60, 110, 150}};
  for (int i = 0; i < 2; ++i) {
    PictureRecord* f = new_floater_record(SInt16(rects[i].bottom - rects[i].top),
                                          SInt16(rects[i].right - rects[i].left));
    f->selection_rect = rects[i];
    f->floater_opacity = i ? 0x9000 : 0xFFFF;
    f->composite_method = i ? 1 : 0;
    paint(&f->pixel_grid, f->width, f->height, 20 + i);
    // The list is circular, so inserting after the header's prev appends at the tail and the
    // second floater follows the first.
    list_insert_after(p->floaters.prev, &f->link);
  }
  update_window_now(w);
  const std::string dir = vx_scratch_dir();
  const std::string shot = dir + "/doc.png";
  ASSERT_TRUE(vx_drive_screenshot(shot));
  // The row buffer is shared, not owned by the picture: it must exist before the first
  // composite_floaters_into_row and is released after the last.
  ASSERT_TRUE(alloc_floater_row_buffer(p));
  std::vector<UInt32> row(p->width);
  std::string probes, want;
  // Steps of 9 and 13 give 14 rows by 13 columns, 182 probes in a fixed order that the probe file
  // and the expected text share.
  for (SInt16 y = 0; y < p->height; y += 9) {
    ASSERT_TRUE(composite_floaters_into_row(p, y, 0, p->width, row.data()));
    for (SInt16 x = 0; x < p->width; x += 13) {
      // The screenshot covers the screen, so window coordinates are turned into screen
      // coordinates.
      Point g = global(w, SInt16(p->content_rect.left + x), SInt16(p->content_rect.top + y));
      probes += std::to_string(g.h) + " " + std::to_string(g.v) + "\n";
      char hex[16];
      snprintf(hex, sizeof hex, "%06x\n", row[x] & 0x00FFFFFF);
      want += hex;
    }
  }
  free_floater_row_buffer();
  const std::string probe_file = dir + "/probes.txt";
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // script opens the file.
  std::ofstream(probe_file) << probes;
  // Pillow decodes the PNG independently of the program's drawing code. It prints red, green and
  // blue as six hex digits per line, the same form as the expected text.
  const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('RGB');"
                          "[print('%02x%02x%02x' % im.getpixel((int(a),int(b)))) for a,b in (l.split() for l in open(sys.argv[2]))]\" " +
                          shot + " " + probe_file;
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string got;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  // The output is read to its end before the pipe closes. A script that fails, for instance
  // because Pillow is not installed, shows up here as a nonzero status.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(got, want);
}

}  // namespace

namespace {

TEST_F(Documents, NewPictureIsPaperColouredAndShownAtEveryZoomLevel) {
  create_new_picture(150, 100, 72.0, 2, 2, 1, 0x00E0D0C0);
  PictureRecord* p = current_picture;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->picture_paper_color, 0x00E0D0C0u);
  EXPECT_FALSE(p->changed);
  // The paper colour has a zero top byte, but the new picture's pixels carry FF in their mask
  // byte.
  EXPECT_EQ(get_canvas_pixel(p, 10, 10), 0xFFE0D0C0u);
  // Two floaters with their composite methods over the paper.
  const Rect rects[2] = {{10, 10, 60, 90}, {40, 50, 95, 140}};
  for (int i = 0; i < 2; ++i) {
    PictureRecord* f = new_floater_record(SInt16(rects[i].bottom - rects[i].top),
                                          SInt16(rects[i].right - rects[i].left));
    f->selection_rect = rects[i];
    f->floater_opacity = i ? 0xC000 : 0xFFFF;
    f->composite_method = i ? kCompositeMultiply : kCompositeNormal;
    paint(&f->pixel_grid, f->width, f->height, 30 + i);
    list_insert_after(p->floaters.prev, &f->link);
  }
  WindowPtr w = current_picture_window;
  SizeWindow(w, 500, 400, true);
  for (SInt16 z = -8; z <= 8; ++z) {
    p->zoom_level = z;
    // The range of the scroll bars changes with the zoom level, so each round starts from the
    // origin.
    p->scroll_h = p->scroll_v = 0;
    place_scroll_bars(w);
    update_scroll_bar_values(w);
    // The picture's rectangle moves and changes size with the zoom, so the whole port is redrawn
    // and nothing from the last level remains.
    InvalRect(&w->portRect);
    update_window_now(w);
    // The table is indexed by the level without its sign: level 2 magnifies by 3 and level -2
    // reduces by 3.
    const SInt32 f = zoom_factors[z < 0 ? -z : z];
    for (SInt16 y = 0; y < p->height; y = SInt16(y + 7 * (z < 0 ? f : 1)))
      for (SInt16 x = 0; x < p->width; x = SInt16(x + 11 * (z < 0 ? f : 1))) {
        // In a reduced view one window pixel stands for a block of f by f picture pixels, and the
        // probe is the block's first. At level -2 the rows tried are 0, 21, 42 and so on.
        const Point at = image_to_window_point(p, Point{SInt16(y - y % (z < 0 ? f : 1)), SInt16(x - x % (z < 0 ? f : 1))});
        // The grow icon's lines take the canvas's last column and row.
        Rect probe = p->content_rect;
        probe.right = std::min<SInt16>(probe.right, SInt16(document_canvas_rect(w).right - 1));
        probe.bottom = std::min<SInt16>(probe.bottom, SInt16(document_canvas_rect(w).bottom - 1));
        // A magnified picture can reach past the canvas; positions that are not on screen are
        // passed over.
        if (!PtInRect(at, &probe)) continue;
        ASSERT_EQ(screen(w, at.h, at.v), pixel_with_floaters_at(p, x, y) & 0x00FFFFFF)
            << "zoom " << z << " at " << x << "," << y;
      }
  }
}

TEST_F(Documents, UpdateStoppedByAKeyPressLeavesTheRestToBeDrawn) {
  PictureRecord* p = open_doc(300, 300);
  WindowPtr w = current_picture_window;
  // A complete update first empties the update region, so what is found there later comes from the
  // interrupted one.
  update_window_now(w);
  FlushEvents(everyEvent, 0);
  InvalRect(&p->content_rect);
  vx_drive_key(0x00);
  update_window_now(w);
  // The canvas was handed back to the update region for a later update.
  EXPECT_FALSE(EmptyRgn(vx_peek(w)->updateRgn));
  // The key has to leave the queue, or it would stop the second update too.
  FlushEvents(everyEvent, 0);
  update_window_now(w);
  EXPECT_TRUE(EmptyRgn(vx_peek(w)->updateRgn));
  EXPECT_EQ(screen(w, p->content_rect.left + 5, p->content_rect.top + 5), test_pixel(5, 5, 1) & 0x00FFFFFF);
}

}  // namespace

namespace {

TEST_F(Documents, GrabberClickRunsHandScrollingUntilTheMouseUp) {
  PictureRecord* p = open_doc(1000, 1000);
  WindowPtr w = current_picture_window;
  WindowObject* o = window_object_of(w);
  SizeWindow(w, 300, 300, true);
  place_scroll_bars(w);
  current_tool = kToolGrabber;
  EventRecord e{};
  e.what = mouseDown;
  // global takes h before v, unlike a Point. The click itself receives both the screen position in
  // the event and the local point.
  e.where = global(w, 200, 200);
  o->click(o, &e, Point{200, 200});
  EXPECT_TRUE(o->wants_idle);
  EXPECT_TRUE(scroll_drag_active);
  EXPECT_FALSE(interaction_in_progress(w));  // hand scrolling does not hold updates back
  // A second click while the mode runs is ignored.
  o->click(o, &e, Point{200, 200});
  EventRecord idle{};
  idle.what = nullEvent;
  idle.where = global(w, 150, 170);
  EXPECT_EQ(o->idle(o, &idle), 0);
  // The picture follows the hand: moving from (200, 200) to (150, 170) scrolls by 200 - 150 = 50
  // across and 200 - 170 = 30 down.
  EXPECT_EQ(p->scroll_h, 50);
  EXPECT_EQ(p->scroll_v, 30);
  EXPECT_EQ(GetCtlValue(document_scroll_bar(w, 1)), 50);
  EXPECT_EQ(GetCtlValue(document_scroll_bar(w, 0)), 30);
  o->mouse_up(o, &idle);
  EXPECT_FALSE(o->wants_idle);
  EXPECT_FALSE(scroll_drag_active);
  current_tool = kToolBrush;
}

TEST_F(Documents, ClickOrDragOnABackgroundDocumentMakesItCurrent) {
  PictureRecord* a = open_doc(80, 80);
  PictureRecord* b = open_doc(80, 80, 2);
  ASSERT_EQ(current_picture, b);
  // Dragging the background window by its title moves it and brings it forward.
  Rect before = (**vx_peek(a->window)->contRgn).rgnBBox;
  // Eight pixels above the content region is inside the title bar.
  const Point title = {SInt16(before.top - 8), SInt16(before.left + 30)};
  vx_drive_move(title.h, title.v);
  vx_drive_down();
  vx_drive_move(title.h + 40, title.v + 25);
  vx_drive_up();
  EventRecord e{};
  e.what = mouseDown;
  e.where = title;
  FlushEvents(mDownMask, 0);
  window_object_of(a->window)->drag(window_object_of(a->window), &e);
  const Rect after = (**vx_peek(a->window)->contRgn).rgnBBox;
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 25);
  EXPECT_EQ(current_picture, a);
  // A content click on the other one switches back.
  WindowObject* ob = window_object_of(b->window);
  e.where = global(b->window, 20, 20);
  // The event carries the screen position, while the last argument is the same spot in the
  // window's own coordinates.
  ob->click(ob, &e, Point{20, 20});
  EXPECT_EQ(current_picture, b);
  EXPECT_TRUE(vx_peek(b->window)->hilited);
  EXPECT_FALSE(vx_peek(a->window)->hilited);
}

}  // namespace

#include "platform/resources/resources.h"
#include "shell/app_startup.h"

namespace {

TEST_F(Documents, StatusCellsShowTheProgramsImages) {
  const SInt16 ref = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", 1);
  ASSERT_GT(ref, 0);
  const SInt16 saved_app = app_resource_file;
  // The global is switched before the window is drawn, so that the cells find their images in this
  // file. It is put back before the file closes and so does not name a closed one.
  app_resource_file = ref;
  open_doc(200, 200);
  WindowPtr w = current_picture_window;
  draw_document_window_frame(w);
  const Rect grid = status_cell_rect(w, 5);
  // The grid image: lines at columns 2, 6, 10, 13 and rows 1, 5, 9, 12.
  EXPECT_EQ(screen(w, SInt16(grid.left + 2), SInt16(grid.top + 3)), 0u);
  EXPECT_EQ(screen(w, SInt16(grid.left + 4), SInt16(grid.top + 3)), 0x00FFFFFFu);
  EXPECT_EQ(screen(w, SInt16(grid.left + 4), SInt16(grid.top + 5)), 0u);
  // The frisket display cell follows the picture's mode.
  const Rect display = status_cell_rect(w, 2);
  EXPECT_EQ(screen(w, SInt16(display.left + 7), SInt16(display.top + 6)), 0x00FFFFFFu);  // hidden
  current_picture->frisket_display_on = current_picture->mask_tint_on = true;
  // Changing the flags draws nothing by itself; the frame has to be drawn again before the cell
  // shows the new mode.
  draw_document_window_frame(w);
  EXPECT_EQ(screen(w, SInt16(display.left + 7), SInt16(display.top + 6)), 0x00FF6060u);  // tint
  app_resource_file = saved_app;
  CloseResFile(ref);
}

}  // namespace

namespace {

TEST_F(Documents, GrowingTheWindowEndsTheFullScreenViewAndMemoryIsPerZoomLevel) {
  PictureRecord* p = open_doc(400, 400);
  WindowPtr w = current_picture_window;
  full_screen_mode = true;
  const Point box = global(w, SInt16(port_width(w) - 5), SInt16(port_height(w) - 5));
  vx_drive_move(box.h, box.v);
  vx_drive_down();
  vx_drive_move(box.h - 60, box.v - 40);
  vx_drive_up();
  EventRecord e{};
  e.what = mouseDown;
  e.where = box;
  FlushEvents(mDownMask, 0);
  document_grow(window_object_of(w), &e);
  EXPECT_FALSE(full_screen_mode);

  reset_zoom_scroll_memory(p);
  // The pair -1, -1 marks a zoom level with no remembered position.
  for (const Point& m : p->zoom_scroll_memory) EXPECT_EQ(m, (Point{-1, -1}));
  p->zoom_level = -3;
  p->scroll_v = 12;
  p->scroll_h = 30;
  remember_zoom_scroll(p);
  // The levels -8 to 8 map to the indexes 0 to 16 by adding 8, so level -3 is stored at 5. Index
  // 8, level 0, stays unset.
  EXPECT_EQ(p->zoom_scroll_memory[5], (Point{12, 30}));
  EXPECT_EQ(p->zoom_window_memory[5].width, port_width(w));
  EXPECT_EQ(p->zoom_window_memory[5].height, port_height(w));
  EXPECT_EQ(p->zoom_scroll_memory[8], (Point{-1, -1}));
}

}  // namespace

namespace {

TEST_F(Documents, DeleteKeyClearsARectangleSelectionToThePaper) {
  PictureRecord* p = open_doc(100, 100);
  // The paper is changed after the picture was filled, so it can appear only where the key clears.
  p->picture_paper_color = 0x00F0E0D0;
  p->marked = true;
  p->selection_rect = Rect{10, 20, 30, 60};
  current_tool = kToolBrush;
  EventRecord e{};
  e.what = keyDown;
  // The low byte of the message is the character code; 8 is backspace.
  e.message = 8;
  handle_document_key(&e);
  EXPECT_TRUE(p->changed);
  EXPECT_FALSE(p->marked);
  // The colour bits take the paper, the mask bytes stay.
  EXPECT_EQ(get_canvas_pixel(p, 20, 10), (test_pixel(20, 10, 1) & 0xFF000000u) | 0x00F0E0D0u);
  // The selection covers columns 20 to 59 and rows 10 to 29. This is its last pixel; the next two
  // probes lie one column outside on either side and must be unchanged.
  EXPECT_EQ(get_canvas_pixel(p, 59, 29), (test_pixel(59, 29, 1) & 0xFF000000u) | 0x00F0E0D0u);
  EXPECT_EQ(get_canvas_pixel(p, 60, 29), test_pixel(60, 29, 1));
  EXPECT_EQ(get_canvas_pixel(p, 19, 10), test_pixel(19, 10, 1));
  EXPECT_TRUE(undo_available);
}

}  // namespace

namespace {

TEST_F(Documents, AChangedDocumentClosesOnlyWhenTheSaveQuestionAllows) {
  SInt16 res = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", 1);  // alert 10
  ASSERT_GT(res, 0);
  PictureRecord* p = open_doc(40, 50);
  p->changed = true;
  WindowPtr w = current_picture_window;
  // No answer and Cancel keep it open; Don't Save closes it.
  EXPECT_FALSE(close_document_window(w));
  EXPECT_EQ(current_picture_window, w);
  // The answer is queued ahead because the alert runs inside close_document_window. It serves one
  // question, so the next attempt needs its own.
  ASSERT_TRUE(vx_drive_answer("2"));
  EXPECT_FALSE(close_document_window(w));
  EXPECT_EQ(current_picture_window, w);
  ASSERT_TRUE(vx_drive_answer("3"));
  EXPECT_TRUE(close_document_window(w));
  EXPECT_EQ(current_picture_window, nullptr);
  CloseResFile(res);
}

}  // namespace

#include "shell/menu_commands.h"
#include "shell/framework/new_picture_defaults.h"

namespace {

TEST_F(Documents, FileNewShowsTheNewPictureDialogAndOpensThePicture) {
  SInt16 res = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", 1);  // dialog 9
  ASSERT_GT(res, 0);
  new_picture_settings.width = 64;
  new_picture_settings.height = 48;
  new_picture_settings.width_unit = 1;
  new_picture_settings.height_unit = 1;
  ASSERT_TRUE(vx_drive_answer("2"));  // Cancel: nothing opens
  // The command packs the menu id 20 into the high word and the item number 1 into the low word,
  // as MenuSelect returns them.
  dispatch_menu_command((20 << 16) | 1, 0);
  EXPECT_EQ(current_picture_window, nullptr);
  ASSERT_TRUE(vx_drive_answer("1"));  // OK
  // The settings made above must survive the cancelled dialog, since this second run takes its 64
  // by 48 from them. Unit 1 leaves the numbers as pixels.
  dispatch_menu_command((20 << 16) | 1, 0);
  ASSERT_NE(current_picture_window, nullptr);
  ASSERT_NE(current_picture, nullptr);
  EXPECT_EQ(current_picture->width, 64);
  EXPECT_EQ(current_picture->height, 48);
  CloseResFile(res);
}

}  // namespace
