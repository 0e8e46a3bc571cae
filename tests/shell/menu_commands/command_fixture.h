// The program's menus in the stand-in menu bar, a small tile pool and
// document windows on a headless screen: the setting in which menu commands
// run as the event loop runs them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "brush/clone_state.h"
#include "picture/canvas_redraw.h"
#include "picture/grid.h"
#include "picture/picture_record.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/host/answers.h"
#include "platform/host/drive_api.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/framework/app_menus.h"
#include "shell/app_startup.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/menu_commands.h"
#include "shell/framework/window_objects.h"
#include "tests/support/document_fixture.h"
#include "tests/support/headless_screen.h"
#include "tests/support/program_menus.h"

inline SInt32 choice(SInt16 menu, SInt16 item) { return (SInt32(menu) << 16) | UInt16(item); }

// The headless screen, the program's resource file and the menu bar, made
// once for the whole program (every suite shares them).
class CommandEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    start_headless_screen();
    app_resource_file = open_program_file();
    ASSERT_GT(app_resource_file, 0);
    build_menu_bar();
  }
  void TearDown() override {
    ClearMenuBar();
    CloseResFile(app_resource_file);
    app_resource_file = 0;
    vx_drive_stop();
  }
  // The menus as start-up puts them in the bar and the submenu list.
  static void build_menu_bar() {
    insert_program_menus({7, 11, 12, 13, 14, 15, 16, 17, 133, 50, 51});
    // A filter category a plug-in scan would add.
    static const unsigned char kTitle[] = "\x07" "Filters";
    static const unsigned char kItem[] = "\x07" "Ripples";
    MenuHandle filters = NewMenu(60, kTitle);
    AppendMenu(filters, kItem);
    InsertMenu(filters, -1);
    DrawMenuBar();
  }
};
inline ::testing::Environment* const command_environment =
    ::testing::AddGlobalTestEnvironment(new CommandEnvironment);

class CommandTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    host_clear_answers();
    host_clear_unanswered();
    // The canvas toggles as start-up leaves them.
    grid_shown = false;
    tracing_on = false;
    CheckItem(GetMHandle(kCanvasMenuId), 9, false);
    CheckItem(GetMHandle(kCanvasMenuId), 10, false);
    clone_source_picture = nullptr;
  }
  void TearDown() override {
    close_all_documents();
    host_clear_answers();
    DocumentTest::TearDown();
  }
};
