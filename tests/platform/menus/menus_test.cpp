#include "platform/menus/menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "tests/support/scratch.h"

namespace {

struct P {
  Str255 s;
  explicit P(const std::string& t) {
    s[0] = UInt8(t.size());
    std::memcpy(s + 1, t.data(), t.size());
  }
  operator ConstStringPtr() const { return s; }
};

std::string text_of(MenuHandle m, SInt16 item) {
  Str255 t;
  GetItem(m, item, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

VxMenuItemInfo info(MenuHandle m, SInt16 item) {
  VxMenuItemInfo i{};
  EXPECT_TRUE(vx_menu_item_info(m, item, &i));
  return i;
}

TEST(MenuRecords, AppendMenuMetacharacters) {
  MenuHandle m = NewMenu(20, P("File"));
  AppendMenu(m, P("New/N;Open.../O;(Close;-;Bold<B;Marked!\x12;Sub/\x1B"));
  ASSERT_EQ(CountMItems(m), 7);
  struct Row {
    const char* text;
    bool enabled;
    SInt16 cmd, mark;
    Style style;
    bool sep;
  } rows[] = {
      {"New", true, 'N', 0, 0, false},        {"Open...", true, 'O', 0, 0, false},
      {"Close", false, 0, 0, 0, false},       {"-", false, 0, 0, 0, true},
      {"Bold", true, 0, 0, bold, false},      {"Marked", true, 0, checkMark, 0, false},
      {"Sub", true, kSubmenuCmd, 0, 0, false},
  };
  for (SInt16 i = 1; i <= 7; ++i) {
    const Row& r = rows[i - 1];
    SCOPED_TRACE(r.text);
    VxMenuItemInfo got = info(m, i);
    EXPECT_EQ(text_of(m, i), r.text);
    EXPECT_EQ(got.enabled, r.enabled);
    EXPECT_EQ(got.cmd, r.cmd);
    EXPECT_EQ(got.mark, r.mark);
    EXPECT_EQ(got.style, r.style);
    EXPECT_EQ(got.separator, r.sep);
  }
  DisposeMenu(m);
}

TEST(MenuRecords, InsertAndDeleteKeepEnableBitsWithTheirItems) {
  MenuHandle m = NewMenu(5, P("Edit"));
  AppendMenu(m, P("A;B;C"));
  DisableItem(m, 2);
  InsMenuItem(m, P("X"), 1);  // after A
  EXPECT_EQ(text_of(m, 2), "X");
  EXPECT_TRUE(info(m, 2).enabled);
  EXPECT_FALSE(info(m, 3).enabled);  // B moved down with its state
  DelMenuItem(m, 2);
  EXPECT_EQ(text_of(m, 2), "B");
  EXPECT_FALSE(info(m, 2).enabled);
  EXPECT_TRUE(info(m, 3).enabled);
  DisableItem(m, 0);  // the whole menu
  EXPECT_FALSE(info(m, 1).enabled);
  EnableItem(m, 0);
  SetItem(m, 2, P("Bee"));
  EXPECT_EQ(text_of(m, 2), "Bee");
  EXPECT_FALSE(info(m, 2).enabled);  // SetItem keeps the state
  CheckItem(m, 3, true);
  SInt16 mark = 0;
  GetItemMark(m, 3, &mark);
  EXPECT_EQ(mark, checkMark);
  DisposeMenu(m);
}

TEST(MenuRecords, GetMenuReadsTheStoredForm) {
  std::string path = vx_scratch_dir() + "/menus.rsrc";
  ASSERT_EQ(vx_create_res_path(path), noErr);
  SInt16 ref = vx_open_res_path(path, 3);
  ASSERT_GT(ref, 0);
  // id 7, width/height 0, proc 0, filler, flags: all but item 2, title "View", two items.
  const unsigned char bytes[] = {0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFB, 4, 'V', 'i', 'e', 'w',
                                 3, 'O', 'n', 'e', 0, 'Q', 0, 0, 3, 'T', 'w', 'o', 0, 0, 0, 0, 0};
  Handle h = nullptr;
  ASSERT_EQ(PtrToHand(bytes, &h, sizeof bytes), noErr);
  AddResource(h, FOURCC("MENU"), 7, P(""));
  ASSERT_EQ(ResError(), noErr);
  MenuHandle m = GetMenu(7);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ((**m).menuID, 7);
  ASSERT_EQ(CountMItems(m), 2);
  EXPECT_EQ(text_of(m, 1), "One");
  EXPECT_EQ(info(m, 1).cmd, 'Q');
  EXPECT_FALSE(info(m, 2).enabled);
  EXPECT_GT((**m).menuWidth, 0);
  DisposeMenu(m);
  CloseResFile(ref);
}

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    InitGraf(&qd.thePort);
    ClearMenuBar();
    file_ = NewMenu(20, P("File"));
    AppendMenu(file_, P("New/N;Open.../O;(Close;-;Quit/Q"));
    edit_ = NewMenu(99, P("Edit"));
    AppendMenu(edit_, P("Undo/Z;Effects/\x1B"));
    SetItemMark(edit_, 2, 11);
    sub_ = NewMenu(11, P("Effects"));
    AppendMenu(sub_, P("Blur;Sharpen/K"));
    InsertMenu(file_, 0);
    InsertMenu(edit_, 0);
    InsertMenu(sub_, -1);
    DrawMenuBar();
  }
  void TearDown() override {
    ClearMenuBar();
    DisposeMenu(file_);
    DisposeMenu(edit_);
    DisposeMenu(sub_);
    vx_drive_stop();
  }
  // One pass of a tiny program: a press in the menu bar runs MenuSelect.
  bool pass() {
    EventRecord ev;
    if (WaitNextEvent(everyEvent, &ev, 30, nullptr) && ev.what == mouseDown && ev.where.v < GetMBarHeight()) {
      chosen_ = MenuSelect(ev.where);
      HiliteMenu(0);
    }
    return true;
  }
  MenuHandle file_ = nullptr, edit_ = nullptr, sub_ = nullptr;
  SInt32 chosen_ = -1;
};

TEST_F(MenuBarTest, CommandKeysFindEnabledItemsOnly) {
  EXPECT_EQ(MenuKey('o'), (20 << 16) | 2);
  EXPECT_EQ(vx_menu_hilited(), 20);
  HiliteMenu(0);
  EXPECT_EQ(MenuKey('K'), (11 << 16) | 2);  // in a submenu
  HiliteMenu(0);
  DisableItem(file_, 5);
  EXPECT_EQ(MenuKey('q'), 0);
  EXPECT_EQ(MenuKey('x'), 0);
}

TEST_F(MenuBarTest, DriveScriptChoosesThroughMenuSelect) {
  std::string err;
  ASSERT_TRUE(vx_drive_run_script("menu file open\nidle\n", [&] { return pass(); }, &err)) << err;
  EXPECT_EQ(chosen_, (20 << 16) | 2);
  // A disabled item chooses nothing, and the screen under the menu comes back.
  uint32_t under = vx_drive_pixel(30, 70);
  chosen_ = -1;
  ASSERT_TRUE(vx_drive_run_script("menu file close\nidle\n", [&] { return pass(); }, &err)) << err;
  EXPECT_EQ(chosen_, 0);
  EXPECT_EQ(vx_drive_pixel(30, 70), under);
  EXPECT_EQ(vx_menu_hilited(), 0);
}

TEST_F(MenuBarTest, AnItemAddedAfterTheMenuWasShownCanBeChosenAndLeavesNothingBehind) {
  std::string err;
  ASSERT_TRUE(vx_drive_run_script("menu file new\nidle\n", [&] { return pass(); }, &err)) << err;
  const uint32_t under = vx_drive_pixel(30, 24 + 6 * 16 + 8);  // below the menu's old last item
  AppendMenu(file_, P("Extra"));
  chosen_ = -1;
  ASSERT_TRUE(vx_drive_run_script("menu file extra\nidle\n", [&] { return pass(); }, &err)) << err;
  EXPECT_EQ(chosen_, (20 << 16) | 6);
  EXPECT_EQ(vx_drive_pixel(30, 24 + 6 * 16 + 8), under);
  DelMenuItem(file_, 6);
  EXPECT_EQ((**file_).menuHeight, CountMItems(file_) * ((**edit_).menuHeight / CountMItems(edit_)));
}

TEST_F(MenuBarTest, ScriptsChooseSubmenuItemsByPathAndListTheBar) {
  std::string err;
  ASSERT_TRUE(vx_drive_run_script("menu edit effects > sharpen\nidle\n", [&] { return pass(); }, &err)) << err;
  EXPECT_EQ(chosen_, (11 << 16) | 2);
  chosen_ = -1;
  EXPECT_FALSE(vx_drive_run_script("menu edit effects > nothing\nidle\n", [&] { return pass(); }, &err));
  EXPECT_NE(err.find("no item \"effects > nothing\""), std::string::npos) << err;
  EXPECT_NE(chosen_, (11 << 16) | 2);
  vx_log_clear();
  ASSERT_TRUE(vx_drive_run_script("menus\n", [&] { return pass(); }, &err)) << err;
  EXPECT_TRUE(vx_log_contains("menus", "File: Close (off)"));
  EXPECT_TRUE(vx_log_contains("menus", "File: Open..."));
  // A submenu parent is not a checked item; its submenu's items follow it.
  EXPECT_TRUE(vx_log_contains("menus", "Edit: Effects (submenu)"));
  EXPECT_FALSE(vx_log_contains("menus", "Edit: Effects (checked)"));
  EXPECT_TRUE(vx_log_contains("menus", "Edit: Effects > Sharpen"));
  EXPECT_FALSE(vx_log_contains("menus", "File: New (off)"));
}

// The program's routine run before a menu drops: here it enables Close.
MenuHandle g_close_menu = nullptr;
void enable_close() { EnableItem(g_close_menu, 3); }

TEST_F(MenuBarTest, TheListingRunsTheProgramsPullDownRoutineFirst) {
  g_close_menu = file_;
  vx_menu_set_prepare_hook(enable_close);
  std::string err;
  vx_log_clear();
  const bool ran = vx_drive_run_script("menus\n", [&] { return pass(); }, &err);
  vx_menu_set_prepare_hook(nullptr);
  ASSERT_TRUE(ran) << err;
  EXPECT_TRUE(vx_log_contains("menus", "File: Close"));
  EXPECT_FALSE(vx_log_contains("menus", "File: Close (off)"));
}

TEST_F(MenuBarTest, PressOnTitleDrawsItHighlighted) {
  Rect bar = vx_menu_bar_rect();
  EXPECT_EQ(bar.bottom - bar.top, GetMBarHeight());
  uint32_t before = vx_drive_pixel(14, 10);
  HiliteMenu(20);
  EXPECT_NE(vx_drive_pixel(14, 10), before);
  HiliteMenu(0);
  EXPECT_EQ(vx_drive_pixel(14, 10), before);
}

}  // namespace

namespace {

TEST_F(MenuBarTest, PopUpMenuAnswersTheItemUnderTheRelease) {
  MenuHandle pop = NewMenu(200, P(""));
  AppendMenu(pop, P("Small;Medium;Large"));
  // Opened with item 2 under the press at (100, 100): item 3 lies one row below.
  vx_drive_move(110, 100);
  vx_drive_down();
  vx_drive_move(112, 100 + 16 + 4);
  vx_drive_up();
  SInt32 r = PopUpMenuSelect(pop, 100, 100, 2);
  EXPECT_EQ(r, (200 << 16) | 3);
  DisposeMenu(pop);
}

TEST_F(MenuBarTest, SubmenuOpensBesideItsItem) {
  // Press on Edit, go down to its Effects item, across into the submenu, release on Sharpen.
  Rect t = vx_menu_title_rect(99);
  CalcMenuSize(edit_);
  CalcMenuSize(sub_);
  int h = (**edit_).menuHeight / CountMItems(edit_);
  int x = t.left + 10, y = t.bottom + h + h / 2;             // on Effects
  int subLeft = t.left + (**edit_).menuWidth - 4;
  int sx = subLeft + 20, sy = t.bottom + h + h + h / 2;      // Sharpen, the submenu's second item
  char script[256];
  std::snprintf(script, sizeof script, "move %d %d\ndown\nmove %d %d\nmove %d %d\nmove %d %d\nup\nidle\n",
                t.left + 5, t.top + 5, x, y, subLeft + 2, y, sx, sy);
  std::string err;
  ASSERT_TRUE(vx_drive_run_script(script, [&] { return pass(); }, &err)) << err;
  EXPECT_EQ(chosen_, (11 << 16) | 2);
}

}  // namespace

#include "platform/kit/forward.h"

namespace {

TEST_F(MenuBarTest, KitMenuChoicesAreAnsweredWithoutTracking) {
  ASI_EVENTMENUSEL(-1);  // the quit choice: the first menu's last item
  EventRecord ev;
  ASSERT_TRUE(GetNextEvent(mDownMask, &ev));
  EXPECT_EQ(MenuSelect(ev.where), (20 << 16) | 5);
  HiliteMenu(0);
  ASI_EVENTMENUSEL((2 << 8) | 0);  // second menu, first item
  ASSERT_TRUE(GetNextEvent(mDownMask, &ev));
  EXPECT_EQ(MenuSelect(ev.where), (99 << 16) | 1);
  HiliteMenu(0);
}

}  // namespace
