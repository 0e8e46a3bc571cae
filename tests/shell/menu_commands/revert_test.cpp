// File > Revert reads the saved file back into the document; a file that
// cannot be read leaves the document exactly as it was.
#include <fstream>
#include <vector>

#include "picture/undo_level.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

// Saves a document holding pattern 1, paints pattern 77 over it in memory and then chooses Revert,
// so the pixels tell which version survived. Answers to the dialogs are queued before the command
// is dispatched, because the checks follow directly after the dispatch returns.
class Revert : public CommandTest {
 protected:
  // A 130 x 150 document saved through File > Save, then painted over.
  PictureRecord* saved_then_changed() {
    // open_doc takes the height first and paint the width first: both describe a picture 150 wide
    // and 130 high.
    PictureRecord* p = open_doc(130, 150, 1);
    if (!p) return nullptr;
    path_ = vx_scratch_dir() + "/revert.rif";
    EXPECT_TRUE(vx_drive_answer("file " + path_));
    dispatch_menu_command(choice(kFileMenuId, 6), 0);
    EXPECT_TRUE(p->has_file);
    paint(&p->pixel_grid, 150, 130, 77);
    // The pixels were painted straight into the grid, so the flag is set by hand. The tests tell a
    // completed revert, which clears it, from a cancelled or failed one, which keeps it.
    p->changed = true;
    return p;
  }
  void cut_file_in_half() {
    std::ifstream in(path_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // More than 100 bytes means that at least 50 are kept, so the result is a truncated file and
    // not an empty one.
    ASSERT_GT(bytes.size(), 100u);
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size() / 2));
  }
  std::string path_;
};

TEST_F(Revert, ConfirmedRevertBringsBackTheSavedPixelsAndEndsUndo) {
  PictureRecord* p = saved_then_changed();
  ASSERT_NE(p, nullptr);
  const Rect r = {0, 0, 10, 10};
  // Gives the document an undo level first; otherwise finding undo unavailable after the revert
  // would prove nothing.
  ASSERT_TRUE(save_rect_for_undo(p, &r));
  ASSERT_TRUE(vx_drive_answer("1"));
  dispatch_menu_command(choice(kFileMenuId, 8), 0);
  EXPECT_TRUE(vx_log_contains("answer", "alert 34"));
  EXPECT_EQ(current_picture, p);
  EXPECT_EQ(check(&p->pixel_grid, 150, 130, 1), "");
  EXPECT_FALSE(p->changed);
  EXPECT_FALSE(undo_available);
  EXPECT_EQ(vx_menu_hilited(), 0);
}

TEST_F(Revert, CancellingTheQuestionChangesNothing) {
  PictureRecord* p = saved_then_changed();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(vx_drive_answer("2"));
  dispatch_menu_command(choice(kFileMenuId, 8), 0);
  EXPECT_EQ(check(&p->pixel_grid, 150, 130, 77), "");
  EXPECT_TRUE(p->changed);
}

TEST_F(Revert, ADamagedFileKeepsTheDocumentItsPixelsAndItsWindow) {
  PictureRecord* p = saved_then_changed();
  ASSERT_NE(p, nullptr);
  WindowPtr w = current_picture_window;
  cut_file_in_half();
  ASSERT_TRUE(vx_drive_answer("1"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(vx_drive_answer("1"));  // the read error's message
  dispatch_menu_command(choice(kFileMenuId, 8), 0);
  // Takes away those of the three queued answers that no message used up, so they cannot answer a
  // later dialog.
  host_clear_answers();
  EXPECT_EQ(current_picture, p);
  EXPECT_EQ(current_picture_window, w);
  EXPECT_EQ(p->window, w);
  EXPECT_EQ(p->width, 150);
  EXPECT_EQ(p->height, 130);
  EXPECT_EQ(check(&p->pixel_grid, 150, 130, 77), "");
  EXPECT_TRUE(p->changed);  // still needs saving
}

}  // namespace
