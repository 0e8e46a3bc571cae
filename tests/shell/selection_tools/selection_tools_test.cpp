#include "picture/selection_tools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fileio/document_files.h"
#include "fileio/riff_file.h"
#include "picture/canvas_redraw.h"
#include "picture/selection_animation.h"
#include "picture/selection_state.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/app_startup.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/framework/tool_state.h"
#include "shell/framework/window_objects.h"
#include "tests/fileio/file_fixture.h"
#include "tests/support/document_fixture.h"
#include "tests/support/scratch.h"

namespace {

constexpr UInt32 kPaper = 0x00F0E0D0;

// Documents in real windows, driven by host input through the event loop:
// each gesture step is pumped before the next, as a user's hand would be.
class SelectionTools : public DocumentTest {
 protected:
  static void SetUpTestSuite() {
    kit_file = open_program_file("ASIPORT.RSR");  // the cross cursor
    open_program_resources();
    ASSERT_GT(kit_file, 0);
    // Start-up reads the ant patterns from the program's pattern list.
    for (SInt16 i = 0; i < 8; ++i) GetIndPattern(&marching_ants_patterns[i], 1, SInt16(i + 1));
  }
  static void TearDownTestSuite() {
    close_program_resources();
    CloseResFile(kit_file);
  }
  void SetUp() override {
    DocumentTest::SetUp();
    floater_name_counter = 0;
  }
  void TearDown() override {
    close_all_documents();
    current_tool = kToolBrush;
    DocumentTest::TearDown();
  }

  PictureRecord* open_doc(SInt16 height, SInt16 width, UInt32 seed = 1) {
    PictureRecord* p = new_picture_record(height, width, nullptr);
    if (!p) return nullptr;
    paint(&p->pixel_grid, width, height, seed);
    p->picture_paper_color = kPaper;
    if (!open_in_window(p)) return nullptr;
    passes(5);
    return p;
  }
  // Press at a, move through the steps to b, release; pumped step by step,
  // and a second apart, so no two presses make a double-click. Modifiers
  // held only after the press are `held`.
  void drag(Point a, Point b, UInt16 modifiers = 0, int steps = 4, UInt16 held = 0) {
    vx_clock_advance(60);
    vx_drive_move(a.h, a.v, modifiers);
    passes(1);
    vx_drive_down(modifiers);
    modifiers |= held;
    passes();
    for (int i = 1; i <= steps; ++i) {
      vx_drive_move(a.h + (b.h - a.h) * i / steps, a.v + (b.v - a.v) * i / steps, modifiers);
      passes();
    }
    vx_drive_up(modifiers);
    passes();
  }
  void drag_pixels(PictureRecord* p, SInt16 x1, SInt16 y1, SInt16 x2, SInt16 y2, UInt16 modifiers = 0,
                   UInt16 held = 0) {
    drag(screen_point(p, x1, y1), screen_point(p, x2, y2), modifiers, 4, held);
  }
  static UInt32 screen_at(Point g) { return vx_drive_pixel(g.h, g.v); }

  static inline SInt16 kit_file = 0;
};

TEST_F(SelectionTools, MarqueeFloatMoveDropUndoThroughTheWindow) {
  PictureRecord* p = open_doc(100, 120);
  ASSERT_NE(p, nullptr);
  const auto original = snapshot(p);
  current_tool = kToolRectangleSelection;
  drag_pixels(p, 10, 20, 40, 50);
  EXPECT_FALSE(selection_drag_active);
  ASSERT_TRUE(p->marked);
  EXPECT_EQ(p->current_floater, nullptr);
  EXPECT_EQ(p->selection_rect, (Rect{20, 10, 51, 41}));

  // A drag from inside the selection floats it and moves it by (+30, +20).
  current_tool = kToolFloater;
  drag_pixels(p, 20, 30, 50, 50);
  EXPECT_FALSE(floater_drag_active);
  PictureRecord* f = p->current_floater;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->selection_rect, (Rect{40, 40, 71, 71}));
  EXPECT_EQ(p->selection_rect, f->selection_rect);
  EXPECT_TRUE(p->floater_selected);
  for (SInt32 y = 20; y < 51; ++y)
    for (SInt32 x = 10; x < 41; ++x) {
      const UInt32 was = original[size_t(y) * 120 + x];
      ASSERT_EQ(px(f, x - 10, y - 20), was) << x << "," << y;
      ASSERT_EQ(px(p, x, y), (was & 0xFF000000u) | kPaper) << x << "," << y;
    }
  // On screen the floater is drawn at its new place over the hole.
  update_window_now(p->window);
  EXPECT_EQ(screen_at(screen_point(p, 45, 45)), original[25 * 120 + 15] & 0x00FFFFFFu);
  EXPECT_EQ(screen_at(screen_point(p, 15, 25)), kPaper);

  const auto before_drop = snapshot(p);
  drop_current_floater(p);
  EXPECT_TRUE(list_is_empty(&p->floaters));
  for (SInt32 y = 0; y < 100; ++y)
    for (SInt32 x = 0; x < 120; ++x) {
      const bool moved = x >= 40 && x < 71 && y >= 40 && y < 71;
      const bool hole = x >= 10 && x < 41 && y >= 20 && y < 51;
      const UInt32 was = original[size_t(y) * 120 + x];
      UInt32 want = was;
      if (moved)
        want = (was & 0xFF000000u) | (original[size_t(y - 20) * 120 + (x - 30)] & 0x00FFFFFFu);
      else if (hole)
        want = (was & 0xFF000000u) | kPaper;
      ASSERT_EQ(px(p, x, y), want) << x << "," << y;
    }
  undo_swap();
  EXPECT_EQ(snapshot(p), before_drop);
  undo_swap();
  EXPECT_EQ(px(p, 40, 40) & 0x00FFFFFFu, original[20 * 120 + 10] & 0x00FFFFFFu);
}

TEST_F(SelectionTools, AClickWithoutMovingEndsTheSelectionAndMakesNone) {
  PictureRecord* p = open_doc(100, 120);
  ASSERT_NE(p, nullptr);
  current_tool = kToolRectangleSelection;
  drag_pixels(p, 10, 10, 40, 40);
  ASSERT_TRUE(p->marked);
  drag_pixels(p, 80, 80, 80, 80);
  EXPECT_FALSE(p->marked);
  EXPECT_FALSE(selection_drag_active);
}

TEST_F(SelectionTools, MagnifiedMarqueesBelowTheMinimumAreDiscarded) {
  PictureRecord* p = open_doc(40, 40);
  ASSERT_NE(p, nullptr);
  p->zoom_level = 8;  // 12 window pixels per picture pixel
  p->scroll_h = p->scroll_v = 0;
  update_visible_image_rect(p);
  current_tool = kToolRectangleSelection;
  // One picture pixel is 12 window pixels: not more than 12, no selection.
  const Point a = screen_point(p, 2, 2);
  drag(a, Point{SInt16(a.v + 5), SInt16(a.h + 5)});
  EXPECT_FALSE(p->marked);
  drag(a, Point{SInt16(a.v + 13), SInt16(a.h + 2)});
  EXPECT_TRUE(p->marked);
  EXPECT_EQ(p->selection_rect, (Rect{2, 2, 4, 3}));
}

TEST_F(SelectionTools, CommandDragMakesASquareThatStaysInsideThePicture) {
  PictureRecord* p = open_doc(100, 120);
  ASSERT_NE(p, nullptr);
  current_tool = kToolRectangleSelection;
  // Command at the press is the dropper: the square comes from holding it while dragging.
  drag_pixels(p, 10, 10, 50, 30, 0, cmdKey);
  EXPECT_EQ(p->selection_rect, (Rect{10, 10, 31, 31}));
  // Toward the bottom edge the square shrinks to what the picture holds.
  drag_pixels(p, 60, 90, 110, 140, 0, cmdKey);
  EXPECT_EQ(p->selection_rect, (Rect{90, 60, 100, 70}));
}

TEST_F(SelectionTools, ShiftDragNearTheTopLeftMovesThatCornerOnly) {
  PictureRecord* p = open_doc(100, 120);
  ASSERT_NE(p, nullptr);
  current_tool = kToolRectangleSelection;
  drag_pixels(p, 20, 20, 60, 60);
  ASSERT_EQ(p->selection_rect, (Rect{20, 20, 61, 61}));
  drag_pixels(p, 22, 21, 10, 5, shiftKey);
  EXPECT_EQ(p->selection_rect, (Rect{5, 10, 61, 61}));
}

TEST_F(SelectionTools, TheFloaterToolPicksByVisiblePixels) {
  PictureRecord* p = open_doc(100, 120);
  ASSERT_NE(p, nullptr);
  PictureRecord* below = add_floater(p, Rect{10, 10, 60, 60}, 2);
  PictureRecord* top = add_floater(p, Rect{20, 20, 50, 50}, 3);
  top->is_masked = true;
  UInt32 clear = 0xFF000000u;  // fully transparent pixel of the top floater
  tile_grid_write_row(&top->pixel_grid, 10, 10, 1, &clear);
  UInt32 solid = 0x00000000u;
  tile_grid_write_row(&top->pixel_grid, 5, 5, 1, &solid);
  current_tool = kToolFloater;
  drag_pixels(p, 30, 30, 30, 30);
  EXPECT_EQ(p->current_floater, below);
  drag_pixels(p, 25, 25, 25, 25);
  EXPECT_EQ(p->current_floater, top);
  // A floater of opacity 0 is never hit.
  top->floater_opacity = 0;
  below->floater_opacity = 0;
  drag_pixels(p, 25, 25, 25, 25);
  EXPECT_EQ(p->current_floater, nullptr);
}

// A floater saved as the current one comes back current; a click on it
// then picks it as a fresh floater is picked.
TEST_F(SelectionTools, AFloaterReadBackFromItsFileIsPickedByAClick) {
  PictureRecord* p = open_doc(100, 120);
  ASSERT_NE(p, nullptr);
  PictureRecord* f = add_floater(p, Rect{10, 10, 60, 60}, 2);
  current_tool = kToolFloater;
  drag_pixels(p, 30, 30, 30, 30);
  ASSERT_EQ(p->current_floater, f);
  ASSERT_TRUE(p->marked);

  const std::string path = vx_scratch_dir() + "/floater.rif";
  const FSSpec spec = spec_for_path(path);
  p->file_volume = spec.vRefNum;
  p->file_directory = spec.parID;
  std::memcpy(p->file_name, spec.name, size_t(spec.name[0]) + 1);
  ASSERT_EQ(write_riff_file(p), 0);
  close_all_documents();

  PictureRecord* back = read_document_file(&spec, false);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(open_in_window(back), nullptr);
  passes(5);
  ASSERT_FALSE(list_is_empty(&back->floaters));
  PictureRecord* read = picture_of_link(back->floaters.next);
  EXPECT_EQ(read->selection_rect, (Rect{10, 10, 60, 60}));
  // It comes back as the active selection, as it was saved.
  EXPECT_EQ(back->current_floater, read);
  EXPECT_TRUE(back->marked);
  EXPECT_TRUE(back->floater_selected);

  // Picked by a click after the selection was dropped too.
  back->marked = false;
  drag_pixels(back, 30, 30, 30, 30);
  EXPECT_EQ(back->current_floater, read);
  EXPECT_TRUE(back->marked);
  EXPECT_TRUE(read->marked);
  Boolean rectangular = false, floater = false;
  EXPECT_TRUE(get_selection_kind(back, &rectangular, &floater));
  EXPECT_TRUE(floater);
}

TEST_F(SelectionTools, ShortDragsDoNotMoveAndOptionDragsADuplicate) {
  PictureRecord* p = open_doc(100, 120);
  ASSERT_NE(p, nullptr);
  PictureRecord* f = add_floater(p, Rect{10, 10, 40, 40}, 4);
  current_tool = kToolFloater;
  p->changed = false;
  drag_pixels(p, 20, 20, 25, 25);  // 5 window pixels: inside the dead zone
  EXPECT_EQ(p->current_floater, f);
  EXPECT_EQ(f->selection_rect, (Rect{10, 10, 40, 40}));
  EXPECT_FALSE(p->changed);

  drag_pixels(p, 20, 20, 40, 30, optionKey);
  ASSERT_EQ(list_count(&p->floaters), 2);
  PictureRecord* copy = p->current_floater;
  ASSERT_NE(copy, f);
  EXPECT_EQ(picture_of_link(f->link.next), copy);
  EXPECT_EQ(f->selection_rect, (Rect{10, 10, 40, 40}));
  EXPECT_EQ(copy->selection_rect, (Rect{20, 30, 50, 60}));
  EXPECT_EQ(check(&copy->pixel_grid, 30, 30, 4), "");
  EXPECT_TRUE(p->changed);
}

TEST_F(SelectionTools, AntsFrameTheSelectionAtMostEveryFourTicks) {
  PictureRecord* p = open_doc(100, 120);
  ASSERT_NE(p, nullptr);
  current_tool = kToolRectangleSelection;
  drag_pixels(p, 10, 10, 60, 40);
  ASSERT_TRUE(p->marked);
  update_window_now(p->window);
  marquee_last_tick = 0;
  const SInt16 phase = marquee_phase;
  animate_selection_outline(0);
  EXPECT_EQ(marquee_phase, (phase + 1) & 7);
  // The top edge of the frame is dashed in black and white.
  int black = 0, white = 0, other = 0;
  const Rect& w = p->selection_window_rect;
  for (SInt16 h = w.left; h < w.right; ++h) {
    Point g{w.top, h};
    SetPort(p->window);
    LocalToGlobal(&g);
    const UInt32 c = vx_drive_pixel(g.h, g.v);
    (c == 0 ? black : c == 0xFFFFFF ? white : other)++;
  }
  EXPECT_GT(black, 0);
  EXPECT_GT(white, 0);
  EXPECT_EQ(other, 0);
  // Inside the frame the picture shows as it is.
  const Point inside = screen_point(p, 30, 25);
  EXPECT_EQ(vx_drive_pixel(inside.h, inside.v), test_pixel(30, 25, 1) & 0x00FFFFFFu);
  animate_selection_outline(0);  // within four ticks: nothing
  EXPECT_EQ(marquee_phase, (phase + 1) & 7);
  vx_clock_advance(4);
  animate_selection_outline(0);
  EXPECT_EQ(marquee_phase, (phase + 2) & 7);
}

}  // namespace
