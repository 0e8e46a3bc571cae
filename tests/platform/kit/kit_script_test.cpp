#include <gtest/gtest.h>

#include "platform/osutils/clock.h"
#include "tests/platform/kit/kit_fixture.h"

using namespace kittest;

namespace {

GrafPort* const kDoc = reinterpret_cast<GrafPort*>(0x7000);

TEST_F(KitTest, ADriveScriptWorksTheProgramThroughHostInput) {
  HWND doc = open_document(kDoc, "Untitled-1");
  ASSERT_NE(doc, nullptr);
  RECT cr = vx_client_screen_rect(doc);
  std::string shot = vx_scratch_dir() + "/desk.png";
  std::string script = "click " + std::to_string(cr.left + 15) + " " + std::to_string(cr.top + 25) +
                       "\nwait 5\ntype hi\nkey s ctrl\nwait 5\nshot " + shot + "\n";
  std::vector<EventRecord> events;
  std::string error;
  bool ok = vx_drive_run_script(script, [&] {
    EventRecord ev;
    if (WaitNextEvent(everyEvent, &ev, 30, nullptr)) {
      events.push_back(ev);
      if (ev.what == updateEvt) fake_windows()[0].update = Rect{};
    }
    return true;
  }, &error);
  ASSERT_TRUE(ok) << error;
  std::vector<SInt16> kinds;
  std::string typed;
  for (const EventRecord& e : events) {
    if (e.what == mouseDown || e.what == mouseUp || e.what == keyDown) kinds.push_back(e.what);
    if (e.what == keyDown) typed += char(e.message & charCodeMask);
  }
  EXPECT_EQ(kinds, (std::vector<SInt16>{mouseDown, mouseUp, keyDown, keyDown, keyDown}));
  EXPECT_EQ(typed, "his");
  EXPECT_TRUE(events.back().what == nullEvent || events.size() > 5);
  // What the person would see: the MDI workspace and the frame's caption.
  ASSERT_TRUE(std::filesystem::exists(shot));
  RECT fr;
  GetWindowRect(g_frame, &fr);
  COLORREF cap = GetSysColor(COLOR_ACTIVECAPTION);
  uint32_t capRGB = (uint32_t(GetRValue(cap)) << 16) | (GetGValue(cap) << 8) | GetBValue(cap);
  EXPECT_EQ(vx_drive_pixel(fr.left + 60, fr.top + GetSystemMetrics(SM_CYFRAME) + 3), capRGB);
  RECT wc = vx_client_screen_rect(g_client);
  COLORREF ws = GetSysColor(COLOR_APPWORKSPACE);
  EXPECT_EQ(vx_drive_pixel(wc.right - 5, wc.bottom - 5),
            (uint32_t(GetRValue(ws)) << 16) | (GetGValue(ws) << 8) | GetBValue(ws));
}

TEST_F(KitTest, AWindowMessageDuringTheSleepWakesWaitNextEventWithANullEvent) {
  HWND doc = open_document(kDoc, "Untitled-1");
  ASSERT_NE(doc, nullptr);
  RECT cr = vx_client_screen_rect(doc);
  // A pointer move over the document is a window message: the wait ends
  // there, before its 30 ticks, with a null event (the pointer is no event).
  std::string script = "wait 3\nmove " + std::to_string(cr.left + 20) + " " + std::to_string(cr.top + 20) + "\n";
  struct Wait {
    SInt16 what;
    UInt32 ticks;
  };
  std::vector<Wait> waits;
  std::string error;
  bool ok = vx_drive_run_script(script, [&] {
    EventRecord ev;
    UInt32 start = TickCount();
    WaitNextEvent(everyEvent, &ev, 30, nullptr);
    if (ev.what == updateEvt) fake_windows()[0].update = Rect{};
    waits.push_back({ev.what, TickCount() - start});
    return true;
  }, &error);
  ASSERT_TRUE(ok) << error;
  bool early = false;
  for (const Wait& w : waits) early = early || (w.what == nullEvent && w.ticks < 30);
  EXPECT_TRUE(early) << "no wait ended before its sleep";
}

}  // namespace
