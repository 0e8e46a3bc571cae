// Messages by number, centred alerts, placed dialogs, the deferred progress
// display and the cancel check, against the program's own resource file.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/app_startup.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"
#include "tests/support/headless_screen.h"

namespace {

// Fixes the numbers that the tests count with: a 640 by 480 screen with a 20-pixel menu bar leaves
// an area 460 high starting at 20. The clock is virtual, so ticks pass only as a test advances it,
// and the log is emptied so that a match comes from the test at hand.
class Messages : public ProgramResourcesTest {
 protected:
  void SetUp() override {
    main_screen_rect = Rect{0, 0, 480, 640};
    menu_bar_height = 20;
    vx_log_clear();
    vx_clock_set_virtual(true);
  }
};

TEST_F(Messages, AMessageIsItsTextInAlertSixAndAnswersTheItem) {
  Str255 text;
  GetIndString(text, 1, 251);
  ASSERT_GT(text[0], 0);
  // The answer is queued before the message is shown, because show_message returns only once the
  // alert has been answered.
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_EQ(show_message(251), 1);
  std::string expected(reinterpret_cast<char*>(text + 1), text[0]);
  EXPECT_TRUE(vx_log_contains("dialogs", "alert 6"));
  // Only the first 12 characters of the text are looked for in the log.
  EXPECT_TRUE(vx_log_contains("dialogs", expected.substr(0, 12)));
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_EQ(show_caution_message(11), 1);
  EXPECT_TRUE(vx_log_contains("dialogs", "alert 6: [OK] There is not enough memory"));
}

TEST_F(Messages, AlertsAreCentredBelowTheMenuBar) {
  // The worked case: 200 high on a 480-pixel screen below a 20-pixel bar.
  Rect r = place_box(placement_area(), 300, 200, 50);
  // (460 - 200) * 50 / 100 = 130 below the menu bar gives 150, and (640 - 300) / 2 gives 170. In
  // the second case 370 * 25 / 100 is cut from 92.5 to 92, so the top is 112.
  EXPECT_EQ(r.top, 150);
  EXPECT_EQ(r.left, 170);
  EXPECT_EQ(r.bottom, 350);
  Rect quarter = place_box(placement_area(), 260, 90, 25);
  EXPECT_EQ(quarter.top, 20 + (460 - 90) * 25 / 100);
  // The stored rectangle is rewritten before the alert is shown.
  ASSERT_TRUE(vx_drive_answer("1"));
  show_message(11);
  Handle alrt = GetResource(FOURCC("ALRT"), 6);
  ASSERT_NE(alrt, nullptr);
  auto* p = reinterpret_cast<UInt8*>(*alrt);
  // The rectangle comes first in an ALRT resource, as big-endian words in the order top, left,
  // bottom, right, so the bytes are put together by hand.
  SInt16 top = SInt16(p[0] << 8 | p[1]), left = SInt16(p[2] << 8 | p[3]);
  SInt16 bottom = SInt16(p[4] << 8 | p[5]), right = SInt16(p[6] << 8 | p[7]);
  EXPECT_EQ(left, (640 - (right - left)) / 2);
  EXPECT_EQ(top, 20 + (460 - (bottom - top)) / 2);
}

TEST_F(Messages, AMissingAlertAnswersTheSafeItem) {
  // No answer is queued, since without the resource no alert opens to take one. The fallback
  // depends on the kind: a stop alert answers OK and a caution alert answers Cancel.
  EXPECT_EQ(stop_alert(31999), ok);
  EXPECT_EQ(vx_last_debug_str(), "ALRT not found");
  EXPECT_EQ(caution_alert(31999), cancel);
}

TEST_F(Messages, CentredDialogsSitOnTheMainScreen) {
  DialogPtr d = new_dialog_centred(14, nullptr, reinterpret_cast<WindowPtr>(-1));
  ASSERT_NE(d, nullptr);
  Rect port = d->portRect;
  Point topLeft = {0, 0};
  // LocalToGlobal works in the current port, so the dialog has to be made current before its
  // corner is converted.
  SetPort(d);
  LocalToGlobal(&topLeft);
  EXPECT_EQ(topLeft.h, (640 - (port.right - port.left)) / 2);
  EXPECT_EQ(topLeft.v, 20 + (460 - (port.bottom - port.top)) / 2);
  DisposeDialog(d);
  EXPECT_EQ(new_dialog_centred(31999, nullptr, nullptr), nullptr);
}

// Progress is a fraction of 65536, so 0x8000 is one half. The dialog needs both conditions at an
// update: more than 120 ticks since the start, and less than half of the work done.
TEST_F(Messages, ADeferredProgressOpensOnlyAfterTwoSecondsBeforeHalfway) {
  Str255 title = {4, 'W', 'o', 'r', 'k'};
  // Work that ends within 120 ticks never shows a dialog.
  begin_progress(title);
  vx_clock_advance(100);
  update_progress(0x2000);
  EXPECT_EQ(progress_dialog_now(), nullptr);
  end_progress();
  EXPECT_FALSE(progress_running());
  EXPECT_FALSE(vx_log_contains("dialogs", "dialog 99"));

  // Past 120 ticks only fractions below one half open it.
  begin_progress(title);
  vx_clock_advance(121);
  update_progress(0x8000);
  EXPECT_EQ(progress_dialog_now(), nullptr);
  update_progress(0x7000);
  ASSERT_NE(progress_dialog_now(), nullptr);
  Rect bar;
  SInt16 type;
  Handle h;
  GetDItem(progress_dialog_now(), 3, &type, &h, &bar);
  // 0x7000 * 201 / 65536 is 87 after cutting, so the marker stands at bar.left + 92.
  EXPECT_EQ(progress_marker_position(), bar.left + 5 + ((0x7000 * 201) >> 16));
  update_progress(0x6000);  // backwards: the marker stays
  EXPECT_EQ(progress_marker_position(), bar.left + 5 + ((0x7000 * 201) >> 16));
  update_progress(65536);   // callers' "all done" is clamped, not wrapped to 0
  // Clamped to 65535 the product gives 200, and with the inset of 5 that is 205.
  EXPECT_EQ(progress_marker_position(), bar.left + 205);
  end_progress();
  EXPECT_EQ(progress_dialog_now(), nullptr);
}

TEST_F(Messages, AnImmediateProgressOpensAtOnce) {
  Str255 title = {4, 'S', 'a', 'v', 'e'};
  begin_progress_mode(title, false);
  ASSERT_NE(progress_dialog_now(), nullptr);
  Str255 shown;
  vx_dialog_item_text(progress_dialog_now(), 1, shown);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(shown + 1), shown[0]), "Save");
  update_progress(0);
  end_progress();
  // An update after the end must neither open a dialog nor start the progress again.
  update_progress(0x100);  // nothing runs: nothing happens
  EXPECT_FALSE(progress_running());
}

TEST_F(Messages, CommandPeriodCancelsOnceAndStaysSet) {
  cancel_requested = false;
  FlushEvents(everyEvent, 0);
  EventRecord key{};
  key.what = keyDown;
  key.message = 'a';
  vx_post_event_record(key);
  EXPECT_FALSE(user_cancelled());
  EventRecord ev;
  ASSERT_TRUE(EventAvail(keyDownMask, &ev));  // other keys stay queued, in order
  EXPECT_EQ(ev.message & charCodeMask, UInt32('a'));
  key.message = '.';
  key.modifiers = cmdKey;
  vx_post_event_record(key);
  vx_post_event_record(key);
  EXPECT_TRUE(user_cancelled());
  // The first period found also clears the queue: neither the earlier 'a' nor the second
  // Command-period is left to act on the program after the cancel.
  EXPECT_FALSE(EventAvail(keyDownMask | mDownMask | mUpMask, &ev));
  // With the queue empty this answer can only come from the flag, which holds until the caller
  // clears it.
  EXPECT_TRUE(user_cancelled());  // sticky
  cancel_requested = false;
  EXPECT_FALSE(user_cancelled());
}

}  // namespace
