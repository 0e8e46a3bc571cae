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


// Where the retrace task found the record at each run.
std::vector<Point> g_seen;
VBLTask* g_task = nullptr;  // the fixture's task, run again at each retrace
void record_routine() {
  TabletRecord* r = vx_tablet_record();
  g_seen.push_back(Point{SInt16(r->y), SInt16(r->x)});
  g_task->vblCount = 1;
}

TEST_F(MouseTablet, AStrokeBeginsWhereTheButtonWentDownThoughThePointerMovedOn) {
  make_frame();
  TabletRecord* rec = open();
  ASSERT_NE(rec, nullptr);
  vx_drive_move(30, 40);
  vx_drive_down();
  // The kit hands the press out; before the program has begun its stroke
  // the pointer has moved on.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  vx_drive_move(60, 70);
  g_seen.clear();
  task.vblAddr = record_routine;
  g_task = &task;
  start();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 2);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0], (Point{40, 30}));
  EXPECT_EQ(g_seen[1], (Point{70, 60}));
  EXPECT_EQ(rec->button, 1);
  EXPECT_EQ(rec->status, 0xA0);
  // The press is reported once: the next stroke without a press starts from the pointer.
  vx_drive_up();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 1);
  ASSERT_EQ(VRemove(&task), noErr);
  g_seen.clear();
  start();
  EXPECT_EQ(ASI_VBL_INTERRUPT(), 0);
  EXPECT_TRUE(g_seen.empty());
}

}  // namespace
