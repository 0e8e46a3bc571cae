// Tracing paper and the grid: each shows over the canvas, never both; the
// paper needs a clone source that lines up with the picture.
#include "brush/clone_state.h"
#include "picture/grid.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/regions.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

class TracingGrid : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    doc_ = open_doc(80, 90, 1);
    source_ = open_doc(80, 90, 2);
    ASSERT_TRUE(doc_ && source_);
    make_document_current(doc_);
    clone_source_picture = source_;
    clone_offset_pending = true;
  }
  void TearDown() override {
    clone_source_picture = nullptr;
    CommandTest::TearDown();
  }
  static void choose(SInt16 item) { dispatch_menu_command(choice(kCanvasMenuId, item), 0); }
  static bool checked(SInt16 item) { return read_item(kCanvasMenuId, item).checked; }
  bool window_invalidated() const { return !EmptyRgn(vx_peek(doc_->window)->updateRgn); }
  void validate() {
    ValidRect(&doc_->window->portRect);
    ASSERT_FALSE(window_invalidated());
  }
  PictureRecord* doc_ = nullptr;
  PictureRecord* source_ = nullptr;
};

TEST_F(TracingGrid, TurningEitherOnTurnsTheOtherOffAndUnchecksIt) {
  SetPort(doc_->window);
  validate();
  choose(9);
  EXPECT_TRUE(tracing_on);
  EXPECT_TRUE(checked(9));
  EXPECT_TRUE(window_invalidated());
  validate();
  choose(10);
  EXPECT_TRUE(grid_shown);
  EXPECT_TRUE(checked(10));
  EXPECT_FALSE(tracing_on);
  EXPECT_FALSE(checked(9));
  EXPECT_TRUE(window_invalidated());
  choose(9);
  EXPECT_TRUE(tracing_on);
  EXPECT_FALSE(grid_shown);
  EXPECT_FALSE(checked(10));
  // Turning one off leaves the other off.
  choose(9);
  EXPECT_FALSE(tracing_on);
  EXPECT_FALSE(grid_shown);
  EXPECT_FALSE(checked(9));
}

TEST_F(TracingGrid, TracingPaperNeedsASameSizedOtherSourceWhoseOffsetIsStillPending) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  PictureRecord* odd = open_doc(80, 91, 3);
  ASSERT_NE(odd, nullptr);
  make_document_current(doc_);
  const Case cases[] = {
      {"no clone source", [&] { clone_source_picture = nullptr; }},
      {"the picture itself", [&] { clone_source_picture = doc_; }},
      {"another width", [&] { clone_source_picture = odd; }},
      {"offset already fixed", [&] { clone_offset_pending = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clone_source_picture = source_;
    clone_offset_pending = true;
    c.arrange();
    choose(9);
    EXPECT_FALSE(tracing_on);
    EXPECT_FALSE(checked(9));
  }
}

TEST_F(TracingGrid, WithoutADocumentTheGridStaysAsItIs) {
  while (current_picture_window) ASSERT_TRUE(close_document_window(current_picture_window));
  choose(10);
  EXPECT_FALSE(grid_shown);
  EXPECT_FALSE(checked(10));
}

}  // namespace

namespace {

UInt32 half_and_half(UInt32 a, UInt32 b) { return (((a >> 1) & 0x7F7F7F7Fu) + ((b >> 1) & 0x7F7F7F7Fu)) & 0x00FFFFFFu; }

class GridDisplay : public TracingGrid {
 protected:
  void SetUp() override {
    TracingGrid::SetUp();
    clone_source_picture = nullptr;
    // The grid's own document alone, so no other window comes in front of it.
    source_->changed = false;
    make_document_current(source_);
    ASSERT_TRUE(close_document_window(source_->window));
    source_ = nullptr;
    make_document_current(doc_);
    passes(3);
    ASSERT_EQ(current_picture, doc_);
    grid_settings = GridSettings{};  // 12-pixel spacing, 1-pixel lines from (0, 0)
  }
  void TearDown() override {
    grid_settings = GridSettings{};
    TracingGrid::TearDown();
  }
  UInt32 shown(SInt16 x, SInt16 y) const {
    const Point g = screen_point(doc_, x, y);
    return vx_drive_pixel(g.h, g.v) & 0x00FFFFFFu;
  }
  // The window's updates, then the whole canvas drawn again without
  // interruption (an update gives way to waiting input and draws later).
  void redraw() {
    passes(3);
    draw_canvas_rect(doc_, nullptr, nullptr);
  }
  UInt32 picture(SInt16 x, SInt16 y) const { return get_canvas_pixel(doc_, x, y) & 0x00FFFFFFu; }
};

// Lines sit at columns and rows 11, 23, 35...: each line is centred on a
// multiple of the spacing, half a pixel to either side. A reduced view shows
// every f-th pixel, and a line there lands on the shown pixel at or before it.
TEST_F(GridDisplay, TheGridShowsOverTheCanvasAtEveryScale) {
  choose(10);
  ASSERT_TRUE(grid_shown);
  for (SInt16 level : {0, 2, 4, -1, -2, -3}) {
    SCOPED_TRACE(level);
    dispatch_menu_command(choice(7, SInt16(level + 9)), 0);
    redraw();
    ASSERT_EQ(doc_->zoom_level, level);
    const SInt16 f = level < 0 ? SInt16(zoom_factors[-level]) : 1;
    const Rect v = doc_->visible_rect;
    auto shown_at = [f](SInt16 line) { return SInt16(line / f * f); };
    // The first line inside the view, a shown column half a spacing on, and the same for rows.
    SInt16 line_x = 11, line_y = 11;
    while (shown_at(line_x) < v.left + 1) line_x += 12;
    while (shown_at(line_y) < v.top + 1) line_y += 12;
    const SInt16 on_x = shown_at(line_x), on_y = shown_at(line_y);
    const SInt16 off_x = shown_at(SInt16(line_x + 6)), off_y = shown_at(SInt16(line_y + 6));
    ASSERT_LT(off_x, v.right);
    ASSERT_LT(off_y, v.bottom);
    EXPECT_EQ(shown(on_x, off_y), half_and_half(picture(on_x, off_y), grid_settings.line_colour)) << on_x;
    EXPECT_EQ(shown(off_x, on_y), half_and_half(picture(off_x, on_y), grid_settings.line_colour)) << on_y;
    EXPECT_EQ(shown(on_x, on_y), half_and_half(picture(on_x, on_y), grid_settings.line_colour));
    EXPECT_EQ(shown(off_x, off_y), half_and_half(picture(off_x, off_y), grid_settings.background_colour));
  }
  dispatch_menu_command(choice(7, 9), 0);
  // Off again: the picture as it is.
  choose(10);
  EXPECT_FALSE(grid_shown);
  EXPECT_FALSE(checked(10));
  redraw();
  EXPECT_EQ(shown(11, 5), picture(11, 5));
  EXPECT_EQ(shown(5, 5), picture(5, 5));
}

TEST_F(GridDisplay, ATransparentGridDrawsOnlyItsLinesAndFollowsTheSettings) {
  grid_settings.transparent = true;
  grid_settings.kind = 2;  // vertical lines only
  grid_settings.spacing_h = 20.0f;
  grid_settings.thickness = 2.0f;
  grid_settings.line_colour = 0x00FF0000;
  choose(10);
  redraw();
  // Lines of two pixels centred on 20, 40...: columns 19 and 20.
  EXPECT_EQ(shown(19, 30), 0x00FF0000u);
  EXPECT_EQ(shown(20, 30), 0x00FF0000u);
  EXPECT_EQ(shown(21, 30), picture(21, 30));
  EXPECT_EQ(shown(18, 30), picture(18, 30));
  EXPECT_EQ(shown(30, 11), picture(30, 11)) << "no horizontal lines";
}

}  // namespace
