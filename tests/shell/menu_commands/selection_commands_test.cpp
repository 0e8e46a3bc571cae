// Commands whose effect depends on the selection or the current floater:
// Select All, auto-painting's area, the paper colour.
#include "brush/auto_painting.h"
#include "color/model/painting_colours.h"
#include "picture/selection_state.h"
#include "shell/framework/tool_state.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

// Runs menu commands, and the auto-painting area function directly, against different selections,
// floaters and tools, then reads the result from the picture record. Most cases build up state in
// steps: select, float the selection, then issue the command under test. The current tool is a
// global that outlives a test, so teardown puts the brush back.
class SelectionCommands : public CommandTest {
 protected:
  void TearDown() override {
    current_tool = kToolBrush;
    CommandTest::TearDown();
  }
  static void edit(SInt16 item) { dispatch_menu_command(choice(kEditMenuId, item), 0); }
};

TEST_F(SelectionCommands, SelectAllWithTheOutlineAdjusterSelectsOutlinesNotThePicture) {
  PictureRecord* p = open_doc(70, 90);
  ASSERT_NE(p, nullptr);
  current_tool = kToolOutlineAdjuster;
  edit(10);
  EXPECT_FALSE(p->marked);
  current_tool = kToolRectangleSelection;
  edit(10);
  EXPECT_TRUE(p->marked);
  // Rect runs top, left, bottom, right, so this is the full picture, 70 high and 90 wide.
  EXPECT_EQ(p->selection_rect, (Rect{0, 0, 70, 90}));
  EXPECT_EQ(p->selection_window_rect, p->content_rect);
  edit(11);
  EXPECT_FALSE(p->marked);
}

TEST_F(SelectionCommands, SelectAllFirstDropsAFloaterSelection) {
  PictureRecord* p = open_doc(70, 90);
  ASSERT_NE(p, nullptr);
  edit(10);
  // Floating needs a selection, which the Select All before it supplied. The second Select All
  // must then drop this floater and still mark the picture.
  ASSERT_TRUE(float_selection(p, true, true));
  ASSERT_NE(p->current_floater, nullptr);
  edit(10);
  EXPECT_EQ(p->current_floater, nullptr);
  EXPECT_FALSE(p->floater_selected);
  EXPECT_TRUE(p->marked);
}

TEST_F(SelectionCommands, WithoutAPictureTheSelectionCommandsDoNothing) {
  // No document is opened here, so each of these items is dispatched with current_picture null and
  // has to return without touching a picture.
  for (SInt16 item : {4, 5, 8, 10, 11, 12, 13}) dispatch_menu_command(choice(kEditMenuId, item), 0);
  for (SInt16 item : {6, 10, 12, 16, 18}) dispatch_menu_command(choice(kCanvasMenuId, item), 0);
  EXPECT_EQ(current_picture, nullptr);
  EXPECT_EQ(vx_menu_hilited(), 0);
}

// Auto-painting covers the selection, the whole picture without one, and
// the area the outlines' mask was rendered in for an outline selection.
TEST_F(SelectionCommands, AutoPaintAreaIsTheSelectionTheWholePictureOrTheMaskBounds) {
  PictureRecord* p = open_doc(70, 90);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(auto_paint_area(p, true, false));
  // With nothing selected, the call itself writes the whole picture's bounds into selection_rect,
  // so callers can read the area from there in every successful case.
  EXPECT_EQ(p->selection_rect, (Rect{0, 0, 70, 90}));
  // A floater: the point-table clone refuses it, auto clone takes its bounds.
  p->selection_rect = Rect{10, 10, 40, 50};
  mark_selection_active();
  ASSERT_TRUE(float_selection(p, true, true));
  EXPECT_FALSE(auto_paint_area(p, false, false));
  ASSERT_TRUE(auto_paint_area(p, true, false));
  EXPECT_EQ(p->selection_rect, (Rect{10, 10, 40, 50}));
  // A group current: nothing runs.
  p->current_floater->is_group = true;
  EXPECT_FALSE(auto_paint_area(p, true, true));
  // The flag was set by hand on an ordinary floater, so it is put back before teardown closes the
  // document.
  p->current_floater->is_group = false;
}

TEST_F(SelectionCommands, PaperColourGoesToTheCurrentFloaterNeverToAGroup) {
  PictureRecord* p = open_doc(70, 90);
  ASSERT_NE(p, nullptr);
  p->picture_paper_color = 0x00FFFFFF;
  primary_color = 0x00204060;
  dispatch_menu_command(choice(kCanvasMenuId, 18), 0);
  EXPECT_EQ(p->picture_paper_color, 0x00204060u);
  edit(10);
  ASSERT_TRUE(float_selection(p, true, true));
  // Kept so that both colours can be checked after each command: the floater takes the new one
  // while the picture stays at 0x00204060.
  PictureRecord* f = p->current_floater;
  primary_color = 0x00AABBCC;
  dispatch_menu_command(choice(kCanvasMenuId, 18), 0);
  EXPECT_EQ(f->picture_paper_color, 0x00AABBCCu);
  EXPECT_EQ(p->picture_paper_color, 0x00204060u);
  f->is_group = true;
  primary_color = 0x00010203;
  dispatch_menu_command(choice(kCanvasMenuId, 18), 0);
  // With a group current the colour goes nowhere: 0x00010203 reaches neither the floater nor the
  // picture beneath it.
  EXPECT_EQ(f->picture_paper_color, 0x00AABBCCu);
  EXPECT_EQ(p->picture_paper_color, 0x00204060u);
  f->is_group = false;
}

}  // namespace
