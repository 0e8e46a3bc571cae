#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/win/win_fixture.h"

namespace {

const char* kProgramResources = R"(# the program's Windows resources
STRINGTABLE
1025 "\tCtrl+%s"
1280 "R"
1281 "P&rint Setup"
2048 "Initialization Error"
2176 "Tessmark Velmorix 2.0"
END
MENU ASIMenu
POPUP "&Help"
  MENUITEM "&Index" 129
  MENUITEM SEPARATOR
  MENUITEM "&Keyboard" 132
  MENUITEM "&About Velmorix..." 128 GRAYED
END
END
ACCELERATORS ASIAcc
VK_BACK 512 ALT
VK_DELETE 515 SHIFT
VK_INSERT 516 CONTROL
VK_INSERT 517 SHIFT
VK_DELETE 519
END
ICON AppIcon
ICON MDIIcon
)";

class ResourcesTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    std::string error;
    ASSERT_TRUE(vx_win_load_resource_text(vx_main_instance(), kProgramResources, &error)) << error;
  }
};

// The texts of the failed start-up checks name the program by its own name.
TEST_F(ResourcesTest, TheStartupCheckTextsNameTheProgram) {
  std::ifstream in(std::string(VX_PROGRAM_DIR) + "/VELMORIX.WRC");
  const std::string built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  ASSERT_TRUE(vx_win_load_resource_text(vx_main_instance(), built.c_str(), &error)) << error;
  for (UINT id : {2052u, 2053u, 2054u, 2056u}) {
    char text[257] = {};
    ASSERT_GT(LoadString(vx_main_instance(), id, text, sizeof text), 0) << id;
    const std::string s = text;
    EXPECT_NE(s.find("Velmorix"), std::string::npos) << id << ": " << s;
    EXPECT_EQ(s.find("Velmora"), std::string::npos) << id << ": " << s;
  }
}

TEST_F(ResourcesTest, StringsAreCutToTheBuffer) {
  char buf[64];
  EXPECT_EQ(LoadString(vx_main_instance(), 2176, buf, sizeof buf), 21);
  EXPECT_STREQ(buf, "Tessmark Velmorix 2.0");
  EXPECT_EQ(LoadString(vx_main_instance(), 1025, buf, sizeof buf), 8);
  EXPECT_STREQ(buf, "\tCtrl+%s");
  EXPECT_EQ(LoadString(vx_main_instance(), 2176, buf, 9), 8);
  EXPECT_STREQ(buf, "Tessmark");
  EXPECT_EQ(LoadString(vx_main_instance(), 9999, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

TEST_F(ResourcesTest, TheResourceFileBesideTheProgramIsRead) {
  vx_winres_reset();
  std::string path = vx_program_dir() + "/velmorix.wrc";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(kProgramResources, f);
  std::fclose(f);
  char buf[64];
  EXPECT_EQ(LoadString(vx_main_instance(), 2048, buf, sizeof buf), 20);
  EXPECT_NE(LoadIcon(vx_main_instance(), "AppIcon"), nullptr);
  EXPECT_EQ(LoadIcon(vx_main_instance(), "Missing"), nullptr);
}

TEST_F(ResourcesTest, DamagedSourcesAreRefusedWithTheirLine) {
  std::string error;
  EXPECT_FALSE(vx_win_load_resource_text(vx_main_instance(), "STRINGTABLE\n12 \"unterminated\nEND\n", &error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_FALSE(vx_win_load_resource_text(vx_main_instance(), "MENU M\nPOPUP \"x\"\n", &error));
  EXPECT_NE(error.find("END"), std::string::npos) << error;
  // The resources loaded before stay.
  char buf[8];
  EXPECT_EQ(LoadString(vx_main_instance(), 1280, buf, sizeof buf), 1);
}

TEST_F(ResourcesTest, MenusKeepTheirItemsAndStates) {
  HMENU bar = LoadMenu(vx_main_instance(), "asimenu");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  HMENU help = GetSubMenu(bar, 0);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(GetMenuItemCount(help), 4);
  EXPECT_EQ(GetMenuItemID(help, 0), 129u);
  EXPECT_TRUE(GetMenuState(help, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(help, 128, MF_BYCOMMAND) & MF_GRAYED);
  char text[32];
  GetMenuString(bar, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Help");
  EnableMenuItem(bar, 128, MF_ENABLED);  // found through the pop-up
  EXPECT_FALSE(GetMenuState(help, 128, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(ResourcesTest, AcceleratorsMatchTheirExactModifiers) {
  LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM) = RecordingProc;
  HWND h = make_top("AccelFrame", "f", true, proc);
  HACCEL acc = LoadAccelerators(vx_main_instance(), "ASIAcc");
  ASSERT_NE(acc, nullptr);
  EXPECT_EQ(CopyAcceleratorTable(acc, nullptr, 0), 5);
  pump();
  struct Case {
    uint8_t key;
    uint16_t mods;
    int command;  // 0: no accelerator
  } cases[] = {
      {kHostKeyForwardDelete, kHostShift, 515},
      {kHostKeyForwardDelete, 0, 519},
      {kHostKeyDelete, kHostOption, 512},
      {kHostKeyHelp, kHostCmd, 516},
      {kHostKeyHelp, kHostShift, 517},
      {kHostKeyDelete, 0, 0},
      {kHostKeyForwardDelete, kHostCmd, 0},
  };
  for (const Case& c : cases) {
    seen_messages().clear();
    vx_drive_key(c.key, c.mods);
    MSG m;
    int command = 0;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAccelerator(h, acc, &m)) continue;
      DispatchMessage(&m);
    }
    for (const Seen& s : seen_messages())
      if (s.msg == WM_COMMAND) {
        command = int(LOWORD(s.wParam));
        EXPECT_EQ(HIWORD(uintptr_t(s.lParam)), 1u);
      }
    EXPECT_EQ(command, c.command) << "key " << int(c.key) << " mods " << c.mods;
  }
}

TEST_F(ResourcesTest, AMenuBarIsTrackedThroughTheScreenByAScript) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "MenuFrame";
  wc.hInstance = vx_main_instance();
  wc.lpszMenuName = "ASIMenu";
  RegisterClass(&wc);
  HWND h = CreateWindow("MenuFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                        vx_main_instance(), nullptr);
  ASSERT_NE(GetMenu(h), nullptr);
  host_set_menu_locator(vx_win_menu_locator);
  int command = 0;
  std::string error;
  bool ok = vx_drive_run_script("menu help index\nwait 1\n", [&] {
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_COMMAND) command = int(m.wParam);
      DispatchMessage(&m);
    } else {
      vx_pump_host_input(1);
    }
    return true;
  }, &error);
  host_set_menu_locator(nullptr);
  EXPECT_TRUE(ok) << error;
  EXPECT_EQ(command, 129);
  auto msgs = messages_of(h);
  auto init = std::find(msgs.begin(), msgs.end(), WM_INITMENU);
  auto popup = std::find(msgs.begin(), msgs.end(), WM_INITMENUPOPUP);
  ASSERT_NE(init, msgs.end());
  ASSERT_NE(popup, msgs.end());
  EXPECT_LT(init, popup);
}

TEST_F(WinTest, MessageBoxesTakeQueuedAnswersAndAreLogged) {
  struct Case {
    const char* answer;  // nullptr: nothing queued
    UINT type;
    int result;
  } cases[] = {
      {"button No", MB_YESNO, IDNO},    {"button yes", MB_YESNO, IDYES}, {"2", MB_OKCANCEL, IDCANCEL},
      {"1", MB_OK | MB_ICONSTOP, IDOK}, {"cancel", MB_YESNO, IDNO},      {"button Maybe", MB_YESNOCANCEL, IDCANCEL},
      {nullptr, MB_OKCANCEL, IDCANCEL},
  };
  for (const Case& c : cases) {
    host_clear_answers();
    if (c.answer) {
      ASSERT_TRUE(vx_drive_answer(c.answer));
    }
    vx_log_clear();
    EXPECT_EQ(MessageBox(nullptr, "Windows version must be 3.0 or higher.", "Initialization Error", c.type), c.result)
        << (c.answer ? c.answer : "(none)");
    EXPECT_TRUE(vx_log_contains("messagebox", "Initialization Error: Windows version must be 3.0 or higher."));
  }
  host_clear_unanswered();
}

}  // namespace
