/*
 * Feeds posted events and synthetic host input to the event calls and checks what comes back:
 * order, masks, sleeping, button state and key maps. The fixture starts a headless 320 by 200 host
 * before resetting the event state, and takes the two down in reverse. Some tests install
 * callbacks for updates, activations, the mouse region or local coordinates, and the event calls
 * consult these as they run. The update and activate callbacks read two globals that the test
 * fills and drains, so each test that uses them must set them first.
 */
#include "platform/events/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/drive_api.h"
#include "platform/host/keys.h"
#include "platform/osutils/clock.h"

namespace {

class EventsTest : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, but googletest still runs TearDown, which
  // therefore also follows a host that did not start.
  void SetUp() override {
    ASSERT_TRUE(vx_drive_start_headless(320, 200));
    vx_events_reset();
  }
  void TearDown() override {
    vx_events_reset();
    vx_drive_stop();
  }
};

TEST_F(EventsTest, QueuedEventsComeOutInOrderByMask) {
  EXPECT_EQ(PostEvent(keyDown, 'a'), noErr);
  EXPECT_EQ(PostEvent(mouseDown, 0), noErr);
  EXPECT_EQ(PostEvent(keyDown, 'b'), noErr);
  EXPECT_EQ(PostEvent(keyUp, 'a'), 1);  // not in the system event mask
  EXPECT_EQ(PostEvent(updateEvt, 0), 1);  // never queued
  EventRecord ev;
  // The mask reaches past the 'a' at the head and takes the mouse-down behind it; 'a' keeps its
  // place.
  ASSERT_TRUE(GetNextEvent(mDownMask, &ev));
  EXPECT_EQ(ev.what, mouseDown);
  ASSERT_TRUE(EventAvail(everyEvent, &ev));
  EXPECT_EQ(ev.message, 'a');
  ASSERT_TRUE(GetNextEvent(everyEvent, &ev));
  EXPECT_EQ(ev.message, 'a');
  EXPECT_EQ(GetEvQHdr()->qHead->evtQMessage, 'b');  // the header walk sees what is left
  EXPECT_EQ(GetEvQHdr()->qHead->qLink, nullptr);
  ASSERT_TRUE(GetNextEvent(everyEvent, &ev));
  EXPECT_EQ(ev.message, 'b');
  EXPECT_FALSE(GetNextEvent(everyEvent, &ev));
  // A call that finds nothing still writes the record, so the 'b' of the previous call must be
  // gone.
  EXPECT_EQ(ev.what, nullEvent);
}

TEST_F(EventsTest, FlushEventsStopsAtTheFirstEventOfTheStopMask) {
  PostEvent(keyDown, 1);
  PostEvent(mouseDown, 2);
  PostEvent(keyDown, 3);
  PostEvent(mouseUp, 4);
  // The walk starts at the head: 1 matches the first mask and is removed, 2 matches the stop mask
  // and ends the walk. Key-down 3 survives although its kind was to be flushed.
  FlushEvents(keyDownMask, mDownMask);
  std::vector<intptr_t> left;
  EventRecord ev;
  while (GetNextEvent(everyEvent, &ev)) left.push_back(ev.message);
  EXPECT_EQ(left, (std::vector<intptr_t>{2, 3, 4}));
}

TEST_F(EventsTest, AFullQueueDropsItsOldestEvent) {
  // The first six posts, 0 to 5, are pushed out to make room. The queue then holds 6 to 69, which
  // is 64 events, and 63 remain once the oldest is taken.
  for (int i = 0; i < 70; i++) PostEvent(keyDown, i);
  EventRecord ev;
  ASSERT_TRUE(GetNextEvent(everyEvent, &ev));
  EXPECT_EQ(ev.message, 6);
  EXPECT_EQ(vx_events_queued(), 63);
}

// These addresses belong to no real port. They may be compared but must not be followed.
GrafPort* const kWindowA = reinterpret_cast<GrafPort*>(0x1000);
GrafPort* const kWindowB = reinterpret_cast<GrafPort*>(0x2000);
int g_update_left = 0;
std::vector<std::pair<GrafPort*, bool>> g_activates;

// Reports the same window until the counter reaches zero and never lowers it. The test does that
// itself, as a program would by redrawing.
bool update_source(GrafPort** w) {
  if (g_update_left <= 0) return false;
  *w = kWindowA;
  return true;
}
// With take false the front entry is only shown, so a later call gets it again; with take true it
// is removed. The outputs are left alone when the list is empty.
bool activate_source(GrafPort** w, bool* on, bool take) {
  if (g_activates.empty()) return false;
  *w = g_activates.front().first;
  *on = g_activates.front().second;
  if (take) g_activates.erase(g_activates.begin());
  return true;
}

TEST_F(EventsTest, ActivateComesFirstAndUpdatesRepeatWhileTheRegionStays) {
  vx_events_set_update_source(update_source);
  vx_events_set_activate_source(activate_source);
  g_update_left = 2;
  g_activates = {{kWindowA, false}, {kWindowB, true}};
  PostEvent(mouseDown, 0);
  std::vector<SInt16> kinds;
  EventRecord ev;
  ASSERT_TRUE(EventAvail(everyEvent, &ev));
  EXPECT_EQ(ev.what, activateEvt);  // looked at, not taken
  // Five events are expected, so the sixth pass normally finds nothing and leaves the loop. The
  // limit also keeps a repeating update from running on without end.
  for (int i = 0; i < 6; i++) {
    if (!GetNextEvent(everyEvent, &ev)) break;
    kinds.push_back(ev.what);
    if (ev.what == activateEvt) {
      // The flag separates the two activate events: clear for window A, which is going inactive,
      // and set for window B.
      EXPECT_EQ(bool(ev.modifiers & activeFlag), reinterpret_cast<GrafPort*>(ev.message) == kWindowB);
    }
    if (ev.what == updateEvt) {
      EXPECT_EQ(reinterpret_cast<GrafPort*>(ev.message), kWindowA);
      g_update_left--;  // the window's update region is emptied by BeginUpdate/EndUpdate
    }
  }
  EXPECT_EQ(kinds, (std::vector<SInt16>{activateEvt, activateEvt, mouseDown, updateEvt, updateEvt}));
  // The counter is not lowered between the next two calls, so both must report the update.
  g_update_left = 3;
  // An update not handled is reported again.
  ASSERT_TRUE(GetNextEvent(everyEvent, &ev));
  ASSERT_TRUE(GetNextEvent(everyEvent, &ev));
  EXPECT_EQ(ev.what, updateEvt);
  g_update_left = 0;
}

TEST_F(EventsTest, WaitNextEventSleepsAndAnswersANullEvent) {
  uint32_t t0 = TickCount();
  EventRecord ev;
  EXPECT_FALSE(WaitNextEvent(everyEvent, &ev, 30, nullptr));
  EXPECT_EQ(ev.what, nullEvent);
  // Unsigned subtraction gives the right elapsed ticks even if the counter wraps between the two
  // readings.
  EXPECT_GE(TickCount() - t0, 30u);
  // Input that comes during the sleep ends it early.
  vx_drive_click(10, 20);
  t0 = TickCount();
  ASSERT_TRUE(WaitNextEvent(everyEvent, &ev, 600, nullptr));
  EXPECT_EQ(ev.what, mouseDown);
  EXPECT_EQ(ev.where.h, 10);
  EXPECT_EQ(ev.where.v, 20);
  // This bit is set while the button is up, so a mouse-down has it clear and the mouse-up below
  // has it set.
  EXPECT_FALSE(ev.modifiers & btnState);
  EXPECT_LT(TickCount() - t0, 600u);
  ASSERT_TRUE(WaitNextEvent(everyEvent, &ev, 600, nullptr));
  EXPECT_EQ(ev.what, mouseUp);
  EXPECT_TRUE(ev.modifiers & btnState);
}

// Splits the 320-pixel screen at its middle and ignores the region pointer. That is why the test
// can pass the address of a plain int as its region.
bool g_inside_left_half(void*, Point p) { return p.h < 160; }

TEST_F(EventsTest, LeavingTheMouseRegionGivesOneMouseMovedEventPerPosition) {
  vx_events_set_region_test(g_inside_left_half);
  int region = 0;
  EventRecord ev;
  vx_drive_move(100, 50);
  EXPECT_FALSE(WaitNextEvent(everyEvent, &ev, 5, &region));  // inside: sleeps to a null event
  vx_drive_move(200, 50);
  ASSERT_TRUE(WaitNextEvent(everyEvent, &ev, 60, &region));
  EXPECT_EQ(ev.what, osEvt);
  // The top byte of the message tells a mouse-moved event from other system events.
  EXPECT_EQ((uintptr_t(ev.message) >> 24) & 0xFF, mouseMovedMessage);
  EXPECT_EQ(ev.where.h, 200);
  EXPECT_FALSE(WaitNextEvent(everyEvent, &ev, 5, &region));  // same position: not again
  EXPECT_FALSE(WaitNextEvent(everyEvent, &ev, 5, nullptr));
}

TEST_F(EventsTest, ButtonStateAndQueuedMouseUps) {
  vx_drive_move(5, 5);
  vx_drive_down();
  EventRecord ev;
  ASSERT_TRUE(GetNextEvent(mDownMask, &ev));
  EXPECT_TRUE(Button());
  EXPECT_TRUE(StillDown());
  vx_drive_up();
  // StillDown only looks at the waiting mouse-up, whereas WaitMouseUp below gives the same answer
  // and also removes it.
  EXPECT_FALSE(StillDown());  // a mouse-up waits in the queue
  EXPECT_FALSE(WaitMouseUp());
  EXPECT_FALSE(EventAvail(mUpMask, &ev));  // WaitMouseUp took it
  EXPECT_FALSE(Button());
}

void shift_local(Point* p) {
  p->h -= 100;
  p->v -= 10;
}

TEST_F(EventsTest, GetMouseIsLocalToThePortAndGetKeysMapsKeyCodes) {
  vx_drive_move(150, 60);
  Point p;
  GetMouse(&p);
  EXPECT_EQ(p.h, 150);
  vx_events_set_global_to_local(shift_local);
  GetMouse(&p);
  EXPECT_EQ(p.h, 50);
  EXPECT_EQ(p.v, 50);
  // Only the press is posted, with no release, so the key still counts as held when the map is
  // read.
  HostInput in;
  in.kind = HostInputKind::KeyDown;
  in.key_code = kHostKeyCommand;
  in.modifiers = kHostCmd;
  host_post_input(in);
  KeyMap keys;
  GetKeys(keys);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(keys);
  // The map has one bit per key code: the code divided by 8 picks the byte and the remainder picks
  // the bit. Code 10, for example, would be bit 2 of byte 1.
  EXPECT_TRUE(bytes[kHostKeyCommand >> 3] & (1 << (kHostKeyCommand & 7)));
  EXPECT_FALSE(bytes[0] & 1);  // 'a' is up
  EXPECT_EQ(GetDblTime(), 30u);
  EXPECT_GT(GetCaretTime(), 0u);
}

TEST_F(EventsTest, KeysBecomeKeyEventsWithCharacterAndKeyCode) {
  ASSERT_TRUE(vx_drive_key_named("s", kHostCmd));
  EventRecord ev;
  ASSERT_TRUE(GetNextEvent(everyEvent, &ev));
  EXPECT_EQ(ev.what, keyDown);
  EXPECT_EQ(ev.message & charCodeMask, uint32_t('s'));
  EXPECT_EQ((ev.message & keyCodeMask) >> 8, uint32_t(kHostKeyS));
  EXPECT_TRUE(ev.modifiers & cmdKey);
  EXPECT_FALSE(GetNextEvent(everyEvent, &ev));  // the key-up is masked out
}

}  // namespace

namespace {

TEST_F(EventsTest, KeysPressedWhileTheButtonIsHeldWaitForALoopThatTracksTheMouse) {
  // A loop tracking the mouse takes no keys: they stay queued until the
  // button comes up, and the script goes on to the release meanwhile.
  std::vector<std::string> seen;
  // Caps the tracking loop below, so that a release that never arrives becomes a failed check and
  // not a hang.
  int passes = 0;
  std::string error;
  bool ok = vx_drive_run_script("move 5 5\ndown\ntype ab\nkey return\nmove 9 9\nup\nwait 2\n",
                                [&] {
                                  EventRecord ev;
                                  if (!WaitNextEvent(everyEvent, &ev, 1, nullptr)) return true;
                                  if (ev.what == mouseDown) {
                                    while (StillDown() && passes < 100000) ++passes;
                                    Point p;
                                    // The script moves to 9,9 before it lets go, so the position
                                    // read after the loop is that of the release and not of the
                                    // press at 5,5.
                                    GetMouse(&p);
                                    seen.push_back("released at " + std::to_string(p.h) + "," + std::to_string(p.v));
                                  } else if (ev.what == keyDown) {
                                    seen.push_back(std::string(1, char(ev.message & charCodeMask)));
                                  } else if (ev.what == mouseUp) {
                                    seen.push_back("up");
                                  }
                                  return true;
                                },
                                &error);
  EXPECT_TRUE(ok) << error;
  EXPECT_LT(passes, 100000) << "the script stopped while the button was held";
  // The keys come before "up" because they were queued ahead of the release, although the tracking
  // loop had already seen the button come up.
  EXPECT_EQ(seen, (std::vector<std::string>{"released at 9,9", "a", "b", "\r", "up"}));
}

}  // namespace
