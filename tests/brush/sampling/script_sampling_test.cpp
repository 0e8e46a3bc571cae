#include <gtest/gtest.h>

#include <vector>

#include "brush/sampling.h"
#include "platform/host/drive_api.h"
#include "platform/kit/driver.h"
#include "platform/kit/vbl.h"
#include "brush/tablet_driver.h"
#include "tablet/wintab.h"

namespace {

struct Point3 {
  double x, y;
  Fixed pressure;
};

// A drive script's pen lines reach the sampling ring one by one, the way a
// program loop that takes its input and then pumps the retrace emulation sees them.
TEST(ScriptSampling, PenLinesOfADriveScriptBecomeSamples) {
  ASSERT_TRUE(vx_drive_start_headless(640, 480));
  vx_vbl_reset();
  vx_wintab_configure(nullptr);
  open_tablet_driver();
  ASSERT_TRUE(tablet_present);
  ASSERT_TRUE(alloc_sample_buffers());
  start_sampling();
  std::vector<Point3> got;
  auto pass = [&] {
    HostInput in;
    while (host_next_input(&in, 0)) {
    }
    Fixed x, y, p, t, b;
    SInt32 time;
    // A pen held still goes on reporting each tick: keep each change once.
    while (read_sample(&x, &y, &p, &time, &t, &b)) {
      Point3 s{x / 65536.0, y / 65536.0, p};
      if (got.empty() || got.back().x != s.x || got.back().y != s.y || got.back().pressure != s.pressure)
        got.push_back(s);
    }
    return true;
  };
  std::string error;
  const std::string script =
      "pen 100 200 0.1\n"
      "pen 110 202 0.4\n"
      "pen 120 204 0.7\n"
      "pen 130 206 1.0\n"
      "pen-up\n"
      "pen-away\n";
  ASSERT_TRUE(vx_drive_run_script(script, pass, &error)) << error;
  stop_sampling();
  // Four pressures rising, then the lift (no pressure); out of range gives none.
  ASSERT_EQ(got.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(got[i].x, 100 + 10 * i, 0.05) << i;
    EXPECT_NEAR(got[i].y, 200 + 2 * i, 0.05) << i;
    if (i) {
      EXPECT_GT(got[i].pressure, got[i - 1].pressure) << i;
    }
  }
  EXPECT_EQ(got[4].pressure, 0);
  free_sample_buffers();
  close_tablet_driver();
  vx_unregister_driver(".Tablet");
  vx_vbl_reset();
  vx_drive_stop();
}

}  // namespace
