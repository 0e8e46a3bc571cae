#include "shell/framework/popups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/bigendian.h"
#include "platform/events/events.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"

namespace {

// A stored item list: two user items (the boxes) and a static label.
Handle make_items() {
  std::vector<UInt8> b(2);
  put_be16(b.data(), 2);  // count - 1
  auto item = [&](Rect r, UInt8 type, const std::string& text) {
    size_t at = b.size();
    b.resize(at + 14 + text.size() + (text.size() & 1));
    put_be16(&b[at + 4], UInt16(r.top));
    put_be16(&b[at + 6], UInt16(r.left));
    put_be16(&b[at + 8], UInt16(r.bottom));
    put_be16(&b[at + 10], UInt16(r.right));
    b[at + 12] = type;
    b[at + 13] = UInt8(text.size());
    std::memcpy(&b[at + 14], text.data(), text.size());
  };
  item(Rect{10, 80, 30, 140}, 0, "");
  item(Rect{40, 80, 60, 240}, 0, "");
  item(Rect{10, 10, 30, 70}, 8, "Size:");
  Handle h = nullptr;
  PtrToHand(b.data(), &h, Size(b.size()));
  return h;
}

class Popups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    InitGraf(&qd.thePort);
    InitWindows();
  }
  static void TearDownTestSuite() { vx_drive_stop(); }
  void SetUp() override {
    Rect bounds = {100, 100, 200, 400};
    Str255 title = {0};
    dialog_ = NewDialog(nullptr, &bounds, title, true, 4, vx_in_front(), false, 0, make_items());
    ASSERT_NE(dialog_, nullptr);
    popup_list_init(dialog_);
    Str255 t = {0};
    menu_ = NewMenu(300, t);
    Str255 items = {36};
    std::memcpy(items + 1, "Tiny;A rather long choice of words;X", 36);
    AppendMenu(menu_, items);
  }
  void TearDown() override {
    popup_list_dispose(dialog_);
    DeleteMenu(300);
    DisposeMenu(menu_);
    DisposDialog(dialog_);
    FlushEvents(everyEvent, 0);
  }
  DialogPtr dialog_ = nullptr;
  MenuHandle menu_ = nullptr;
  PopupControl c{}, a{}, b{};  // the dialog's list points at them until TearDown
};

TEST_F(Popups, AttachBindsTheItemAndChecksTheCurrentChoice) {
  static SInt16 value;
  value = 2;
  popup_attach(&c, dialog_, 0, 1, 3, -1, menu_, &value, nullptr, true);
  EXPECT_EQ(c.box, (Rect{10, 80, 30, 140}));
  EXPECT_EQ(c.title_box, (Rect{10, 10, 30, 70}));
  EXPECT_FALSE(c.combo);  // no 'ASID' table
  SInt16 mark = 0;
  GetItemMark(menu_, 2, &mark);
  EXPECT_EQ(mark, checkMark);
  GetItemMark(menu_, 1, &mark);
  EXPECT_EQ(mark, noMark);
  EXPECT_EQ(reinterpret_cast<PopupControl*>(GetWRefCon(dialog_)), &c);
}

TEST_F(Popups, NarrowMenusStillGiveA22PixelBox) {
  static SInt16 value;
  value = 1;
  Str255 t = {0};
  MenuHandle narrow = NewMenu(301, t);
  Str255 one = {1, 'a'};
  AppendMenu(narrow, one);
  popup_attach(&c, dialog_, 0, 1, -1, -1, narrow, &value, nullptr, false);
  (**narrow).menuWidth = 5;
  popup_fit_to_menu(&c);
  // CalcMenuSize runs again; the box is never narrower than 20 + 2.
  EXPECT_GE(c.box.right - c.box.left, 22);
  popup_list_init(dialog_);
  DeleteMenu(301);
  DisposeMenu(narrow);
}

TEST_F(Popups, TrackingChangesTheValueOnlyForAnotherItem) {
  static SInt16 value;
  value = 1;
  popup_attach(&c, dialog_, 0, 2, -1, -1, menu_, &value, nullptr, true);
  SetPort(dialog_);
  Point tl = {c.box.top, c.box.left};
  LocalToGlobal(&tl);
  CalcMenuSize(menu_);
  SInt16 h = SInt16((**menu_).menuHeight / CountMItems(menu_));
  // Press on the box, release on item 3 (two rows below the current item 1).
  vx_drive_move(tl.h + 10, tl.v + h / 2);
  vx_drive_down();
  EventRecord press;
  ASSERT_TRUE(GetNextEvent(mDownMask, &press));
  vx_drive_move(tl.h + 10, tl.v + 2 * h + h / 2);
  vx_drive_up();
  EXPECT_TRUE(popup_track_click(&c));
  EXPECT_EQ(value, 3);
  SInt16 mark = 0;
  GetItemMark(menu_, 3, &mark);
  EXPECT_EQ(mark, checkMark);
  GetItemMark(menu_, 1, &mark);
  EXPECT_EQ(mark, noMark);
  // The same item again: nothing changes.
  FlushEvents(everyEvent, 0);
  vx_drive_move(tl.h + 10, tl.v + h / 2);
  vx_drive_down();
  ASSERT_TRUE(GetNextEvent(mDownMask, &press));
  vx_drive_up();
  EXPECT_FALSE(popup_track_click(&c));
  EXPECT_EQ(value, 3);
  popup_disable(&c);
  EXPECT_FALSE(popup_track_click(&c));
}

TEST_F(Popups, UpdateDrawsOnlyTheControlOfItsItem) {
  static SInt16 v1, v2;
  v1 = 1;
  v2 = 2;
  popup_attach(&a, dialog_, 0, 1, -1, -1, menu_, &v1, nullptr, false);
  popup_attach(&b, dialog_, 0, 2, -1, -1, menu_, &v2, nullptr, false);
  SetPort(dialog_);
  Point pa = {SInt16(a.box.top + 1), SInt16(a.box.left + 1)};
  Point pb = {SInt16(b.box.top), SInt16(b.box.left)};
  LocalToGlobal(&pa);
  LocalToGlobal(&pb);
  uint32_t beforeA = vx_drive_pixel(pa.h, pa.v);
  POPUP_DIALOG_UPDATE(dialog_, 2);
  EXPECT_EQ(vx_drive_pixel(pb.h, pb.v), 0u);        // b's frame corner is black
  EXPECT_EQ(vx_drive_pixel(pa.h, pa.v), beforeA);  // a is untouched
}

}  // namespace
