#include <utility>
#include <vector>

#include "tests/tablet/tablet_fixture.h"

namespace {

TEST_F(TabletTest, PenSamplesFillTheRecordInTabletUnits) {
  TabletRecord* rec = open();
  ASSERT_NE(rec, nullptr);
  ASSERT_EQ(vx_tablet_backend(), kTabletWinTab);
  EXPECT_EQ(rec->pressure_levels, 1024);
  EXPECT_EQ(rec->tablet_left, 0);
  EXPECT_EQ(rec->tablet_right, 6400);
  EXPECT_EQ(rec->tablet_bottom, 4800);
  EXPECT_EQ(rec->screen_right, 640);
  EXPECT_EQ(rec->screen_bottom, 480);
  start();
  UInt32 t0 = TickCount();

  vx_drive_pen(100, 50, 0.5);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(task_runs, 1);
  EXPECT_EQ(rec->status, 0x80);
  EXPECT_EQ(rec->x, 1000);
  EXPECT_EQ(rec->y, 500);
  EXPECT_EQ(rec->pressure, 512);
  EXPECT_EQ(rec->button, 1);
  EXPECT_EQ(rec->time_stamp, SInt32(t0 + 1));

  // Nothing new: no run. Full pressure is the top level, never past it.
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 0);
  vx_drive_pen(639, 479, 1.0);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(rec->pressure, 1023);
  EXPECT_EQ(rec->x, 6390);
  EXPECT_EQ(rec->time_stamp, SInt32(t0 + 2));

  // A pen held still reports again once a tick.
  vx_clock_advance(1);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(rec->x, 6390);

  vx_drive_pen_up();
  EXPECT_GE(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(rec->button, 0);
  EXPECT_EQ(rec->pressure, 0);
  EXPECT_EQ(rec->status, 0x80);
  vx_drive_pen_away();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(rec->status, 0);
}

TEST_F(TabletTest, MouseStrokesArriveAsFullPressurePacketsWhileThePenIsAway) {
  TabletRecord* rec = open();
  ASSERT_NE(rec, nullptr);
  start();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 0);  // button up: nothing
  vx_drive_move(20, 30);
  vx_drive_down();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(rec->x, 200);
  EXPECT_EQ(rec->y, 300);
  EXPECT_EQ(rec->pressure, 1023);
  EXPECT_EQ(rec->button, 1);
  vx_drive_up();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(rec->button, 0);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 0);
}

TEST_F(TabletTest, PacketRateAndQueueFollowTheDevice) {
  struct Case {
    int rate, default_queue, max_queue;
    int want_queue;
  };
  // Rates above 100 are used at 100; the queue holds seven seconds, or as
  // many as the device grants in steps of ten; a queue that is big enough stays.
  for (Case c : {Case{200, 32, 1000, 700}, Case{100, 32, 675, 670}, Case{50, 500, 1000, 500}, Case{100, 32, 5, 32}}) {
    VxWinTabDevice d;
    d.packet_rate = c.rate;
    d.default_queue = c.default_queue;
    d.max_queue = c.max_queue;
    vx_wintab_configure(&d);
    SInt16 r = 0;
    ASSERT_EQ(OPENDRIVE(tablet_name(), &r), noErr);
    ASSERT_EQ(vx_tablet_backend(), kTabletWinTab);
    EXPECT_EQ(vx_wintab_queue_size(), c.want_queue) << c.rate << " " << c.max_queue;
    CLOSEDRIVE(r);
  }
}

TEST_F(TabletTest, PressureLevelsComeFromTheDevice) {
  for (int max : {1, 255, 1023}) {
    VxWinTabDevice d;
    d.pressure_max = max;
    vx_wintab_configure(&d);
    SInt16 r = 0;
    ASSERT_EQ(OPENDRIVE(tablet_name(), &r), noErr);
    TabletRecord* rec = vx_tablet_record();
    // A device without pressure levels leaves the count at 0 (full pressure everywhere).
    EXPECT_EQ(rec->pressure_levels, max > 1 ? max + 1 : 0);
    start_tablet_sampling();
    vx_drive_pen(5, 5, 0.75);
    ASSERT_EQ(read_tablet_sample(), 1);
    EXPECT_GE(rec->pressure, 0);
    EXPECT_LE(rec->pressure, std::max(0, max));
    if (max <= 1) {
      EXPECT_EQ(rec->pressure, 0);
    }
    stop_tablet_sampling();
    vx_drive_pen_away();
    CLOSEDRIVE(r);
  }
}

TEST_F(TabletTest, PacketsStopWhileTheProgramIsInactive) {
  ASSERT_NE(open(), nullptr);
  start();
  tablet_app_deactivated();
  EXPECT_FALSE(vx_wintab_enabled());
  vx_drive_pen(10, 10, 0.5);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 0);
  tablet_app_activated();
  EXPECT_TRUE(vx_wintab_enabled());
  vx_drive_pen(12, 10, 0.5);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
}

TEST_F(TabletTest, StoppingEmptiesTheQueue) {
  ASSERT_NE(open(), nullptr);
  start();
  vx_drive_pen(10, 10, 0.5);
  vx_wintab_queued();
  ASSERT_EQ(VRemove(&task), noErr);  // the last task: sampling stops
  EXPECT_EQ(vx_wintab_queued(), 0);
  EXPECT_EQ(read_tablet_sample(), -1);
}


// The pressure and button of each sample the program takes.
std::vector<std::pair<SInt16, SInt16>> taken_pressures(const std::vector<TabletRecord>& runs) {
  std::vector<std::pair<SInt16, SInt16>> out;
  for (const TabletRecord& r : runs)
    if ((r.status & 0xC0) == 0x80) out.emplace_back(r.pressure, r.button);
  return out;
}

TEST_F(TabletTest, OnceThePenIsLiftedOrAwayMouseStrokesFollowTheMouse) {
  for (bool away : {false, true}) {
    SCOPED_TRACE(away ? "pen away" : "pen lifted");
    TabletRecord* rec = open();
    ASSERT_NE(rec, nullptr);
    start();
    vx_drive_pen(100, 50, 0.5);
    vx_drive_pen(110, 55, 0.6);
    ASI_VBL_INTERRUPT();
    if (away)
      vx_drive_pen_away();
    else
      vx_drive_pen_up();
    ASI_VBL_INTERRUPT();
    // The stroke ends; a mouse stroke elsewhere starts sampling again.
    ASSERT_EQ(VRemove(&task), noErr);
    vx_drive_move(20, 30);
    vx_drive_down();
    seen.clear();
    start();
    ASI_VBL_INTERRUPT();
    vx_drive_move(25, 35);
    ASI_VBL_INTERRUPT();
    EXPECT_EQ(taken_points(10), (std::vector<Point>{{30, 20}, {35, 25}}));
    const auto held = taken_pressures(seen);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held[0], (std::pair<SInt16, SInt16>{1023, 1}));
    vx_drive_up();
    ASI_VBL_INTERRUPT();
    // The pen touching again takes the pointer back.
    seen.clear();
    vx_drive_pen(300, 200, 0.5);
    ASI_VBL_INTERRUPT();
    EXPECT_EQ(taken_points(10), (std::vector<Point>{{200, 300}}));
    EXPECT_EQ(taken_pressures(seen), (std::vector<std::pair<SInt16, SInt16>>{{512, 1}}));
    vx_drive_pen_away();
    ASI_VBL_INTERRUPT();
    ASSERT_EQ(VRemove(&task), noErr);
    ASSERT_EQ(CloseDriver(ref), noErr);
    ref = 0;
  }
}

TEST_F(TabletTest, AHoveringPenKeepsThePointerUntilTheMouseIsUsed) {
  TabletRecord* rec = open();
  ASSERT_NE(rec, nullptr);
  start();
  vx_drive_pen(100, 50, 0.5);
  vx_drive_pen_up();
  ASI_VBL_INTERRUPT();
  // Hovering, untouched: samples stay at the pen, button up.
  seen.clear();
  vx_clock_advance(1);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(taken_points(10), (std::vector<Point>{{50, 100}}));
  EXPECT_EQ(taken_pressures(seen), (std::vector<std::pair<SInt16, SInt16>>{{0, 0}}));
  // A mouse press where the pen left the pointer is the mouse's.
  seen.clear();
  vx_drive_down();
  ASI_VBL_INTERRUPT();
  EXPECT_EQ(taken_points(10), (std::vector<Point>{{50, 100}}));
  EXPECT_EQ(taken_pressures(seen), (std::vector<std::pair<SInt16, SInt16>>{{1023, 1}}));
  vx_drive_up();
  ASI_VBL_INTERRUPT();
}

TEST_F(TabletTest, AMouseStrokeBeginsWhereTheButtonWentDownThoughThePointerMovedOn) {
  TabletRecord* rec = open();
  ASSERT_NE(rec, nullptr);
  press_then_move_on(30, 40, 60, 70);
  start();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 2);
  EXPECT_EQ(taken_points(10), (std::vector<Point>{{40, 30}, {70, 60}}));
  EXPECT_EQ(taken_pressures(seen), (std::vector<std::pair<SInt16, SInt16>>{{1023, 1}, {1023, 1}}));
  vx_drive_up();
  ASI_VBL_INTERRUPT();
}

}  // namespace
