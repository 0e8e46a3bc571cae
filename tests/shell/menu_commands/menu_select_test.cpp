// Commands chosen as a person chooses them: in the menu bar through
// MenuSelect (a drive script's `menu`), and with command keys, both through
// the main event loop.
#include "brush/stroke_input.h"
#include "picture/grid.h"
#include "picture/undo_level.h"
#include "shell/menu_enabling.h"
#include "platform/events/events.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

// Puts drive scripts and command keys through the main event loop and checks the state their
// commands leave behind. The script helper pumps the loop itself while the script runs, so results
// can be checked as soon as it returns. A key pressed outside a script needs loop passes from the
// test before its command has run.
class MenuSelectTest : public CommandTest {
 protected:
  bool run(const std::string& script) {
    std::string error;
    const bool ok = vx_drive_run_script(script, [] {
      event_loop_pass();
      return true;
    }, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
};

TEST_F(MenuSelectTest, ChoosingInTheMenuBarRunsTheCommandAndUnhighlightsTheTitle) {
  PictureRecord* p = open_doc(120, 160);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(run("menu Canvas Grid\nidle\n"));
  EXPECT_TRUE(grid_shown);
  EXPECT_TRUE(read_item(kCanvasMenuId, 10).checked);
  EXPECT_EQ(vx_menu_hilited(), 0);
  ASSERT_TRUE(run("menu Stroke \"Straight Lines\"\nidle\n"));
  EXPECT_TRUE(straight_line_mode);
  EXPECT_TRUE(read_item(kStrokeMenuId, 2).checked);
  EXPECT_EQ(vx_menu_hilited(), 0);
  ASSERT_TRUE(run("menu Stroke Freehand\nidle\n"));
  EXPECT_FALSE(straight_line_mode);
  EXPECT_TRUE(vx_drive_failures().empty());
}

TEST_F(MenuSelectTest, CommandKeysReachTheSameCommands) {
  PictureRecord* p = open_doc(120, 160);
  ASSERT_NE(p, nullptr);
  const Rect r = {0, 0, 20, 20};
  ASSERT_TRUE(save_rect_for_undo(p, &r));
  // The corner's pixels are saved before the fill overwrites them; in the other order undo would
  // bring back the fill colour.
  ASSERT_TRUE(fill_image_rect(p, &r, 0xFF102030u, true, false));
  ASSERT_EQ(get_canvas_pixel(p, 3, 3) & 0xFFFFFF, 0x102030u);
  vx_drive_key_named("z", cmdKey);
  for (int i = 0; i < 5; ++i) event_loop_pass();
  // Undo restores the test pattern, and undo_is_redo shows that the saved level now leads forward
  // again. The mask leaves the top byte out of the comparison.
  EXPECT_EQ(get_canvas_pixel(p, 3, 3) & 0xFFFFFF, test_pixel(3, 3, 1) & 0xFFFFFF);
  EXPECT_TRUE(undo_is_redo);
  vx_drive_key_named("a", cmdKey);
  for (int i = 0; i < 5; ++i) event_loop_pass();
  EXPECT_TRUE(p->marked);
  EXPECT_EQ(vx_menu_hilited(), 0);
}

}  // namespace
