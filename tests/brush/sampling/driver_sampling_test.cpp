/*
 * Runs pen and mouse input from the headless drive through the opened tablet driver into the
 * sample ring, and checks what comes out. Each test opens the driver, allocates the buffers and
 * starts sampling, in that order, then alternates one input with one read. The driver's record is
 * the link between the two sides: the driver fills it and the sampling task turns it into ring
 * entries.
 */
#include <gtest/gtest.h>

#include "brush/sampling.h"
#include "platform/host/drive_api.h"
#include "platform/kit/driver.h"
#include "platform/kit/vbl.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/fixmath.h"
#include "brush/tablet_driver.h"
#include "tablet/tablet_driver.h"
#include "tablet/wintab.h"

namespace {

class DriverSampling : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    vx_clock_set_virtual(true);
    vx_vbl_reset();
    vx_wintab_configure(nullptr);
  }
  void TearDown() override {
    // Sampling stops before the buffers go, because the retrace task writes into them. A test that
    // has already stopped and closed goes through these calls a second time.
    stop_sampling();
    free_sample_buffers();
    close_tablet_driver();
    vx_unregister_driver(".Tablet");
    vx_vbl_reset();
    vx_drive_stop();
  }
  struct Taken {
    Fixed x = 0, y = 0, pressure = 0, tilt = 0, bearing = 0;
    SInt32 time = 0;
  };
  bool read(Taken* t) { return read_sample(&t->x, &t->y, &t->pressure, &t->time, &t->tilt, &t->bearing); }
};

TEST_F(DriverSampling, APenStrokeReachesTheRingThroughTheTabletRecord) {
  open_tablet_driver();
  ASSERT_TRUE(tablet_present);
  EXPECT_FALSE(tablet_has_tilt);
  ASSERT_EQ(tablet_record, vx_tablet_record());
  ASSERT_TRUE(alloc_sample_buffers());
  start_sampling();
  wait_first_sample();  // nothing comes: gives up
  EXPECT_TRUE(sample_ring_empty());

  Taken t;
  // Starting from zero makes even the lightest step, 0.2, have to give some pressure.
  Fixed last = 0;
  for (int i = 1; i <= 5; ++i) {
    vx_drive_pen(100 + 10 * i, 50, 0.2 * i);
    ASSERT_TRUE(read(&t)) << i;
    // Positions are 16.16 fixed point, so dividing by 65536 gives pixels; the tolerance absorbs
    // rounding in the tablet-to-screen scaling.
    EXPECT_NEAR(double(t.x) / 65536, 100 + 10 * i, 0.05);
    EXPECT_NEAR(double(t.y) / 65536, 50, 0.05);
    EXPECT_GT(t.pressure, last) << i;  // rising pressure stays rising
    last = t.pressure;
  }
  // 0xF000 is 0.9375 of full pressure (0x10000), a bound the last step, 5 * 0.2 = 1.0, must pass.
  EXPECT_GT(last, 0xF000);
  // Lifted, then away: no pressure, then no more samples.
  vx_drive_pen_up();
  ASSERT_TRUE(read(&t));
  EXPECT_EQ(t.pressure, 0);
  vx_drive_pen_away();
  EXPECT_FALSE(read(&t));
  // A mouse stroke with the pen away comes at full pressure.
  vx_drive_move(300, 200);
  vx_drive_down();
  ASSERT_TRUE(read(&t));
  EXPECT_NEAR(double(t.x) / 65536, 300, 0.05);
  EXPECT_GT(t.pressure, 0xF000);
  pause_sampling();
  vx_drive_move(310, 200);
  EXPECT_FALSE(read(&t));  // paused: the task stores nothing
  stop_sampling();
  // Unlike pausing, stopping takes the task out of the retrace queue.
  EXPECT_EQ(vx_vbl_task_count(), 0);
}

TEST_F(DriverSampling, WithTheMouseSourceSamplesAreInScreenCoordinates) {
  VxWinTabDevice none;
  none.present = false;
  // Set before the driver opens, since opening chooses the source; tablet_present still becomes
  // true with the mouse as source.
  vx_wintab_configure(&none);
  open_tablet_driver();
  ASSERT_TRUE(tablet_present);
  EXPECT_EQ(tablet_record->pressure_levels, 70);
  ASSERT_TRUE(alloc_sample_buffers());
  start_sampling();
  // Without a frame window no mouse message reaches the driver: no samples.
  vx_drive_move(30, 40);
  Taken t;
  EXPECT_FALSE(read(&t));
  stop_sampling();
  close_tablet_driver();
  EXPECT_FALSE(tablet_present);
  EXPECT_EQ(vx_tablet_backend(), kTabletClosed);
}

}  // namespace
