// The preferences dialog's cursor preview and orientation boxes show the
// cursor a number stands for: the one the painting tools then show.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/app_startup.h"
#include "shell/preferences_dialog.h"
#include "shell/framework/resource_byte_order.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr SInt16 kPrefsDialog = 21;

class CursorPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    app_resource_file = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", fsRdPerm);
    ASSERT_GT(app_resource_file, 0);
    // The table as start-up fills it: by resource id, not by cursor number.
    int n = 0;
    painting_cursor_table[n++] = get_cursor_resource(213);
    for (SInt16 id = 128; id <= 135; ++id) painting_cursor_table[n++] = get_cursor_resource(id);
    for (SInt16 id = 228; id <= 251; ++id) painting_cursor_table[n++] = get_cursor_resource(id);
    dialog_ = GetNewDialog(kPrefsDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_);
    SetPort(dialog_);
    // The user-item procedure draws in the rectangles the dialog last ran with.
    ASSERT_TRUE(vx_drive_answer("2"));
    run_preferences_dialog();
  }
  void TearDown() override {
    if (dialog_) DisposeDialog(dialog_);
    for (Cursor*& c : painting_cursor_table) c = nullptr;
    CloseResFile(app_resource_file);
    app_resource_file = 0;
    vx_res_set_swap_hook(nullptr, nullptr);
  }

  Rect item_rect(SInt16 item) const {
    SInt16 type;
    Handle h;
    Rect r;
    GetDItem(dialog_, item, &type, &h, &r);
    return r;
  }

  // Black pixels of the 16 x 16 square at a local top-left, one bit a pixel.
  std::string black_bits(SInt16 top, SInt16 left) const {
    SetPort(dialog_);
    Point origin{top, left};
    LocalToGlobal(&origin);
    std::string bits;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) bits.push_back(vx_drive_pixel(origin.h + x, origin.v + y) == 0 ? '#' : '.');
    return bits;
  }

  static std::string data_bits(const Cursor* c) {
    std::string bits;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) bits.push_back(c && (c->data[y] & (0x8000 >> x)) ? '#' : '.');
    return bits;
  }
  static std::string data_bits(SInt16 cursor_id) { return data_bits(get_cursor_resource(cursor_id)); }

  DialogPtr dialog_ = nullptr;
};

TEST_F(CursorPreview, ThePreviewShowsTheCursorOfTheNumber) {
  const Rect r = item_rect(21);
  const SInt16 top = SInt16((r.top + r.bottom) / 2 - 8), left = SInt16((r.left + r.right) / 2 - 8);
  struct Case {
    SInt16 number, cursor_id;
  };
  for (const Case& c : {Case{1, 228}, Case{4, 128}, Case{9, 132}, Case{16, 251}, Case{33, 133}}) {
    SCOPED_TRACE(c.number);
    // The table's entry at the number's place is another cursor, so the case tells them apart.
    ASSERT_NE(data_bits(c.cursor_id), data_bits(painting_cursor_table[c.number - 1]));
    cursor_choice_edit = c.number;
    PREFS_USER_PROC(dialog_, 21);
    EXPECT_EQ(black_bits(top, left), data_bits(c.cursor_id));
  }
}

TEST_F(CursorPreview, TheOrientationBoxesShowShapeZeroInEachOrientation) {
  cursor_choice_edit = 16;
  cursor_orientation_edit = 2;
  const SInt16 ids[4] = {228, 236, 244, 128};  // cursor numbers 1 to 4
  for (SInt16 k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    PREFS_USER_PROC(dialog_, SInt16(23 + k));
    const Rect r = item_rect(SInt16(23 + k));
    EXPECT_EQ(black_bits(SInt16(r.top + 3), SInt16(r.left + 9)), data_bits(ids[k]));
  }
}

TEST_F(CursorPreview, ThePlainCursorLeavesThePreviewEmpty) {
  cursor_choice_edit = 1;
  PREFS_USER_PROC(dialog_, 21);
  cursor_choice_edit = kPlainCursorChoice;
  PREFS_USER_PROC(dialog_, 21);
  const Rect r = item_rect(21);
  EXPECT_EQ(black_bits(SInt16((r.top + r.bottom) / 2 - 8), SInt16((r.left + r.right) / 2 - 8)), std::string(256, '.'));
}

}  // namespace
