#include <gtest/gtest.h>

#include <cstring>

#include "brush/sampling.h"
#include "platform/host/drive_api.h"
#include "platform/kit/vbl.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/fixmath.h"
#include "shell/framework/fixed_math.h"
#include "brush/tablet_driver.h"

namespace {

constexpr Fixed kOne = 0x10000;

class Sampling : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    vx_clock_set_virtual(true);
    vx_vbl_reset();
    std::memset(&rec, 0, sizeof rec);
    rec.signature = kTabletSignature;
    rec.threshold = 2;
    rec.pressure_levels = 1024;
    rec.status = 0x80;
    rec.tablet_right = 6400, rec.tablet_bottom = 4800;
    rec.screen_right = 640, rec.screen_bottom = 480;
    use_tablet(true);
  }
  void TearDown() override {
    stop_sampling();
    free_sample_buffers();
    tablet_present = tablet_has_tilt = false;
    tablet_record = nullptr;
    pressure_sensitivity = kOne;
    pressure_power = 0x16B85;
    vx_vbl_reset();
    vx_drive_stop();
  }
  void use_tablet(bool tilt) {
    free_sample_buffers();
    tablet_record = &rec;
    tablet_present = true;
    rec.capability = tilt ? 0x02 : 0;
    tablet_has_tilt = tilt;
    ASSERT_TRUE(alloc_sample_buffers());
  }
  struct Taken {
    Fixed x = -1, y = -1, pressure = -1, tilt = -1, bearing = -1;
    SInt32 time = -1;
  };
  bool pop(Taken* t) { return pop_sample(&t->x, &t->y, &t->pressure, &t->time, &t->tilt, &t->bearing); }
  Fixed pressure_of(SInt16 raw) {
    rec.pressure = raw;
    SPOOL_INTERRUPT();
    Taken t;
    EXPECT_TRUE(pop(&t));
    return t.pressure;
  }
  TabletRecord rec;
};

TEST_F(Sampling, TheRingKeeps499SamplesInOrderAndDropsTheNext) {
  start_sampling();
  for (int i = 0; i < 500; ++i) {
    rec.x = 10 * i;
    rec.time_stamp = 1000 + i;
    SPOOL_INTERRUPT();
  }
  int n = 0;
  Taken t;
  while (pop(&t)) {
    EXPECT_EQ(t.time, 1000 + n);
    EXPECT_EQ(t.x, 10 * n * FixRatio(640, 6400));  // ten tablet units a screen pixel
    ++n;
  }
  EXPECT_EQ(n, 499);
  EXPECT_TRUE(sample_ring_empty());
  // Wrapping round keeps the order.
  for (int i = 0; i < 300; ++i) rec.time_stamp = i, SPOOL_INTERRUPT();
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(pop(&t)) << i;
    EXPECT_EQ(t.time, i);
  }
  Taken untouched;
  EXPECT_FALSE(pop(&untouched));
  EXPECT_EQ(untouched.x, -1);
  EXPECT_EQ(untouched.time, -1);
}

TEST_F(Sampling, OnlyReadySamplesAreTakenAndPausedTasksStoreNothing) {
  start_sampling();
  for (UInt8 status : {0x00, 0xC0, 0x40, 0xE0}) {
    rec.status = status;
    SPOOL_INTERRUPT();
  }
  EXPECT_TRUE(sample_ring_empty());
  rec.status = 0x80;
  pause_sampling();
  SPOOL_INTERRUPT();
  EXPECT_TRUE(sample_ring_empty());
  EXPECT_EQ(sampling_task.vblCount, 1);  // it still runs at every retrace
}

TEST_F(Sampling, TheMouseToolKeepsScreenCoordinatesAndFullPressure) {
  start_sampling();
  rec.status = 0xA0;
  rec.x = 33, rec.y = 44, rec.pressure = 5, rec.tilt_x = 20;
  SPOOL_INTERRUPT();
  Taken t;
  ASSERT_TRUE(pop(&t));
  EXPECT_EQ(t.x, 33 << 16);
  EXPECT_EQ(t.y, 44 << 16);
  EXPECT_EQ(t.pressure, kOne);
  EXPECT_EQ(t.tilt, 0);
  EXPECT_EQ(t.bearing, 0);
}

TEST_F(Sampling, TabletPositionsAreScaledOntoTheScreenRectangle) {
  rec.tablet_left = 100, rec.tablet_top = 200, rec.tablet_right = 1100, rec.tablet_bottom = 700;
  rec.screen_left = 10, rec.screen_top = 20, rec.screen_right = 510, rec.screen_bottom = 270;
  start_sampling();
  EXPECT_EQ(tablet_scale_x, kOne / 2);
  rec.x = 600, rec.y = 450;
  SPOOL_INTERRUPT();
  Taken t;
  ASSERT_TRUE(pop(&t));
  EXPECT_EQ(t.x, 260 << 16);
  EXPECT_EQ(t.y, 145 << 16);
  // A tablet rectangle without size maps one to one onto the screen.
  rec.tablet_left = rec.tablet_right = 0;
  rec.tablet_top = rec.tablet_bottom = 0;
  start_sampling();
  rec.x = 30, rec.y = 40;
  SPOOL_INTERRUPT();
  ASSERT_TRUE(pop(&t));
  EXPECT_EQ(t.x, 30 << 16);
  EXPECT_EQ(t.y, 40 << 16);
  EXPECT_EQ(tablet_scale_x, kOne);
}

TEST_F(Sampling, ThePressureCurve) {
  start_sampling();
  EXPECT_EQ(last_pressure_levels, 1024);
  EXPECT_EQ(pressure_of(0), 0);
  EXPECT_EQ(pressure_of(2), 0);  // at the threshold
  Fixed mid = pressure_of(513);
  EXPECT_EQ(mid, fixed_power(FixRatio(511, 1022), pressure_power));
  EXPECT_GT(mid, 0x5000);
  EXPECT_LT(mid, 0x8000);  // the power bends the curve below the line
  EXPECT_EQ(pressure_table[1024], kOne);
  EXPECT_EQ(pressure_of(1023), fixed_power(FixRatio(1021, 1022), pressure_power));
  // Raw levels outside the table are held to its ends.
  EXPECT_EQ(pressure_of(5000), kOne);
  EXPECT_EQ(pressure_of(-7), 0);
  for (int i = 3; i < 1024; i += 37) ASSERT_LE(pressure_of(i), pressure_of(i + 1)) << i;

  pressure_sensitivity = kOne / 2;
  build_pressure_tables(true);
  for (SInt16 raw : {514, 700, 1023}) EXPECT_EQ(pressure_of(raw), kOne) << raw;
  EXPECT_LT(pressure_of(400), kOne);
}

TEST_F(Sampling, OneLevelGivesFullPressureAndLevelsFollowTheRecord) {
  rec.pressure_levels = 1;
  start_sampling();
  EXPECT_EQ(pressure_of(0), kOne);
  EXPECT_EQ(pressure_of(1), kOne);
  // A tablet with more levels than the table was made for gets a bigger one.
  rec.pressure_levels = 2000;
  start_sampling();
  EXPECT_EQ(last_pressure_levels, 2000);
  EXPECT_EQ(pressure_table[2000], kOne);
  EXPECT_EQ(pressure_of(1999), fixed_power(FixRatio(1997, 1998), pressure_power));
  // A negative count counts as none: full pressure.
  rec.pressure_levels = -4;
  start_sampling();
  EXPECT_EQ(last_pressure_levels, 0);
  EXPECT_EQ(pressure_of(3), kOne);
}

TEST_F(Sampling, TiltAndBearingFromTheTable) {
  use_tablet(true);
  start_sampling();
  ASSERT_NE(tilt_table, nullptr);
  struct Case {
    SInt16 tx, ty;
    SInt32 tilt, bearing;  // integer parts
  };
  // One cell right: about a fifteenth of full tilt, bearing 0; one cell down: a quarter turn.
  for (Case c : {Case{0, 0, 0, 0}, Case{7, 0, 17, 0}, Case{0, 7, 17, 63}, Case{-7, 0, 17, 127}}) {
    Fixed t, b;
    tilt_to_tilt_bearing(UInt16(c.tx) & 0xFF, UInt16(c.ty) & 0xFF, &t, &b);
    EXPECT_EQ(t, c.tilt << 16) << c.tx << "," << c.ty;
    EXPECT_EQ(b, c.bearing << 16) << c.tx << "," << c.ty;
  }
  // Taken samples carry them as fractions: 17 becomes 0x1100.
  rec.tilt_x = 7;
  rec.tilt_y = 0x0100;  // only the low byte counts
  SPOOL_INTERRUPT();
  Taken s;
  ASSERT_TRUE(pop(&s));
  EXPECT_EQ(s.tilt, 0x1100);
  EXPECT_EQ(s.bearing, 0);
  // Halfway between two cells the values are blended.
  Fixed t, b;
  tilt_to_tilt_bearing(3, 0, &t, &b);
  EXPECT_GT(t, 0);
  EXPECT_LT(t, 17 << 16);
  // Out-of-range raw tilt is held to the last cell.
  Fixed t1, b1, t2, b2;
  tilt_to_tilt_bearing(UInt16(120), 0, &t1, &b1);
  tilt_to_tilt_bearing(UInt16(100), 0, &t2, &b2);
  EXPECT_EQ(t1, t2);
}

TEST_F(Sampling, BearingRunsOnPastAFullTurnBetweenRows) {
  use_tablet(true);
  start_sampling();
  // Column 29, rows 14 (bearing 252) and 15 (bearing 0); three sevenths down.
  EXPECT_EQ(tilt_table[14 * 31 + 29] & 0xFF, 252);
  EXPECT_EQ(tilt_table[15 * 31 + 29] & 0xFF, 0);
  Fixed t, b;
  tilt_to_tilt_bearing(98, UInt16(SInt16(-4)) & 0xFF, &t, &b);
  Fixed w = FixRatio(3, 7) & 0xFFFF;
  EXPECT_EQ(b, (252 << 16) + 4 * w);
}

TEST_F(Sampling, MouseSamplesWithoutATablet) {
  free_sample_buffers();
  tablet_present = false;
  tablet_record = nullptr;
  ASSERT_TRUE(alloc_sample_buffers());
  start_sampling();
  vx_drive_move(12, 34);
  vx_clock_advance(9);
  SPOOL_INTERRUPT();
  Taken t;
  ASSERT_TRUE(pop(&t));
  EXPECT_EQ(t.x, 12 << 16);
  EXPECT_EQ(t.y, 34 << 16);
  EXPECT_EQ(t.pressure, kOne);  // whatever the button
  EXPECT_EQ(t.time, SInt32(TickCount()));
}

// A sampler with samples waiting: the pump runs the task once per sample.
int g_waiting = 0;
SInt16 fake_read() {
  if (g_waiting == 0) return -1;
  --g_waiting;
  tablet_record->time_stamp++;
  return 1;
}
const VxTabletSampler kFake{nullptr, nullptr, fake_read, nullptr};

TEST_F(Sampling, ThePumpRunsTheTaskOncePerWaitingSample) {
  vx_kit_set_tablet_sampler(&kFake);
  start_sampling();
  EXPECT_TRUE(sampling_task_installed);
  EXPECT_EQ(vx_vbl_task_count(), 1);
  rec.time_stamp = 0;
  g_waiting = 3;
  Taken t;
  ASSERT_TRUE(read_sample(&t.x, &t.y, &t.pressure, &t.time, &t.tilt, &t.bearing));
  EXPECT_EQ(t.time, 1);
  ASSERT_TRUE(pop(&t));
  EXPECT_EQ(t.time, 2);
  ASSERT_TRUE(pop(&t));
  EXPECT_EQ(t.time, 3);
  EXPECT_TRUE(sample_ring_empty());
  // Starting again removes the old installation first and empties the ring.
  g_waiting = 2;
  ASI_VBL_INTERRUPT();
  start_sampling();
  EXPECT_EQ(vx_vbl_task_count(), 1);
  EXPECT_TRUE(sample_ring_empty());
  // Stopping removes the task and drops what waits.
  g_waiting = 2;
  ASI_VBL_INTERRUPT();
  EXPECT_FALSE(sample_ring_empty());
  stop_sampling();
  EXPECT_TRUE(sample_ring_empty());
  EXPECT_FALSE(sampling_task_installed);
  EXPECT_EQ(vx_vbl_task_count(), 0);
  vx_kit_set_tablet_sampler(nullptr);
}

TEST_F(Sampling, WaitingForTheFirstSampleGivesUpAfter20Ticks) {
  vx_kit_set_tablet_sampler(&kFake);
  g_waiting = 0;
  start_sampling();
  UInt32 t0 = TickCount();
  wait_first_sample();
  EXPECT_GT(TickCount() - t0, 20u);
  EXPECT_LE(TickCount() - t0, 22u);
  EXPECT_TRUE(sample_ring_empty());
  g_waiting = 1;
  t0 = TickCount();
  wait_first_sample();
  EXPECT_EQ(TickCount(), t0);
  EXPECT_FALSE(sample_ring_empty());
  vx_kit_set_tablet_sampler(nullptr);
}

}  // namespace
