/*
 * Runs single passes of the event loop, along with palette hiding, the mouse region and quitting,
 * on a headless screen. The fixture makes windows with attached objects, and the tests then set
 * flags and handlers on those objects by hand. Results are read back from globals such as
 * event_sleep_ticks, palettes_hidden and wait_mouse_region, which outlive a single test. The
 * screen, InitGraf and InitWindows must come in that order before any window is made.
 */
#include "shell/event_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "shell/framework/palette_visibility.h"
#include "shell/quit.h"
#include "shell/framework/window_objects.h"

namespace {

int g_idle_calls[2];

SInt16 idle_first(WindowObject*, EventRecord*) {
  ++g_idle_calls[0];
  return 0;
}
SInt16 idle_second(WindowObject*, EventRecord*) {
  ++g_idle_calls[1];
  return 0;
}

class EventLoop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    InitGraf(&qd.thePort);
    InitWindows();
  }
  static void TearDownTestSuite() { vx_drive_stop(); }
  void SetUp() override {
    init_window_object_list();
    // The regions are kept from test to test and made only when null; quitting leaves
    // wait_mouse_region null.
    if (!wait_mouse_region) wait_mouse_region = NewRgn();
    if (!mouse_region_work) mouse_region_work = NewRgn();
  }
  void TearDown() override {
    for (WindowObject* o : objects_) {
      o->dispose(o);
      delete o;
    }
    for (WindowPtr w : windows_) DisposeWindow(w);
    objects_.clear();
    windows_.clear();
  }
  // Each new window goes in front of the earlier ones, and left sets them side by side. The
  // object's shown flag is set to agree with a window that is created visible.
  WindowObject* make(UInt32 classBit, SInt16 procID, SInt16 left) {
    Rect r = {100, left, 200, SInt16(left + 100)};
    Str255 title = {1, 'W'};
    WindowPtr w = NewCWindow(nullptr, &r, title, true, procID, vx_in_front(), true, 0);
    windows_.push_back(w);
    auto* o = new WindowObject{};
    init_window_object(o, classBit);
    o->attach(o, w);
    o->shown = true;
    objects_.push_back(o);
    return o;
  }
  std::vector<WindowObject*> objects_;
  std::vector<WindowPtr> windows_;
};

TEST_F(EventLoop, OnlyTheFirstObjectThatWantsIdleTimeGetsIt) {
  // The first object made is the one served, although b's window, made later, lies in front of
  // a's.
  WindowObject* a = make(kClassWindow, 8, 10);
  WindowObject* b = make(kClassWindow, 8, 200);
  a->idle = idle_first;
  b->idle = idle_second;
  a->wants_idle = b->wants_idle = true;
  g_idle_calls[0] = g_idle_calls[1] = 0;
  // The new windows' update and activate events come first.
  for (int i = 0; i < 20; ++i) event_loop_pass();
  EXPECT_GT(g_idle_calls[0], 0);
  EXPECT_EQ(g_idle_calls[1], 0);
  EXPECT_EQ(event_sleep_ticks, 0);  // documents answer 0: strokes go on every pass
  // Once a stops asking, b gets its turn, so the wish is read again on later passes rather than
  // fixed at the start.
  a->wants_idle = false;
  for (int i = 0; i < 3; ++i) event_loop_pass();
  EXPECT_GT(g_idle_calls[1], 0);
}

std::vector<uint32_t> g_pump_waits;

TEST_F(EventLoop, ANullEventBeforeTheSleepIsOverWaitsForTheRest) {
  // A pump that wakes the first wait after 5 of its 30 ticks (a window
  // message came) and lets later waits run out.
  g_pump_waits.clear();
  // A wait of 0 is a mere poll: it is neither recorded nor allowed to move the clock. The clock
  // moves only by hand here, which makes the second wait exactly 30 - 5 = 25 ticks.
  vx_events_set_pump([](uint32_t wait) -> bool {
    if (wait == 0) return false;
    g_pump_waits.push_back(wait);
    vx_clock_advance(g_pump_waits.size() == 1 ? 5 : wait);
    return g_pump_waits.size() == 1;
  });
  event_sleep_ticks = 30;
  event_loop_pass();
  // Removed before the ASSERT below, which would leave the test on failure and keep the pump in
  // place for later tests.
  vx_events_set_pump(nullptr);
  ASSERT_EQ(g_pump_waits.size(), 2u);
  EXPECT_EQ(g_pump_waits[0], 30u);
  EXPECT_EQ(g_pump_waits[1], 25u);  // the rest of the sleep, in the same pass
}

TEST_F(EventLoop, HideAllLeavesIconWindowsAndShowAllBringsBackOpenPalettes) {
  WindowObject* p = make(kClassPalette, 56, 10);
  WindowObject* closed = make(kClassPalette, 56, 150);
  WindowObject* icon = make(kClassPalette, 56, 300);
  // The icon bit is added to the palette bit, so the object is still a palette and is passed over
  // for the icon bit alone.
  icon->class_bits |= kClassIconWindow;
  p->open = true;
  closed->open = false;
  // The flag and the real window are hidden together, so the object starts in a consistent closed
  // state.
  closed->shown = false;
  ShowHide(closed->window, false);
  hide_all_palettes();
  EXPECT_TRUE(palettes_hidden);
  EXPECT_FALSE(vx_peek(p->window)->visible);
  // The open flag survives the hiding, and it tells show_hidden_palettes which windows to bring
  // back.
  EXPECT_TRUE(p->open);
  EXPECT_TRUE(vx_peek(icon->window)->visible);
  show_hidden_palettes();
  EXPECT_FALSE(palettes_hidden);
  EXPECT_TRUE(vx_peek(p->window)->visible);
  EXPECT_FALSE(vx_peek(closed->window)->visible);
  // Ending hide-all closes the open palettes it had hidden.
  hide_all_palettes();
  end_hide_all_palettes();
  EXPECT_FALSE(p->open);
  EXPECT_FALSE(palettes_hidden);
}

// Answers 2 to claim the region alone, but only when the pointer is over the object. The rectangle
// is local to the window's content; the test finds it moved to the content's corner on the screen.
SInt16 claim_alone(WindowObject* self, Point, Boolean under, RgnHandle region) {
  if (!under) return 0;
  Rect r = {0, 0, 10, 10};
  RectRgn(region, &r);
  return 2;
}

TEST_F(EventLoop, AnObjectClaimingThePointerMakesTheMouseRegionAlone) {
  WindowObject* a = make(kClassWindow, 8, 50);
  a->mouse_region = claim_alone;
  Rect content = (**vx_peek(a->window)->contRgn).rgnBBox;
  Point inside = {SInt16(content.top + 5), SInt16(content.left + 5)};
  compute_mouse_region(inside);
  Rect box = (**wait_mouse_region).rgnBBox;
  EXPECT_EQ(box.left, content.left);
  EXPECT_EQ(box.top, content.top);
  EXPECT_EQ(box.right, content.left + 10);
  // Elsewhere the region is the desktop minus nothing claimed.
  compute_mouse_region(Point{400, 600});
  EXPECT_FALSE(EmptyRgn(wait_mouse_region));
  EXPECT_TRUE(PtInRgn(Point{400, 600}, wait_mouse_region));
}

// Answers 1 whether or not the pointer is over the object, so its area is cut out even while the
// pointer is far away.
SInt16 cursor_area(WindowObject*, Point, Boolean, RgnHandle region) {
  Rect r = {0, 0, 20, 30};
  RectRgn(region, &r);
  return 1;
}

TEST_F(EventLoop, CursorRegionsOfTheObjectsAreCutOutOfTheDesktop) {
  WindowObject* a = make(kClassWindow, 8, 50);
  WindowObject* b = make(kClassWindow, 8, 300);
  a->mouse_region = cursor_area;
  b->mouse_region = cursor_area;
  Rect ca = (**vx_peek(a->window)->contRgn).rgnBBox;
  Rect cb = (**vx_peek(b->window)->contRgn).rgnBBox;
  compute_mouse_region(Point{400, 600});
  // Entering either object's area wakes the loop: both are outside the region.
  EXPECT_FALSE(PtInRgn(Point{SInt16(ca.top + 5), SInt16(ca.left + 5)}, wait_mouse_region));
  // Row 19, column 29 is the last point inside an area 20 high and 30 wide, since a rectangle's
  // bottom and right edges are excluded. Row 25 below lies past it and stays in the region.
  EXPECT_FALSE(PtInRgn(Point{SInt16(cb.top + 19), SInt16(cb.left + 29)}, wait_mouse_region));
  EXPECT_TRUE(PtInRgn(Point{SInt16(ca.top + 25), SInt16(ca.left + 5)}, wait_mouse_region));
  EXPECT_TRUE(PtInRgn(Point{400, 600}, wait_mouse_region));
}

TEST(Quit, SecondCallAnswersAtOnce) {
  quit_done = false;
  EXPECT_TRUE(quit_application());
  EXPECT_TRUE(quit_done);
  EXPECT_EQ(wait_mouse_region, nullptr);
  EXPECT_TRUE(quit_application());
  // quit_done is global, so it is put back for whatever runs after this test.
  quit_done = false;
}

}  // namespace
