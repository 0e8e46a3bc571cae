// The frisket palette: its cells, the two mode setters, the feather slider,
// the mask colour and the outline buttons.
#include <gtest/gtest.h>

#include "picture/display_kernels.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "selection/frisket_palette.h"
#include "selection/frisket_palette_create.h"
#include "selection/frisket_palette_window.h"
#include "selection/mask_render.h"
#include "selection/outline_commands.h"
#include "selection/outline_tools.h"
#include "session/recording/session_recorder.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/tool_state.h"
#include "tests/selection/outlines/outline_fixtures.h"
#include "tests/support/document_fixture.h"

namespace {

// Puts the frisket palette through its item handler and reads the effect back from the picture's
// flags, the mask's pixels, the window's update region and the recorder. The fixture creates and
// shows the palette for each test, and open() supplies a 120 x 120 picture whose mask starts
// uniform. hit() turns an offset inside an item into a global mouse-down and passes it straight to
// the handler, so the event loop takes no part in the click. The palette, the tool, the recorder
// and the mask colour are globals shared between tests, so TearDown puts the tool, recorder and
// colour back.
class FrisketPalette : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void SetUp() override {
    DocumentTest::SetUp();
    create_frisket_palette();
    ASSERT_NE(frisket_palette_window, nullptr);
    ShowWindow(frisket_palette_window);
    current_tool = kToolBrush;
  }
  // Recording stops and the recorder is reset before the handle goes, because
  // session_recorder.chunk refers to that same handle.
  void TearDown() override {
    current_tool = kToolBrush;
    session_recording = false;
    session_recorder = SessionRecorder{};
    if (chunk_) DisposeHandle(chunk_);
    chunk_ = nullptr;
    mask_display_color = 0x00FF0000;
    DocumentTest::TearDown();
  }
  PictureRecord* open() {
    PictureRecord* p = open_blank(120, 120);
    EXPECT_NE(p, nullptr);
    Rect all = {0, 0, 120, 120};
    refill_mask_rect(p, &all, false);
    return p;
  }
  // A click on palette item `item` at `dh` pixels right of its left edge.
  void hit(SInt16 item, SInt16 dh = 5) {
    const Rect r = dialog_item_rect(frisket_palette_window, item);
    const Point g = global(frisket_palette_window, SInt16(r.left + dh), SInt16(r.top + 5));
    EventRecord e{};
    e.what = mouseDown;
    e.where = g;
    frisket_palette_item_hit(frisket_palette_object, item, &e);
  }
  // Starts from a fresh recorder whose free count matches the 4096-byte handle, and returns the
  // write offset as a baseline. A test then tells that something was recorded by the offset having
  // grown.
  SInt32 start_recording() {
    chunk_ = NewHandle(4096);
    session_recorder = SessionRecorder{};
    session_recorder.chunk = chunk_;
    session_recorder.bytes_free = 4096;
    session_recording = true;
    return session_recorder.write_offset;
  }
  // Folds the two flags into the mode number the setter takes: off is 0, on is 1, on with outside
  // is 2. The outside flag counts for nothing while the limit is off.
  static SInt16 draw_mode(const PictureRecord* p) { return p->mask_limit_on ? (p->mask_limit_outside ? 2 : 1) : 0; }
  // Here the second flag works the other way round: display with the tint is 1, display without it
  // is 2.
  static SInt16 display_mode(const PictureRecord* p) {
    return p->frisket_display_on ? (p->mask_tint_on ? 1 : 2) : 0;
  }
  Handle chunk_ = nullptr;
};

TEST_F(FrisketPalette, TheCellIsTheClickOver52CappedAt2) {
  // Offsets sit on both sides of each boundary: 51 / 52 gives 0, 52 / 52 gives 1, 104 / 52 gives
  // 2, and 400 / 52 would be 7 but is capped. The left edge of 30 is added to the click, so a cell
  // worked out from the bare coordinate would fail.
  struct Case {
    SInt16 dh, cell;
  } cases[] = {{0, 0}, {51, 0}, {52, 1}, {103, 1}, {104, 2}, {160, 2}, {400, 2}};
  for (const Case& c : cases) EXPECT_EQ(frisket_mode_cell(SInt16(30 + c.dh), 30), c.cell) << c.dh;
  PictureRecord* p = open();
  // The same sum through the palette itself: 160 / 52 is 3, capped to 2.
  hit(kFrisketItemDrawModes, 160);
  EXPECT_EQ(draw_mode(p), 2);
}

TEST_F(FrisketPalette, EachModeIsTwoFlags) {
  PictureRecord* p = open();
  // The order covers a change from 1 to 2, where one flag is already on, and from 0 to 2, where
  // both must be put right in one call.
  for (SInt16 mode : {1, 2, 0, 2}) {
    set_frisket_draw_mode(mode);
    EXPECT_EQ(draw_mode(p), mode);
    set_frisket_display_mode(mode);
    EXPECT_EQ(display_mode(p), mode);
  }
  EXPECT_TRUE(p->mask_limit_on && p->mask_limit_outside);
  EXPECT_TRUE(p->frisket_display_on && !p->mask_tint_on);
  set_frisket_draw_mode(7);  // no such mode: nothing changes
  EXPECT_EQ(draw_mode(p), 2);
}

TEST_F(FrisketPalette, WithoutAPictureOnlyTheOffCellAppliesAndIsRecorded) {
  const SInt32 before = start_recording();
  // 60 / 52 is cell 1, a mode that needs a picture.
  hit(kFrisketItemDrawModes, 60);
  EXPECT_EQ(session_recorder.write_offset, before);  // cell 1 without a picture: nothing
  hit(kFrisketItemDrawModes, 5);
  EXPECT_GT(session_recorder.write_offset, before);
}

TEST_F(FrisketPalette, HidingOutlinesWithTheAdjusterInvalidatesOnlyTheirAreas) {
  PictureRecord* p = open();
  append_outline(&p->outlines, make_rect(10, 10, 30, 30));
  set_frisket_display_mode(2);
  current_tool = kToolOutlineAdjuster;
  // The passes let the window draw what is pending. With the update region empty beforehand,
  // whatever is in it afterwards comes from the one call that follows.
  passes(6);
  ASSERT_TRUE(EmptyRgn(vx_peek(p->window)->updateRgn));
  set_frisket_display_mode(0);
  const Rect box = (**vx_peek(p->window)->updateRgn).rgnBBox;
  // An empty box would also pass the two size checks below, so it is ruled out first. The outline
  // is 20 pixels a side, and the limit of 40 leaves room for what is drawn around it.
  EXPECT_FALSE(EmptyRect(&box));
  EXPECT_LT(box.right - box.left, 40);  // the outline's area, not the window
  EXPECT_LT(box.bottom - box.top, 40);
}

TEST_F(FrisketPalette, AChangedDrawModeRedrawsTheCanvasOnlyWhenTheMaskIsShown) {
  PictureRecord* p = open();
  // Display 1 is the tinted mask, and there a real change of mode redraws. Setting 2 over 2 does
  // not, nor does a change under display 2 or 0, where no tint shows the mode.
  struct Case {
    SInt16 display, from, to;
    bool redrawn;
  } cases[] = {{1, 0, 1, true}, {1, 1, 2, true}, {1, 2, 2, false}, {1, 2, 0, true}, {2, 0, 1, false}, {0, 1, 0, false}};
  for (const Case& c : cases) {
    set_frisket_display_mode(c.display);
    set_frisket_draw_mode(c.from);
    // Setting up the display and the starting mode may itself invalidate the canvas, so that is
    // drawn before the change under test.
    passes(6);
    ASSERT_TRUE(EmptyRgn(vx_peek(p->window)->updateRgn));
    set_frisket_draw_mode(c.to);
    // The frame's status cells are drawn at once; the canvas waits for its update.
    EXPECT_EQ(!EmptyRgn(vx_peek(p->window)->updateRgn), c.redrawn) << c.display << " " << c.from << "->" << c.to;
  }
}

TEST_F(FrisketPalette, TheFeatherRebuildsASelectedOutlinesMaskAtOnceAndZeroTurnsItOff) {
  PictureRecord* p = open();
  append_outline(&p->outlines, make_rect(40, 40, 80, 80));
  rebuild_mask_from_outlines();
  // The point (38, 60) lies two pixels left of the outline's edge at 40. The mask's value is in
  // the pixel's top byte, 255 outside the outline and 0 inside, so a hard edge reads 255 here.
  EXPECT_EQ(get_canvas_pixel(p, 38, 60) >> 24, 255u);
  // The radius is 16.16 fixed point: 8 pixels is 8 << 16.
  frisket_palette_feather = 8 << 16;  // as the slider leaves it
  p->feather_radius_fixed = frisket_palette_feather;
  p->is_feathered = true;
  // The slider's own tracking is the slider's; the palette's reaction is this:
  EventRecord e{};
  e.where = global(frisket_palette_window, -100, -100);
  frisket_palette_item_hit(frisket_palette_object, kFrisketItemFeather, &e);  // off the slider: no change
  // The picture already has a radius and its feather flag, yet the mask is still hard. Setting the
  // fields does not soften it; the palette's reaction to the slider does.
  EXPECT_EQ(get_canvas_pixel(p, 38, 60) >> 24, 255u);
  const Rect r = frisket_feather_slider.track;
  const Point g = global(frisket_palette_window, SInt16((r.left + r.right) / 2), SInt16((r.top + r.bottom) / 2));
  // The pointer is moved to the place the event names, so the slider finds the two in agreement.
  vx_drive_move(g.h, g.v);
  e.where = g;
  frisket_palette_item_hit(frisket_palette_object, kFrisketItemFeather, &e);
  EXPECT_TRUE(p->is_feathered);
  // The middle of the track has no fixed value here, so the picture is compared with the palette's
  // own figure.
  EXPECT_EQ(p->feather_radius_fixed, frisket_palette_feather);
  const UInt32 edge = get_canvas_pixel(p, 38, 60) >> 24;
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 255u);  // softened at once
  // The value is set to 0 and the click lands at the left end of the track, so both say zero.
  set_slider_value(&frisket_feather_slider, 0);
  e.where = global(frisket_palette_window, SInt16(r.left), SInt16((r.top + r.bottom) / 2));
  vx_drive_move(e.where.h, e.where.v);
  frisket_palette_item_hit(frisket_palette_object, kFrisketItemFeather, &e);
  EXPECT_EQ(frisket_palette_feather, 0);
  EXPECT_FALSE(p->is_feathered);
  EXPECT_EQ(p->feather_radius_fixed, 0);
}

TEST_F(FrisketPalette, TheMaskColourIsWidenedBy257AndNarrowedBy257) {
  open();
  // The answer is queued before the hit, since the colour is asked for while the hit is being
  // handled. A component of 128 widens to 128 * 257 = 32896 and comes back as 32896 / 257 = 128,
  // or 0x80, without loss.
  ASSERT_TRUE(vx_drive_answer("color 0 128 255"));
  hit(kFrisketItemColour);
  EXPECT_EQ(mask_display_color, 0x000080FFu);
  ASSERT_TRUE(vx_drive_answer("cancel"));
  hit(kFrisketItemColour);
  EXPECT_EQ(mask_display_color, 0x000080FFu);
}

TEST_F(FrisketPalette, OutlineButtonsWorkOnlyWithTheAdjusterAndASelectedOutline) {
  PictureRecord* p = open();
  OutlineRecord* o = make_rect(10, 10, 30, 30);
  append_outline(&p->outlines, o);
  struct Case {
    SInt16 tool;
    bool selected, live;
  } cases[] = {{kToolBrush, true, false}, {kToolOutlineAdjuster, false, false}, {kToolOutlineAdjuster, true, true}};
  for (const Case& c : cases) {
    current_tool = c.tool;
    // The flags are assigned whole, so the inverted bit starts clear and being set afterwards can
    // come only from the button.
    o->flags = c.selected ? UInt16(kOutlineSelected) : UInt16(0);
    EXPECT_EQ(frisket_outline_buttons_live(), c.live);
    hit(kFrisketItemInverted);
    EXPECT_EQ((o->flags & kOutlineInverted) != 0, c.live) << c.tool << c.selected;
    o->flags = UInt16(o->flags & ~kOutlineInverted);
  }
}

TEST_F(FrisketPalette, ClearFreesTheOutlinesRefillsTheMaskAndTurnsBothModesOff) {
  PictureRecord* p = open();
  append_outline(&p->outlines, make_rect(10, 10, 30, 30));
  rebuild_mask_from_outlines();
  // Both modes are switched on first, so that finding them at 0 after the clear means something.
  set_frisket_draw_mode(1);
  set_frisket_display_mode(1);
  ASSERT_EQ(get_canvas_pixel(p, 20, 20) >> 24, 0u);
  hit(kFrisketItemClear);
  EXPECT_TRUE(list_is_empty(&p->outlines));
  EXPECT_EQ(get_canvas_pixel(p, 20, 20) >> 24, 255u);
  EXPECT_EQ(draw_mode(p), 0);
  EXPECT_EQ(display_mode(p), 0);
  EXPECT_TRUE(p->changed);
}

TEST_F(FrisketPalette, TheSliderFollowsTheCurrentPicture) {
  PictureRecord* p = open();
  // The field is written behind the palette's back, so the palette learns of it only through the
  // sync call.
  p->feather_radius_fixed = 12 << 16;
  sync_frisket_palette();
  EXPECT_EQ(frisket_palette_feather, 12 << 16);
}

}  // namespace
