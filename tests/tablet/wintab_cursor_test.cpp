// The WinTab stand-in's packets name the tool that made them: the pen's
// tip, its eraser end, or the mouse acting as the device's puck.
#include <gtest/gtest.h>

#include "platform/host/drive_api.h"
#include "platform/host/pen_input.h"
#include "platform/osutils/clock.h"
#include "tablet/wintab.h"

namespace {

TEST(WinTabCursor, PacketsNameThePenTheEraserOrThePuck) {
  ASSERT_TRUE(vx_drive_start_headless(640, 480));
  vx_clock_set_virtual(true);
  vx_wintab_configure(nullptr);
  WinTabEntries wt;
  ASSERT_TRUE(load_wintab(&wt));
  LOGCONTEXT lc;
  ASSERT_EQ(wt.WTInfo(WTI_DEFCONTEXT, 0, &lc), sizeof(LOGCONTEXT));
  EXPECT_NE(lc.lcPktData & PK_CURSOR, 0u);
  HCTX ctx = wt.WTOpen(nullptr, &lc, TRUE);
  ASSERT_NE(ctx, nullptr);
  PACKET p[8];

  vxhost::post_pen_sample(100, 50, 0.5, 0, 0, 0, 0);
  ASSERT_EQ(wt.WTPacketsGet(ctx, 8, p), 1);
  EXPECT_EQ(p[0].pkCursor, kCursorPen);
  EXPECT_EQ(p[0].pkButtons, 1u);
  vxhost::post_pen_away(0);
  wt.WTPacketsGet(ctx, 8, p);

  // The other end of the pen comes into range and rubs.
  vxhost::post_pen_sample(120, 60, 0.75, 0, 0, 0, 0, true);
  ASSERT_EQ(wt.WTPacketsGet(ctx, 8, p), 1);
  EXPECT_EQ(p[0].pkCursor, kCursorEraser);
  EXPECT_EQ(p[0].pkNormalPressure, 767u);
  EXPECT_TRUE(host_pen().eraser);
  vxhost::post_pen_away(0);
  wt.WTPacketsGet(ctx, 8, p);

  vx_drive_move(30, 40);
  vx_drive_down();
  ASSERT_GE(wt.WTPacketsGet(ctx, 8, p), 1);
  EXPECT_EQ(p[0].pkCursor, kCursorPuck);
  vx_drive_up();

  wt.WTClose(ctx);
  unload_wintab();
  vx_drive_stop();
}

}  // namespace
