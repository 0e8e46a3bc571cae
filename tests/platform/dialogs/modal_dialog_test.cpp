// A modal dialog with a filter, user item, edit texts, check box, radio
// group and a combo box, answered by the answer queue and by a drive
// script's clicks and keys; Tab, hiding, Return/Escape handling.
#include "platform/dialogs/combo_box.h"
#include "tests/platform/dialogs/dialog_fixture.h"

namespace {

std::vector<SInt16> g_drawn;
void user_draw(WindowPtr, SInt16 item) { g_drawn.push_back(item); }

Boolean filter_x_is_8(DialogPtr, EventRecord* ev, SInt16* item) {
  if ((ev->what == keyDown) && (ev->message & charCodeMask) == 'x') {
    *item = 8;
    return true;
  }
  return false;
}

class ModalTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    add(FOURCC("DITL"), 128,
        ditl_bytes({
            {ctrlItem + btnCtrl, {200, 260, 220, 320}, "OK"},             // 1
            {ctrlItem + btnCtrl, {200, 180, 220, 240}, "Cancel"},         // 2
            {statText | itemDisable, {10, 10, 26, 300}, "Name of ^0:"},   // 3
            {editText, {30, 13, 46, 200}, "first"},                       // 4
            {ctrlItem + chkCtrl, {60, 10, 76, 150}, "Smooth"},            // 5
            {ctrlItem + radCtrl, {80, 10, 96, 100}, "Small"},             // 6
            {ctrlItem + radCtrl, {80, 110, 96, 200}, "Large"},            // 7
            {userItem, {110, 10, 150, 60}, ""},                           // 8
            {editText, {30, 223, 46, 300}, "2"},                          // 9
            {userItem, {120, 150, 140, 300}, ""},                         // 10: combo
        }));
    add_dlog(128, Rect{60, 60, 300, 400}, 128);
    menu_ = NewMenu(140, P(""));
    AppendMenu(menu_, P("Pixels;Inches;Centimetres"));
    g_drawn.clear();
  }
  void TearDown() override {
    DeleteMenu(140);
    DisposeMenu(menu_);
    DialogTest::TearDown();
  }
  DialogPtr open() {
    ParamText(P("the brush"), nullptr, nullptr, nullptr);
    DialogPtr d = GetNewDialog(128, nullptr, vx_in_front());
    EXPECT_TRUE(d);
    SInt16 t;
    Handle h;
    Rect r;
    GetDItem(d, 8, &t, &h, &r);
    SetDItem(d, 8, t, vx_user_item_handle(user_draw), &r);
    ASI_BUILDCOMBOBOX(d, 10, menu_, 1);
    return d;
  }
  static ControlHandle control(DialogPtr d, SInt16 item) {
    SInt16 t;
    Handle h;
    Rect r;
    GetDItem(d, item, &t, &h, &r);
    return reinterpret_cast<ControlHandle>(h);
  }
  // The program's side: one ModalDialog call and what it does with the item.
  bool pass(DialogPtr d, std::vector<SInt16>* hits, ModalFilterProcPtr filter = nullptr) {
    SInt16 item = 0;
    ModalDialog(filter, &item);
    hits->push_back(item);
    if (item == 5) SetCtlValue(control(d, 5), SInt16(!GetCtlValue(control(d, 5))));
    if (item == 6 || item == 7) {
      SetCtlValue(control(d, 6), item == 6);
      SetCtlValue(control(d, 7), item == 7);
    }
    return item != 1 && item != 2;
  }
  MenuHandle menu_ = nullptr;
};

TEST_F(ModalTest, ItemsComeFromTheStoredList) {
  DialogPtr d = open();
  ASSERT_EQ(vx_count_ditems(d), 10);
  SInt16 t;
  Handle h;
  Rect r;
  GetDItem(d, 3, &t, &h, &r);
  EXPECT_EQ(t, statText | itemDisable);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(item_text(d, 3), "Name of the brush:");
  Str255 raw;
  GetIText(h, raw);
  EXPECT_EQ(S(raw), "Name of ^0:");  // the item keeps its own text
  GetDItem(d, 1, &t, &h, &r);
  EXPECT_EQ(t, ctrlItem + btnCtrl);
  Str255 title;
  GetCTitle(reinterpret_cast<ControlHandle>(h), title);
  EXPECT_EQ(S(title), "OK");
  EXPECT_EQ(vx_peek(d)->windowKind, dialogKind);
  // The first edit text is active with its whole text selected.
  EXPECT_EQ(vx_dialog_peek(d)->editField, 3);
  EXPECT_EQ((*vx_dialog_peek(d)->textH)->selEnd, 5);
  DrawDialog(d);
  EXPECT_EQ(g_drawn, std::vector<SInt16>{8});
  EXPECT_EQ(ASI_GETCOMBOBOXSELECT(d, 10), 1);
  ASI_SETCOMBOBOXSELECT(d, 10, 2);
  EXPECT_EQ(ASI_GETCOMBOBOXSELECT(d, 10), 2);
  EXPECT_EQ(ASI_GETCOMBOBOXSELECT(d, 9), 0);
  DisposDialog(d);
}

TEST_F(ModalTest, AnswerQueueGivesTheItemsInTurnAndIsLogged) {
  DialogPtr d = open();
  vx_log_clear();
  for (const char* a : {"5", "button large", "button OK"}) ASSERT_TRUE(vx_drive_answer(a));
  std::vector<SInt16> hits;
  while (pass(d, &hits) && hits.size() < 10) {
  }
  EXPECT_EQ(hits, (std::vector<SInt16>{5, 7, 1}));
  EXPECT_EQ(GetCtlValue(control(d, 5)), 1);
  EXPECT_EQ(GetCtlValue(control(d, 7)), 1);
  EXPECT_TRUE(vx_log_contains("answer", "dialog 128: [OK] [Cancel] Name of the brush: first [Smooth] [Small] [Large] 2"));
  EXPECT_TRUE(host_unanswered().empty());
  DisposDialog(d);
}

TEST_F(ModalTest, NoAnswerHeadlessIsRecordedAndCancels) {
  DialogPtr d = open();
  SInt16 item = 0;
  ModalDialog(nullptr, &item);
  EXPECT_EQ(item, 2);
  ASSERT_EQ(host_unanswered().size(), 1u);
  EXPECT_NE(host_unanswered()[0].find("dialog 128"), std::string::npos);
  DisposDialog(d);
}

TEST_F(ModalTest, DriveScriptClicksAndTypesTheAnswer) {
  DialogPtr d = open();
  Point chk = centre(d, 5), large = centre(d, 7), num = centre(d, 9), user = centre(d, 8), combo = centre(d, 10);
  char script[1024];
  std::snprintf(script, sizeof script,
                "answer manual\n"
                "click %d %d\n"           // check box
                "click %d %d\n"           // radio Large
                "double-click %d %d\n"    // the number field's word
                "type 42\n"
                "key tab\n"               // to the name field, all selected
                "type Bob\n"
                "click %d %d\n"           // the user item
                "drag %d %d %d %d 4\n"    // the combo's menu: two rows down
                "key return\n",
                chk.h, chk.v, large.h - 30, large.v, num.h - 20, num.v, user.h, user.v, combo.h, combo.v, combo.h,
                combo.v + 36);
  std::vector<SInt16> hits;
  std::string err;
  bool done = false;
  auto program = [&] {
    // After OK the program goes on with its own loop until the script ends.
    if (done) {
      EventRecord ev;
      WaitNextEvent(everyEvent, &ev, 1, nullptr);
    } else {
      done = !pass(d, &hits);
    }
    return true;
  };
  EXPECT_TRUE(vx_drive_run_script(script, program, &err)) << err;
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.back(), 1);
  EXPECT_NE(std::find(hits.begin(), hits.end(), 5), hits.end());
  EXPECT_NE(std::find(hits.begin(), hits.end(), 7), hits.end());
  EXPECT_NE(std::find(hits.begin(), hits.end(), 8), hits.end());
  EXPECT_NE(std::find(hits.begin(), hits.end(), 10), hits.end());
  EXPECT_EQ(GetCtlValue(control(d, 5)), 1);
  EXPECT_EQ(GetCtlValue(control(d, 7)), 1);
  EXPECT_EQ(GetCtlValue(control(d, 6)), 0);
  SInt16 t;
  Handle h;
  Rect r;
  GetDItem(d, 9, &t, &h, &r);
  Str255 s;
  GetIText(h, s);
  EXPECT_EQ(S(s), "42");
  GetDItem(d, 4, &t, &h, &r);
  GetIText(h, s);
  EXPECT_EQ(S(s), "Bob");
  EXPECT_EQ(ASI_GETCOMBOBOXSELECT(d, 10), 3);
  EXPECT_TRUE(host_unanswered().empty());
  DisposDialog(d);
}

TEST_F(ModalTest, KeysChooseDefaultAndCancelAndTheFilterComesFirst) {
  struct Case {
    const char* key;
    uint16_t mods;
    SInt16 item;
  } cases[] = {
      {"return", 0, 1}, {"enter", 0, 1}, {"escape", 0, 2}, {".", kHostCmd, 2}, {"x", 0, 8},
  };
  for (const Case& c : cases) {
    DialogPtr d = open();
    ASSERT_TRUE(vx_drive_answer("manual"));
    ASSERT_TRUE(vx_drive_key_named(c.key, c.mods));
    SInt16 item = 0;
    ModalDialog(filter_x_is_8, &item);
    EXPECT_EQ(item, c.item) << c.key;
    DisposDialog(d);
  }
  // Return does nothing while the default button is inactive: the key goes to the text.
  DialogPtr d = open();
  HiliteControl(control(d, 1), 255);
  ASSERT_TRUE(vx_drive_answer("manual"));
  vx_drive_key_named("return");
  vx_drive_key_named("escape");
  SInt16 item = 0;
  ModalDialog(nullptr, &item);
  EXPECT_EQ(item, 4);  // the edit text took the return
  ModalDialog(nullptr, &item);
  EXPECT_EQ(item, 2);
  DisposDialog(d);
}

TEST_F(ModalTest, HiddenItemsMoveFarLeftAndTabSkipsThem) {
  DialogPtr d = open();
  SInt16 t;
  Handle h;
  Rect before, after;
  GetDItem(d, 9, &t, &h, &before);
  HideDItem(d, 9);
  GetDItem(d, 9, &t, &h, &after);
  EXPECT_EQ(after.left, before.left + 16384);
  HideDItem(d, 9);  // twice: still one offset
  GetDItem(d, 9, &t, &h, &after);
  EXPECT_EQ(after.left, before.left + 16384);
  HideDItem(d, 5);
  EXPECT_EQ((*control(d, 5))->contrlRect.left, 10 + 16384);
  EXPECT_EQ((*control(d, 5))->contrlVis, 0);
  // Tab from field 4 with field 9 hidden comes back to field 4.
  ASSERT_TRUE(vx_drive_answer("manual"));
  vx_drive_key_named("tab");
  SInt16 item = 0;
  ModalDialog(nullptr, &item);
  EXPECT_EQ(item, 4);
  EXPECT_EQ(vx_dialog_peek(d)->editField, 3);
  ShowDItem(d, 9);
  GetDItem(d, 9, &t, &h, &after);
  EXPECT_TRUE(EqualRect(&after, &before));
  vx_drive_key_named("tab");
  ModalDialog(nullptr, &item);
  EXPECT_EQ(item, 9);
  EXPECT_EQ(vx_dialog_peek(d)->editField, 8);
  DisposDialog(d);
}

TEST_F(ModalTest, SetITextAndSelITextReachTheActiveField) {
  DialogPtr d = open();
  SInt16 t;
  Handle h;
  Rect r;
  GetDItem(d, 9, &t, &h, &r);
  SetIText(h, P("12.5"));
  SelIText(d, 9, 0, 32767);
  TEHandle te = vx_dialog_peek(d)->textH;
  EXPECT_EQ((*te)->hText, h);
  EXPECT_EQ((*te)->teLength, 4);
  EXPECT_EQ((*te)->selEnd, 4);
  SetIText(h, P("7"));
  EXPECT_EQ((*te)->teLength, 1);
  DisposDialog(d);
}

TEST_F(ModalTest, ModelessEventsThroughDialogSelect) {
  DialogPtr d = open();
  Point chk = centre(d, 5);
  vx_drive_click(chk.h - 30, chk.v);
  vx_drive_type("Z");
  std::vector<SInt16> items;
  for (int i = 0; i < 20; ++i) {
    EventRecord ev;
    if (!WaitNextEvent(everyEvent, &ev, 0, nullptr)) continue;
    DialogPtr which = nullptr;
    SInt16 item = 0;
    if (IsDialogEvent(&ev) && DialogSelect(&ev, &which, &item)) {
      EXPECT_EQ(which, d);
      items.push_back(item);
    }
  }
  EXPECT_EQ(items, (std::vector<SInt16>{5, 4}));
  SInt16 t;
  Handle h;
  Rect r;
  GetDItem(d, 4, &t, &h, &r);
  Str255 s;
  GetIText(h, s);
  EXPECT_EQ(S(s), "Z");  // the selected text was replaced
  DisposDialog(d);
}

}  // namespace

namespace {

TEST_F(ModalTest, UpdatesDrawOnlyTheItemsInTheRegion) {
  DialogPtr d = open();
  ShowWindow(d);
  g_drawn.clear();
  SInt16 t;
  Handle h;
  Rect r;
  GetDItem(d, 9, &t, &h, &r);
  SetIText(h, P("3"));
  EXPECT_TRUE(g_drawn.empty());  // the user item lies elsewhere
  SetPort(d);
  RgnHandle area = NewRgn();
  Rect user{120, 20, 130, 30};
  RectRgn(area, &user);
  UpdtDialog(d, area);
  EXPECT_EQ(g_drawn, std::vector<SInt16>{8});
  g_drawn.clear();
  Rect elsewhere{200, 180, 220, 240};
  RectRgn(area, &elsewhere);
  UpdtDialog(d, area);
  EXPECT_TRUE(g_drawn.empty());
  DisposeRgn(area);
  DisposDialog(d);
}

}  // namespace

namespace {

int dark_pixels(DialogPtr d, const Rect& r) {
  int n = 0;
  for (SInt16 v = r.top; v < r.bottom; ++v)
    for (SInt16 h = r.left; h < r.right; ++h) {
      Point g = DialogTest::global_of(d, v, h);
      if ((vx_drive_pixel(g.h, g.v) & 0xFF) < 0x80) ++n;
    }
  return n;
}

TEST_F(ModalTest, StaticTextIsDrawnAndHiddenItemsAreNot) {
  DialogPtr d = open();
  ShowWindow(d);
  DrawDialog(d);
  SInt16 t;
  Handle h;
  Rect text, check;
  GetDItem(d, 3, &t, &h, &text);
  GetDItem(d, 5, &t, &h, &check);
  EXPECT_GT(dark_pixels(d, text), 20);
  EXPECT_GT(dark_pixels(d, check), 20);
  HideDItem(d, 3);
  HideDItem(d, 5);
  DrawDialog(d);
  EXPECT_EQ(dark_pixels(d, text), 0);
  EXPECT_EQ(dark_pixels(d, check), 0);
  DisposDialog(d);
}

}  // namespace

namespace {

TEST_F(ModalTest, TheDialogMadeLastIsRunEvenBeforeItIsShown) {
  SInt16 item = -1;
  ModalDialog(nullptr, &item);
  EXPECT_EQ(item, 0);
  EXPECT_TRUE(vx_log_contains("dialogs", "ModalDialog without a dialog"));
  add_dlog(129, Rect{60, 60, 300, 400}, 128, false);
  DialogPtr d = GetNewDialog(129, nullptr, vx_in_front());
  ASSERT_TRUE(d);
  EXPECT_FALSE(vx_peek(d)->visible);
  ASSERT_TRUE(vx_drive_answer("item 6"));
  ModalDialog(nullptr, &item);
  EXPECT_EQ(item, 6);
  EXPECT_TRUE(vx_log_contains("answer", "dialog 129:"));
  DisposDialog(d);
}

}  // namespace

namespace {

TEST_F(ModalTest, DialogCutCopyPasteWorkOnTheActiveField) {
  DialogPtr d = open();
  SInt16 t;
  Handle name, num;
  Rect r;
  GetDItem(d, 4, &t, &name, &r);
  GetDItem(d, 9, &t, &num, &r);
  SelIText(d, 4, 0, 3);  // "fir"
  DlgCut(d);
  Str255 s;
  GetIText(name, s);
  EXPECT_EQ(S(s), "st");
  SelIText(d, 9, 1, 1);
  DlgPaste(d);
  GetIText(num, s);
  EXPECT_EQ(S(s), "2fir");
  SelIText(d, 9, 0, 32767);
  DlgDelete(d);
  GetIText(num, s);
  EXPECT_EQ(S(s), "");
  DisposDialog(d);
}

}  // namespace

namespace {

// Counts the passes of the loop that bring the window behind's update; a
// loop that spins on it is stopped with Cancel instead of running forever.
int g_behind_updates = 0;
Boolean stop_a_spinning_loop(DialogPtr d, EventRecord* ev, SInt16* item) {
  if (ev->what != updateEvt || reinterpret_cast<WindowPtr>(ev->message) == d) return false;
  if (++g_behind_updates < 1000) return false;
  *item = 2;
  return true;
}

// While a modal dialog runs, a window behind it that needs painting (and has
// no window procedure to paint it) must not wake the loop on every pass: the
// loop waits for input, and the window's update comes back once the dialog ends.
TEST_F(ModalTest, AWindowBehindInNeedOfAnUpdateLetsTheLoopWait) {
  Rect b{40, 20, 200, 300};
  WindowPtr behind = NewWindow(nullptr, &b, P("Behind"), true, documentProc, nullptr, false, 0);
  ASSERT_TRUE(behind);
  DialogPtr d = open();
  SetPort(behind);
  Rect all = behind->portRect;
  InvalRect(&all);
  std::vector<SInt16> hits;
  std::string err;
  bool done = false;
  g_behind_updates = 0;
  auto program = [&] {
    if (done) {
      EventRecord ev;
      WaitNextEvent(everyEvent & ~updateMask, &ev, 1, nullptr);
    } else {
      done = !pass(d, &hits, stop_a_spinning_loop);
    }
    return true;
  };
  EXPECT_TRUE(vx_drive_run_script("answer manual\nidle\nidle\nkey return\n", program, &err)) << err;
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.back(), 1);
  EXPECT_LE(g_behind_updates, 1) << "the loop woke for the same update again and again";
  EXPECT_FALSE(EmptyRgn(vx_peek(behind)->updateRgn)) << "the window behind is still to be painted";
  DisposDialog(d);
  DisposeWindow(behind);
}

}  // namespace
