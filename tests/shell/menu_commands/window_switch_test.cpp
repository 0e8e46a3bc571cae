// Making another open document current, from the Window menu or directly.
#include "platform/wm/windows.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

class WindowSwitch : public CommandTest {
 protected:
  static bool hilited(PictureRecord* p) { return vx_peek(p->window)->hilited; }
};

TEST_F(WindowSwitch, TheWindowMenuMakesTheChosenDocumentCurrentAndFront) {
  PictureRecord* a = open_doc(50, 60, 1);
  PictureRecord* b = open_doc(50, 60, 2);
  PictureRecord* c = open_doc(50, 60, 3);
  ASSERT_TRUE(a && b && c);
  ASSERT_EQ(current_picture, c);
  dispatch_menu_command(choice(kWindowMenuId, SInt16(document_menu_first_item + 1)), 0);
  EXPECT_EQ(current_picture, b);
  EXPECT_EQ(current_picture_window, b->window);
  EXPECT_EQ(FrontWindow(), b->window);
  EXPECT_TRUE(hilited(b));
  EXPECT_FALSE(hilited(c));
  EXPECT_FALSE(hilited(a));
  make_document_current(a);
  EXPECT_EQ(current_picture, a);
  EXPECT_EQ(FrontWindow(), a->window);
  EXPECT_TRUE(hilited(a));
  EXPECT_FALSE(hilited(b));
  EXPECT_EQ(vx_menu_hilited(), 0);
}

TEST_F(WindowSwitch, ChoosingTheCurrentDocumentOrAnItemPastTheDocumentsDoesNothing) {
  PictureRecord* a = open_doc(50, 60, 1);
  PictureRecord* b = open_doc(50, 60, 2);
  ASSERT_TRUE(a && b);
  // Another window in front: a switch would bring the current one forward.
  BringToFront(a->window);
  dispatch_menu_command(choice(kWindowMenuId, SInt16(document_menu_first_item + 1)), 0);
  EXPECT_EQ(current_picture, b);
  EXPECT_EQ(FrontWindow(), a->window);
  dispatch_menu_command(choice(kWindowMenuId, SInt16(document_menu_first_item + 5)), 0);
  EXPECT_EQ(current_picture, b);
  EXPECT_EQ(FrontWindow(), a->window);
}

}  // namespace
