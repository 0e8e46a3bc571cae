// The change of view scale: zoom level, window size holding whole picture
// pixels, the scroll origin centred on the old view's centre (or the
// clicked point) and snapped at the reduced levels, and the remembered
// scroll and size of a level.
#include "picture/view_mapping.h"
#include "platform/controls/controls.h"
#include "shell/document_frame.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

class ViewScale : public CommandTest {
 protected:
  // A large unpainted picture in a 215 x 215 window (a 200 x 200 canvas)
  // at 100%, scrolled so the window's centre shows picture point (1200, 1107).
  PictureRecord* large_doc() {
    PictureRecord* p = new_picture_record(2400, 2400, nullptr);
    if (!p || !open_document_window(p)) return nullptr;
    WindowPtr w = current_picture_window;
    SizeWindow(w, 215, 215, true);
    at_level_zero(p, 1093, 1000);
    return p;
  }
  void at_level_zero(PictureRecord* p, SInt16 h, SInt16 v) {
    WindowPtr w = current_picture_window;
    p->zoom_level = 0;
    SizeWindow(w, 215, 215, true);
    place_scroll_bars(w);
    p->scroll_h = h;
    p->scroll_v = v;
    update_scroll_bar_values(w);
    reset_zoom_scroll_memory(p);
  }
};

TEST_F(ViewScale, EveryLevelCentresTheViewSizesTheWindowToWholePixelsAndSnapsReducedOrigins) {
  PictureRecord* p = large_doc();
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  ASSERT_EQ(p->content_rect, (Rect{0, 0, 200, 200}));
  for (SInt16 level = -8; level <= 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    at_level_zero(p, 1093, 1000);
    set_view_scale(level, nullptr);
    EXPECT_EQ(p->zoom_level, level);
    const SInt16 f = zoom_factors[level < 0 ? -level : level];
    // The canvas in picture pixels (a part-pixel counts whole), and the
    // window that holds exactly that many.
    const SInt16 extent = level > 0 ? SInt16((200 + f - 1) / f) : SInt16(200 * f);
    const SInt16 window_side = level > 0 ? SInt16(extent * f + 15) : SInt16(215);
    EXPECT_EQ(port_width(w), window_side);
    EXPECT_EQ(port_height(w), window_side);
    auto origin = [&](SInt32 centre) {
      SInt32 s = centre - extent / 2;
      if (s + extent > 2400) s = 2400 - extent;
      return SInt16(s < 0 ? 0 : s);
    };
    SInt16 h = origin(1200), v = origin(1107);
    if (level < 0) {
      h = SInt16(h - h % f);
      v = SInt16(v - v % f);
      EXPECT_EQ(p->scroll_h % f, 0);
      EXPECT_EQ(p->scroll_v % f, 0);
    }
    EXPECT_EQ(p->scroll_h, h);
    EXPECT_EQ(p->scroll_v, v);
    EXPECT_EQ(GetCtlValue(document_scroll_bar(w, 1)), p->scroll_h);
    EXPECT_EQ(GetCtlMax(document_scroll_bar(w, 1)), 2400 - (p->visible_rect.right - p->visible_rect.left));
  }
}

TEST_F(ViewScale, ReducedLevelThreeSnapsOrigin13And7To12And4) {
  PictureRecord* p = large_doc();
  ASSERT_NE(p, nullptr);
  // Centre (413, 407) at 100%: at 1:4 the 800-pixel extent starts at (13, 7).
  at_level_zero(p, 413 - 107, 407 - 107);
  set_view_scale(-3, nullptr);
  EXPECT_EQ(p->scroll_h, 12);
  EXPECT_EQ(p->scroll_v, 4);
}

TEST_F(ViewScale, ScrollNeverPassesThePictureEdgesOrGoesNegative) {
  PictureRecord* p = large_doc();
  ASSERT_NE(p, nullptr);
  at_level_zero(p, 2200, 0);  // centre (2307, 107): near the right edge, at the top
  set_view_scale(-1, nullptr);
  EXPECT_EQ(p->scroll_h, 2400 - 400);
  EXPECT_EQ(p->scroll_v, 0);
}

TEST_F(ViewScale, AClickCentresTheNewViewOnItsPoint) {
  PictureRecord* p = large_doc();
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  SetPort(w);
  EventRecord click{};
  click.what = mouseDown;
  click.where = Point{50, 150};  // local: picture (1093 + 150, 1000 + 50)
  LocalToGlobal(&click.where);
  set_view_scale(1, &click);
  EXPECT_EQ(p->scroll_h, 1243 - 50);  // the 100-pixel extent centred on it
  EXPECT_EQ(p->scroll_v, 1050 - 50);
}

TEST_F(ViewScale, ALevelShownBeforeComesBackWithItsWindowSizeAndScroll) {
  PictureRecord* p = large_doc();
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  set_view_scale(2, nullptr);
  p->scroll_h = 700;
  p->scroll_v = 640;
  SizeWindow(w, 175, 135, true);
  set_view_scale(0, nullptr);  // remembers level 2's scroll and size
  EXPECT_EQ(p->zoom_scroll_memory[10], (Point{640, 700}));
  set_view_scale(-2, nullptr);
  set_view_scale(2, nullptr);
  EXPECT_EQ(port_width(w), 175);
  EXPECT_EQ(port_height(w), 135);
  EXPECT_EQ(p->scroll_h, 700);
  EXPECT_EQ(p->scroll_v, 640);
}

TEST_F(ViewScale, TheScaleMenuChoosesLevelItemMinusNineAndIgnoresTheCurrentLevel) {
  PictureRecord* p = large_doc();
  ASSERT_NE(p, nullptr);
  for (SInt16 item = 1; item <= 17; ++item) {
    dispatch_menu_command(choice(kScaleMenuId, item), 0);
    EXPECT_EQ(p->zoom_level, item - 9);
  }
  // Choosing the level shown changes nothing, not even the scroll.
  p->scroll_h = 333;
  dispatch_menu_command(choice(kScaleMenuId, 17), 0);
  EXPECT_EQ(p->scroll_h, 333);
}

}  // namespace
