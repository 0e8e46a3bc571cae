/*
 * Checks how a slider converts between value and thumb position, clamps what it is given and
 * follows the mouse, using a headless screen and scripted input. The fixture binds one slider to
 * value_, so a change made by program or by tracking is read back from there. The slider's
 * callback notes the tick of each step in a static list, and can also release the button, which is
 * how the end button tests finish. That list and the release count outlive a test, so the tests
 * that track clear the list first and the count afterwards.
 */
#include "shell/framework/sliders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "tests/platform/quickdraw/qd_fixture.h"

namespace {

// Converts to 16.16 fixed point, adding half a unit away from zero because the cast truncates. For
// 2.52 the product is 165150.72, which becomes 165151 instead of 165150.
Fixed fx(double v) { return Fixed(v * 65536.0 + (v >= 0 ? 0.5 : -0.5)); }

// The screen and the window manager are started once for the suite. The event queue is flushed on
// both sides of a test, so a press left by one is not taken for the next one's.
class Sliders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    InitGraf(&qd.thePort);
    InitWindows();
  }
  static void TearDownTestSuite() { vx_drive_stop(); }
  void SetUp() override { FlushEvents(everyEvent, 0); }
  void TearDown() override {
    if (made_) remove_slider(&s_);
    FlushEvents(everyEvent, 0);
  }
  // A slider whose track is exactly 100 pixels wide, from 0 to 5.0.
  void make(Fixed start, Fixed step = fx(0.5)) {
    // Set before create_slider, which is given the address of value_ and takes the starting
    // position from it. With the rectangle below, R runs from 10 to 140, outer from 11 to 139 and
    // the track from 25 to 125.
    value_ = start;
    // outer = R inset 1 with its bottom up 2 more: h = 13, and the track is
    // outer less h + 1 at each end.
    Rect r = {10, 10, 27, SInt16(10 + 2 + 100 + 2 * 14)};
    SetPort(&port_.port);
    create_slider(&s_, &r, 0, fx(5.0), &value_, &port_.port, &Sliders::changed, "Size", nullptr, step);
    made_ = true;
  }
  // Static because the slider takes a plain function pointer. Releasing the button from in here
  // lets a test stop the tracking after an exact number of steps; a count of 0 means the callback
  // never releases.
  static void changed() {
    steps_.push_back(TickCount());
    if (release_after_ && steps_.size() == release_after_) vx_drive_up();
  }
  Port32 port_{300, 60};
  SliderControl s_{};
  Fixed value_ = 0;
  bool made_ = false;
  static inline std::vector<UInt32> steps_;
  static inline size_t release_after_ = 0;
};

TEST_F(Sliders, ValueToPositionRoundsToTheNearestPixel) {
  make(fx(2.5));
  ASSERT_EQ(s_.width, 100);
  EXPECT_EQ(s_.position, 50);
  // On 100 pixels for 5.0, one pixel is 0.05: 2.52 falls at 50.4 and goes to 50, 2.53 at 50.6 and
  // goes to 51. The last two rows lie outside the range and stop at the ends.
  struct Row {
    double value;
    SInt16 position;
  } rows[] = {{2.5, 50}, {2.52, 50}, {2.53, 51}, {0, 0}, {5.0, 100}, {-1.0, 0}, {9.0, 100}};
  for (const Row& r : rows) EXPECT_EQ(slider_position_for(&s_, fx(r.value)), r.position) << r.value;
  EXPECT_EQ(slider_value_for(&s_, 100), fx(5.0));
  EXPECT_EQ(slider_value_for(&s_, 0), 0);
}

TEST_F(Sliders, SetValueClampsAndMovesTheThumb) {
  make(fx(1.0));
  set_slider_value(&s_, fx(7.0));
  EXPECT_EQ(value_, fx(5.0));
  EXPECT_EQ(s_.position, 100);
  set_slider_value(&s_, fx(-2.0));
  EXPECT_EQ(value_, 0);
  EXPECT_EQ(s_.position, 0);
  EXPECT_TRUE(steps_.empty());  // setting by program does not call changed
}

TEST_F(Sliders, DraggingTheThumbToTheEndGivesMaxExactly) {
  make(fx(2.5));
  // A point a little inside the thumb, so that the press takes hold of it. From position 50, the
  // moves of 100 and 300 pixels both go past the end of the track.
  Point thumb = {SInt16(s_.thumb.top + 2), SInt16(s_.thumb.left + 3)};
  steps_.clear();
  char script[200];
  std::snprintf(script, sizeof script, "move %d %d\ndown\nmove %d %d\nmove %d %d\nup\n", thumb.h, thumb.v,
                thumb.h + 100, thumb.v, thumb.h + 300, thumb.v);
  std::string err;
  bool tracked = false;
  // The press has to be taken off the queue before the slider can track it, and tracked makes sure
  // that this happens once.
  ASSERT_TRUE(vx_drive_run_script(script, [&] {
    EventRecord e;
    if (!tracked && GetNextEvent(mDownMask, &e)) {
      tracked = true;
      track_slider(&s_, e.where);  // the port is at the screen's origin
    }
    return true;
  }, &err)) << err;
  EXPECT_EQ(value_, fx(5.0));
  EXPECT_EQ(s_.position, 100);
  EXPECT_FALSE(steps_.empty());
}

TEST_F(Sliders, EndButtonRepeatsAfter30TicksThenEvery5) {
  // With the virtual clock the ticks between steps can be compared exactly, whatever the speed of
  // the machine.
  vx_clock_set_virtual(true);
  make(fx(1.0), fx(0.25));
  Point right = {SInt16(s_.outer.top + 5), SInt16(s_.track.right + 5)};
  vx_drive_move(right.h, right.v);
  vx_drive_down();
  EventRecord press;
  ASSERT_TRUE(GetNextEvent(mDownMask, &press));
  steps_.clear();
  // The button goes up during the fourth step, so the steps come at 0, 30, 35 and 40 ticks and the
  // value goes from 1.0 to 2.0 in quarters.
  release_after_ = 4;
  UInt32 start = TickCount();
  track_slider(&s_, right);
  release_after_ = 0;
  ASSERT_EQ(steps_.size(), 4u);
  EXPECT_EQ(steps_[0] - start, 0u);
  EXPECT_EQ(steps_[1] - steps_[0], 30u);
  EXPECT_EQ(steps_[2] - steps_[1], 5u);
  EXPECT_EQ(steps_[3] - steps_[2], 5u);
  EXPECT_EQ(value_, fx(2.0));
}

TEST_F(Sliders, QuickReleaseStepsOnceAndMaxDoesNotGoBeyond) {
  vx_clock_set_virtual(true);
  make(fx(5.0));
  Point right = {SInt16(s_.outer.top + 5), SInt16(s_.track.right + 5)};
  vx_drive_move(right.h, right.v);
  vx_drive_down();
  EventRecord press;
  ASSERT_TRUE(GetNextEvent(mDownMask, &press));
  steps_.clear();
  release_after_ = 1;
  track_slider(&s_, right);
  release_after_ = 0;
  EXPECT_EQ(steps_.size(), 1u);  // changed is still called at the maximum
  EXPECT_EQ(value_, fx(5.0));
}

TEST(SliderText, FormatPercent) {
  // Numbers are padded with spaces to three digits, and longer ones are kept whole.
  struct Row {
    SInt32 value;
    const char* text;
  } rows[] = {{7, "  7%"}, {42, " 42%"}, {100, "100%"}, {1234, "1234%"}, {0, "  0%"}};
  for (const Row& r : rows) {
    Str255 t;
    format_percent(r.value, t);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(t + 1), t[0]), r.text);
  }
}

}  // namespace

namespace {

TEST_F(Sliders, EmptyRangesAndLongTitlesAreSafe) {
  value_ = fx(3.0);
  // With neither a track nor a range, a plain proportion would divide by zero in both directions.
  // The position stays 0 and the value stays at the single one allowed, 3.0. The callback is null
  // here too.
  Rect r = {10, 10, 27, 40};  // narrower than its end buttons: no track
  SetPort(&port_.port);
  create_slider(&s_, &r, fx(3.0), fx(3.0), &value_, &port_.port, nullptr, "A title much longer than fifteen", nullptr,
                fx(1.0));
  made_ = true;
  EXPECT_EQ(s_.width, 0);
  EXPECT_EQ(s_.position, 0);
  EXPECT_EQ(slider_value_for(&s_, 0), fx(3.0));
  EXPECT_EQ(s_.title[0], 15);
  set_slider_value(&s_, fx(9.0));
  EXPECT_EQ(value_, fx(3.0));
}

}  // namespace
