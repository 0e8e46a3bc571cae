// The tablet driver opened through the kit's Device Manager on a headless
// host, with a retrace task installed so that the kit's pump reads samples.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/drive_api.h"
#include "platform/kit/driver.h"
#include "platform/kit/session.h"
#include "platform/kit/vbl.h"
#include "platform/osutils/clock.h"
#include "platform/win/gdi.h"
#include "platform/win/message.h"
#include "platform/win/module.h"
#include "platform/win/window.h"
#include "tablet/tablet_driver.h"
#include "tablet/wintab.h"
#include "tests/support/scratch.h"

inline const unsigned char* tablet_name() { return reinterpret_cast<const unsigned char*>("\x07.Tablet"); }

class TabletTest : public ::testing::Test {
 protected:
  static inline VBLTask task;
  static inline int task_runs = 0;
  static inline std::vector<TabletRecord> seen;  // the record as the task found it at each run
  static void task_routine() {
    task_runs++;
    seen.push_back(*vx_tablet_record());
    task.vblCount = 1;
  }
  // The runs that were samples the program takes (status 0x80 without
  // 0x40), their positions divided by `units_per_pixel`.
  static std::vector<Point> taken_points(SInt32 units_per_pixel = 1) {
    std::vector<Point> points;
    for (const TabletRecord& r : seen)
      if ((r.status & 0xC0) == 0x80)
        points.push_back(Point{SInt16(r.y / units_per_pixel), SInt16(r.x / units_per_pixel)});
    return points;
  }
  // A press the system takes, then the pointer moving on before anything
  // samples it (a stroke begun after the press was handled).
  static void press_then_move_on(int x, int y, int later_x, int later_y) {
    vx_drive_move(x, y);
    vx_drive_down();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    vx_drive_move(later_x, later_y);
  }

  void SetUp() override {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    vx_clock_set_virtual(true);
    root = vx_scratch_dir();
    vx_module_reset();
    std::filesystem::create_directories(root + "/prog");
    vx_set_module_file(vx_main_instance(), root + "/prog/VELMORIX");
    vx_win_set_root(root + "/root");
    vx_vbl_reset();
    vx_wintab_configure(nullptr);
    vx_set_system_metric(SM_PENWINDOWS, 0);
    vx_tablet_register_driver();
    task = VBLTask{};
    task.vblAddr = task_routine;
    task.vblCount = 1;
    task_runs = 0;
    seen.clear();
  }
  void TearDown() override {
    if (ref) CloseDriver(ref);
    VRemove(&task);
    vx_unregister_driver(".Tablet");
    vx_vbl_reset();
    vx_wintab_configure(nullptr);
    vx_set_system_metric(SM_PENWINDOWS, 0);
    vx_kit_reset();
    vx_win_reset();
    vx_module_reset();
    vx_drive_stop();
  }

  TabletRecord* open() {
    EXPECT_EQ(OpenDriver(tablet_name(), &ref), noErr);
    EXPECT_EQ(ref, kTabletRefNum);
    TabletRecord* r = nullptr;
    EXPECT_EQ(Status(ref, kTabletRecordStatus, &r), noErr);
    return r;
  }
  // Installs the retrace task, which starts the driver's sampling.
  void start() { ASSERT_EQ(VInstall(&task), noErr); }

  SInt16 ref = 0;
  std::string root;
};
