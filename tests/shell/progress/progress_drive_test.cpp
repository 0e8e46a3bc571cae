// A long operation with a deferred progress display, driven by a script on
// the virtual clock: the dialog stays away for the first 120 ticks, then
// opens, and Command-period cancels the work.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs/dialogs.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/app_startup.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/framework/progress.h"
#include "tests/support/headless_screen.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

class ProgressDrive : public ProgramResourcesTest {
 protected:
  static void SetUpTestSuite() {
    ProgramResourcesTest::SetUpTestSuite();
    main_screen_rect = Rect{0, 0, 480, 640};
    menu_bar_height = 20;
  }
};

// Rows of work, each polling the cancel check as long operations do.
struct RowWork {
  int rows = 0;
  int done = 0;
  bool cancelled = false;
  UInt32 start = 0;
  UInt32 opened_at = 0;      // tick of the first pass that found the dialog open
  UInt32 marker_pixel = 1;   // screen pixel under the marker once open
  bool pass() {
    if (cancelled || done >= rows) return false;
    update_progress(SInt32(SInt64(done) * 65535 / rows));
    if (DialogPtr d = progress_dialog_now(); d && !opened_at) {
      opened_at = TickCount();
      GrafPtr saved;
      GetPort(&saved);
      SetPort(d);
      Rect bar;
      SInt16 type;
      Handle h;
      GetDItem(d, 3, &type, &h, &bar);
      Point p = {SInt16(bar.bottom - 4), progress_marker_position()};
      LocalToGlobal(&p);
      SetPort(saved);
      marker_pixel = vx_drive_pixel(p.h, p.v);
    }
    if (user_cancelled()) {
      cancelled = true;
      return false;
    }
    ++done;
    return true;
  }
};

TEST_F(ProgressDrive, TheDialogOpensAfterTwoSecondsAndCommandPeriodCancels) {
  cancel_requested = false;
  std::string dir = vx_scratch_dir();
  RowWork work;
  work.rows = 1000;
  Str255 title = {7, 'F', 'i', 'l', 't', 'e', 'r', 's'};
  begin_progress(title);
  work.start = TickCount();
  std::string script = "wait 100\n"
                       "shot " + dir + "/early.png\n"
                       "wait 40\n"
                       "shot " + dir + "/open.png\n"
                       "key . ctrl\n";
  std::string error;
  bool ran = vx_drive_run_script(script, [&] { return work.pass(); }, &error, "progress");
  // The key reaches the check on the passes after the script's last step.
  for (int i = 0; i < 10 && work.pass();) ++i;
  EXPECT_TRUE(ran || work.cancelled) << error;
  EXPECT_TRUE(work.cancelled);
  EXPECT_LT(work.done, work.rows) << "the work stopped when cancelled";
  ASSERT_NE(work.opened_at, 0u) << "the dialog never opened";
  EXPECT_GT(work.opened_at - work.start, 120u);
  EXPECT_LE(work.opened_at - work.start, 125u) << "it opens on the first update after 120 ticks";
  EXPECT_EQ(work.marker_pixel, 0x000000u) << "the marker is painted on the screen";
  EXPECT_NE(read_file(dir + "/early.png"), read_file(dir + "/open.png"));
  EXPECT_FALSE(read_file(dir + "/early.png").empty());
  end_progress();
  EXPECT_EQ(progress_dialog_now(), nullptr);
  EXPECT_TRUE(user_cancelled()) << "the cancel stays set until the next operation clears it";
  cancel_requested = false;
}

TEST_F(ProgressDrive, WorkPastHalfWayWhenTheTimeComesNeverShowsTheDialog) {
  cancel_requested = false;
  RowWork work;
  work.rows = 60;  // half done after 30 passes, well before 120 ticks have gone
  Str255 title = {4, 'S', 'a', 'v', 'e'};
  begin_progress(title);
  work.start = TickCount();
  std::string error;
  // The work ends before the script's wait does.
  vx_drive_run_script("wait 300\n", [&] { return work.pass(); }, &error, "fast");
  EXPECT_EQ(work.done, work.rows);
  EXPECT_EQ(work.opened_at, 0u);
  end_progress();
  EXPECT_FALSE(work.cancelled);
}

}  // namespace
