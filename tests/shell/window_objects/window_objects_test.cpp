/*
 * Checks the objects that give Window Manager windows their class and behaviour. An object gets
 * its class bits and methods from init_window_object, is tied to a window with attach, which lets
 * window_object_of find it, and is no longer found after dispose. The fixture starts one desktop
 * for the suite and a new object list for each test. Attached objects are locals of the test
 * bodies, so they are disposed there, before TearDown disposes of the windows.
 */
#include "shell/framework/window_objects.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/log.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "shell/framework/app_menus.h"

namespace {

class WindowObjects : public ::testing::Test {
 protected:
  // One desktop for the whole suite, as the program has.
  static void SetUpTestSuite() {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    InitGraf(&qd.thePort);
    InitWindows();
  }
  static void TearDownTestSuite() { vx_drive_stop(); }
  void SetUp() override { init_window_object_list(); }
  void TearDown() override {
    for (WindowPtr w : made_) DisposeWindow(w);
  }
  // Asks for the front position and shows the window at once; TearDown disposes of it, so a test
  // must not do so itself.
  WindowPtr make_window(SInt16 procID, SInt16 left) {
    Rect r = {100, left, 200, SInt16(left + 100)};
    Str255 title = {1, 'W'};
    WindowPtr w = NewCWindow(nullptr, &r, title, true, procID, vx_in_front(), true, 0);
    made_.push_back(w);
    return w;
  }
  std::vector<WindowPtr> made_;
};

TEST(WindowClasses, InitialisersRunTheirParentsFirst) {
  struct Row {
    UInt32 bit, expected;
  } rows[] = {
      {kClassList, 0x1},
      {kClassWindow, 0x3},
      {kClassPalette, 0x7},
      {kClassDialogPalette, 0x17},
      {0x40000000, 0},  // not a class: no bits, no methods
  };
  for (const Row& r : rows) {
    WindowObject o{};
    // Junk bits go in first, to show that initialising replaces them: the dialog palette ends with
    // 0x10 + 0x4 + 0x2 + 0x1 = 0x17, an unknown class with 0.
    o.class_bits = 0xDEAD;
    init_window_object(&o, r.bit);
    EXPECT_EQ(o.class_bits, r.expected) << std::hex << r.bit;
  }
  // A class registered from outside this module, built on the palette class.
  register_window_class(kClassSampleStrokePad, [](WindowObject* o) {
    // The parent's initialiser runs before the class adds its own bit, so the pad ends with the
    // palette's 0x7 plus 0x8000.
    init_palette_class(o);
    o->class_bits |= kClassSampleStrokePad;
  });
  WindowObject pad{};
  init_window_object(&pad, kClassSampleStrokePad);
  EXPECT_EQ(pad.class_bits, 0x8000u | 0x4 | 0x2 | 0x1);
  EXPECT_TRUE(has_class_bit(&pad, kClassPalette));
  EXPECT_FALSE(has_class_bit(&pad, kClassDialogPalette));
}

TEST_F(WindowObjects, LookupTrustsOnlyObjectsInTheList) {
  WindowPtr a = make_window(8, 10);
  WindowPtr b = make_window(8, 200);
  WindowObject obj{};
  init_window_object(&obj, kClassWindow);
  obj.attach(&obj, a);
  EXPECT_EQ(window_object_of(a), &obj);
  EXPECT_EQ(list_count(window_object_list), 1);
  // refCon below 256, a refCon naming an object of another window, a stray pointer.
  SetWRefCon(b, 255);
  EXPECT_EQ(window_object_of(b), nullptr);
  // The object is in the list but attached to the other window, so a match needs both the address
  // and the window to agree.
  SetWRefCon(b, reinterpret_cast<intptr_t>(&obj));
  EXPECT_EQ(window_object_of(b), nullptr);
  int stray = 0;
  SetWRefCon(b, reinterpret_cast<intptr_t>(&stray));
  EXPECT_EQ(window_object_of(b), nullptr);
  obj.dispose(&obj);
  EXPECT_EQ(window_object_of(a), nullptr);
}

TEST_F(WindowObjects, PaletteShowTogglesAndChecksItsMenuItem) {
  Str255 t = {6, 'W', 'i', 'n', 'd', 'o', 'w'};
  window_menu = NewMenu(94, t);
  Str255 items = {9, 'T', 'o', 'o', 'l', 's', ';', 'B', 'r', 'u'};
  AppendMenu(window_menu, items);
  WindowPtr w = make_window(56, 10);
  // make_window shows the window, and show is a toggle, so the palette has to start hidden for the
  // first call to open it.
  HideWindow(w);
  WindowObject pal{};
  init_window_object(&pal, kClassPalette);
  pal.attach(&pal, w);
  pal.window_item = 1;
  pal.show(&pal);
  SInt16 mark = 0;
  GetItemMark(window_menu, 1, &mark);
  EXPECT_EQ(mark, checkMark);
  EXPECT_TRUE(vx_peek(w)->visible);
  EXPECT_TRUE(pal.open && pal.shown);
  pal.show(&pal);  // shown: the command closes it
  GetItemMark(window_menu, 1, &mark);
  EXPECT_EQ(mark, noMark);
  EXPECT_FALSE(vx_peek(w)->visible);
  EXPECT_FALSE(pal.open);
  pal.dispose(&pal);
  DisposeMenu(window_menu);
  window_menu = nullptr;
}

TEST_F(WindowObjects, FrontPaletteAndFrontDocument) {
  WindowPtr doc = make_window(8, 10);
  WindowObject docObj{};
  init_window_object(&docObj, kClassWindow);
  // The window class brings only the bits 0x3; the document bit is added by hand, so that
  // front_document_window has a document to find.
  docObj.class_bits |= kClassDocument;
  docObj.attach(&docObj, doc);
  EXPECT_EQ(front_document_window(), doc);
  EXPECT_EQ(last_front_palette(), nullptr);
  WindowPtr p1 = make_window(56, 300);
  WindowPtr p2 = make_window(56, 420);
  WindowObject o1{}, o2{};
  init_window_object(&o1, kClassPalette);
  init_window_object(&o2, kClassPalette);
  o1.attach(&o1, p1);
  o2.attach(&o2, p2);
  // Both palettes float above the document; the last of the front run is answered.
  WindowPtr last = last_front_palette();
  // Either palette may lie in front, so the test only rules out the frontmost window: the answer
  // must be the palette behind it.
  EXPECT_TRUE(last == p1 || last == p2);
  EXPECT_NE(last, FrontWindow());
  EXPECT_EQ(front_document_window(), doc);
  o1.dispose(&o1);
  o2.dispose(&o2);
  docObj.dispose(&docObj);
}

TEST_F(WindowObjects, MissingCursorSaysSo) {
  vx_log_clear();
  EXPECT_EQ(get_cursor_resource(31999), nullptr);
  EXPECT_TRUE(vx_log_contains("debugstr", "no cursor"));
}

}  // namespace
