#include <vector>

#include "platform/win/message.h"
#include "tests/tablet/tablet_fixture.h"

namespace {

int g_mouse_messages = 0;
LRESULT CALLBACK frame_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) g_mouse_messages++;
  return DefWindowProc(h, m, w, l);
}

class MouseTablet : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    VxWinTabDevice none;
    none.present = false;
    vx_wintab_configure(&none);
    g_mouse_messages = 0;
  }
  // A frame window covering the screen, made the kit session's frame.
  void make_frame() {
    WNDCLASS wc;
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "TabletFrame";
    ASSERT_TRUE(RegisterClass(&wc));
    frame = CreateWindow("TabletFrame", "frame", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, vx_main_instance(),
                         nullptr);
    ASSERT_NE(frame, nullptr);
    ShowWindow(frame, SW_SHOW);
    session.instance = vx_main_instance();
    session.frame = frame;
    ASI_INITSESSION(&session);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  HWND frame = nullptr;
  PortSessionRecord session;
};

TEST_F(MouseTablet, WithoutATabletTheMouseIsTheSource) {
  TabletRecord* rec = open();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(vx_tablet_backend(), kTabletMouse);
  EXPECT_EQ(rec->pressure_levels, 70);
  EXPECT_EQ(rec->tablet_right, 640);
  EXPECT_EQ(rec->tablet_bottom, 480);
  EXPECT_EQ(rec->status, 0x80);
}

TEST_F(MouseTablet, EachMouseMessageIsOneSampleInScreenCoordinates) {
  make_frame();
  TabletRecord* rec = open();
  ASSERT_NE(rec, nullptr);
  start();
  vx_drive_move(30, 40);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(rec->status, 0xA0);
  EXPECT_EQ(rec->x, 30);
  EXPECT_EQ(rec->y, 40);
  EXPECT_EQ(rec->pressure, 0);
  EXPECT_EQ(rec->button, 0);
  EXPECT_EQ(rec->time_stamp, SInt32(TickCount()));
  vx_drive_down();
  vx_drive_move(35, 45);
  vx_clock_advance(2);
  // The press and the move: two samples; the press reached the kit's mouse handler.
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 2);
  EXPECT_EQ(rec->x, 35);
  EXPECT_EQ(rec->button, 1);
  EXPECT_EQ(rec->time_stamp, SInt32(TickCount()));
  EXPECT_EQ(g_mouse_messages, 0);  // taken by the driver, not dispatched
  // None waiting: the record still shows the mouse, and no run is made.
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 0);
  EXPECT_EQ(rec->status, 0xA0);
  EXPECT_EQ(rec->x, 35);
  // Messages the kit handed out itself: the held button still samples once
  // a tick, or when the pointer moved.
  vx_clock_advance(1);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 0);
  vx_drive_move(50, 45);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  EXPECT_EQ(g_mouse_messages, 1);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(rec->x, 50);
  vx_drive_up();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  EXPECT_EQ(rec->button, 0);
  vx_clock_advance(1);
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 0);  // button up: nothing more
}


TEST_F(MouseTablet, AStrokeBeginsWhereTheButtonWentDownThoughThePointerMovedOn) {
  make_frame();
  TabletRecord* rec = open();
  ASSERT_NE(rec, nullptr);
  press_then_move_on(30, 40, 60, 70);
  start();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 2);
  EXPECT_EQ(taken_points(), (std::vector<Point>{{40, 30}, {70, 60}}));
  EXPECT_EQ(rec->button, 1);
  EXPECT_EQ(rec->status, 0xA0);
  // The press is reported once: a stroke begun without a new press starts from the pointer.
  vx_drive_up();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  ASSERT_EQ(VRemove(&task), noErr);
  seen.clear();
  start();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 0);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
