// The display the host offers, as the start-up checks judge it.
#include <gtest/gtest.h>

#include "platform/host/drive_api.h"
#include "platform/host/host.h"
#include "platform/win/window.h"
#include "shell/win_entry.h"
#include "tests/support/plain_window.h"

namespace {

TEST(DisplayChecks, DepthsAndThePaletteDecide) {
  ASSERT_TRUE(vx_drive_start_headless(640, 480, 8));
  HWND frame = plain_window("DisplayChecksTest", 100, 100);
  ASSERT_NE(frame, nullptr);
  struct Case {
    int depth;
    bool palette;
    SInt16 code;
  } cases[] = {
      {8, true, 0},     // 256 colours through the palette
      {8, false, 101},  // 256 colours without one
      {16, false, 0},
      {32, false, 0},
  };
  for (const Case& c : cases) {
    host_screen().depth = c.depth;
    host_screen().palette_device = c.palette;
    EXPECT_EQ(startup_check_code(frame), c.code) << c.depth << " bits, palette " << c.palette;
  }
  EXPECT_EQ(startup_check_message_id(101), 2053u);
  DestroyWindow(frame);
  vx_drive_stop();
}

}  // namespace
