// One headless screen for a whole test program, and the program's own
// resource files. QuickDraw and the Window Manager keep the screen they were
// started on, and the host cannot be started again after a stop, so the
// screen is started once and left running until the program ends.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"

// Starts the screen (and QuickDraw and the Window Manager on it) the first
// time; later calls keep the screen and its size.
inline void start_headless_screen(SInt16 width = 1024, SInt16 height = 768) {
  static bool started = false;
  if (started) return;
  ASSERT_TRUE(vx_drive_start_headless(width, height));
  InitGraf(&qd.thePort);
  InitWindows();
  started = true;
}

// The screen as a global environment, for test programs whose every suite
// draws.
class HeadlessScreenEnvironment : public ::testing::Environment {
 public:
  HeadlessScreenEnvironment(SInt16 width, SInt16 height) : width_(width), height_(height) {}
  void SetUp() override { start_headless_screen(width_, height_); }

 private:
  SInt16 width_, height_;
};

// A resource file of the built program folder, opened read-only; its
// reference number, or <= 0 when it did not open.
inline SInt16 open_program_file(const std::string& name = "VELMORIX.RSR") {
  return vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/" + name, fsRdPerm);
}

// A suite on a 640 by 480 screen with the program's resource file open.
class ProgramResourcesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start_headless_screen(640, 480);
    resources_ = open_program_file();
    ASSERT_GT(resources_, 0);
  }
  static void TearDownTestSuite() {
    if (resources_ > 0) CloseResFile(resources_);
    resources_ = 0;
  }
  static inline SInt16 resources_ = 0;
};
