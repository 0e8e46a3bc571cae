// Command identifiers reaching the frame window: menu selections, the
// plug-in bridge's range and the system's own commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/log.h"
#include "platform/host/drive_api.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "platform/kit/forward.h"
#include "platform/win/dos.h"
#include "platform/win/window.h"
#include "shell/frame_window.h"
#include "shell/win_entry.h"
#include "tests/support/headless_screen.h"
#include "tests/support/plain_window.h"
#include "tests/support/scratch.h"

namespace {

class FrameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = plain_window("FrameCommandsTest", 200, 200);
    ASSERT_NE(frame_, nullptr);
    saved_ = frame_window;
    frame_window = frame_;
    vx_kit_take_menu_choice(nullptr, nullptr);
    vx_log_clear();
  }
  void TearDown() override {
    frame_window = saved_;
    DestroyWindow(frame_);
  }
  // The menu choice the kit was asked for, or (-1, -1) when none.
  std::pair<SInt16, SInt16> command(UINT id) {
    MAINWNDPROC(frame_, WM_COMMAND, id, 0);
    SInt16 bar = -1, item = -1;
    if (!vx_kit_take_menu_choice(&bar, &item)) return {-1, -1};
    return {bar, item};
  }
  HWND frame_ = nullptr;
  HWND saved_ = nullptr;
};

TEST_F(FrameCommands, ThePluginRangeReachesNeitherTheMenusNorTheBridgeWhileNoPluginRuns) {
  struct Case {
    UINT id;
    std::pair<SInt16, SInt16> choice;
  } cases[] = {
      {4347, {-1, -1}},             // first of the bridge's range
      {4371, {-1, -1}},             // last of it
      {4346, {0x10, 0xFA + 1}},     // just below: a menu selection
      {4372, {0x11, 0x14 + 1}},     // just above: a menu selection
      {0x1200, {0x12, 1}},          // bar position 0x12, item 1
      {0xF060, {-1, -1}},           // the system's close: the default procedure
  };
  for (const Case& c : cases) EXPECT_EQ(command(c.id), c.choice) << c.id;
}

TEST_F(FrameCommands, AboutChoosesTheFirstItemOfTheFirstMenu) {
  EXPECT_EQ(command(128), (std::pair<SInt16, SInt16>{1, 1}));
}

// Without its help file every Help item says so; with one it opens the viewer.
TEST_F(FrameCommands, HelpItemsSayWhenTheHelpFileIsNotInstalled) {
  start_headless_screen();
  const SInt16 resources = open_program_file();
  ASSERT_GT(resources, 0);
  char saved[sizeof help_file_path];
  std::memcpy(saved, help_file_path, sizeof saved);
  const std::string missing = vx_scratch_dir() + "/VELMORIX.HLP";
  std::snprintf(help_file_path, sizeof help_file_path, "%s", vx_host_to_dos_path(missing).c_str());
  for (UINT id : {129u, 130u, 131u, 132u, 133u, 134u, 136u}) {
    SCOPED_TRACE(id);
    vx_log_clear();
    ASSERT_TRUE(vx_drive_answer("1"));
    EXPECT_EQ(command(id), (std::pair<SInt16, SInt16>{-1, -1}));
    EXPECT_TRUE(vx_log_contains("message", std::to_string(res::message::help_not_installed)));
    EXPECT_FALSE(vx_log_contains("winhelp", "")) << "no viewer for a file that is not there";
  }
  std::FILE* made = std::fopen(missing.c_str(), "wb");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  vx_log_clear();
  command(129);
  EXPECT_TRUE(vx_log_contains("winhelp", "index"));
  EXPECT_FALSE(vx_log_contains("message", std::to_string(res::message::help_not_installed)));
  std::memcpy(help_file_path, saved, sizeof saved);
  CloseResFile(resources);
}

}  // namespace
