// The preferences dialog through queued answers: the cursor chooser, the
// check boxes, Cancel, and the record stored on OK.
#include "shell/preferences_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "shell/app_startup.h"
#include "shell/framework/preferences.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/support/scratch.h"

namespace {

TEST(CursorChoice, NumbersOfShapesAndOrientations) {
  struct Row {
    SInt16 shape, orientation, number;
  } rows[] = {{0, 0, 1}, {0, 2, 3}, {0, 3, 4}, {1, 0, 6}, {3, 2, 16}, {7, 3, 33}};
  for (const Row& r : rows) {
    EXPECT_EQ(cursor_choice_of(r.shape, r.orientation), r.number);
    SInt16 s = -1, o = -1;
    split_cursor_choice(r.number, &s, &o);
    EXPECT_EQ(s, r.shape);
    EXPECT_EQ(o, r.orientation);
  }
  SInt16 s = -1, o = -1;
  split_cursor_choice(5, &s, &o);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(o, 0);
}

class PreferencesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    main_screen_rect = Rect{0, 0, 480, 640};
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    app_resource_file = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", fsRdPerm);
    ASSERT_GT(app_resource_file, 0);
    std::string path = vx_scratch_dir() + "/VELMORIX.SET";
    ASSERT_EQ(vx_create_res_path(path), noErr);
    settings_resource_file = vx_open_res_path(path, fsRdWrPerm);
    ASSERT_GT(settings_resource_file, 0);
    preferences = PreferenceRecord{};
    preferences.version = 3;
    preferences.flags = 0x01;
    std::strcpy(preferences.startup_brush_library, "MY.BRS");
  }
  void TearDown() override {
    CloseResFile(settings_resource_file);
    CloseResFile(app_resource_file);
    vx_res_set_swap_hook(nullptr, nullptr);
  }
  static void answer(const std::vector<const char*>& items) {
    for (const char* i : items) ASSERT_TRUE(vx_drive_answer(i));
  }
  static bool stored(PreferenceRecord* r) {
    SInt16 saved = CurResFile();
    UseResFile(settings_resource_file);
    Handle h = Get1Resource(FOURCC("PTRP"), 1);
    bool ok = h && decode_preference_record(reinterpret_cast<UInt8*>(*h), SInt32(GetHandleSize(h)), r);
    if (h) ReleaseResource(h);
    UseResFile(saved);
    return ok;
  }
};

TEST_F(PreferencesDialog, CancelChangesNothing) {
  preferences.cursor_choice = 1;
  answer({"16", "25", "4", "2"});
  run_preferences_dialog();
  EXPECT_EQ(preferences.cursor_choice, 1);
  EXPECT_EQ(preferences.flags, 0x01);
  PreferenceRecord r;
  EXPECT_FALSE(stored(&r));
}

TEST_F(PreferencesDialog, TheCursorChooserStoresItsNumber) {
  struct Row {
    SInt16 before;
    std::vector<const char*> items;
    SInt16 after;
  } rows[] = {
      {1, {"16", "25", "1"}, 16},      // shape 3, orientation 2
      {1, {"25", "1"}, 3},             // shape 0, orientation 2
      {16, {"12", "1"}, 5},            // the plain cursor
      {16, {"12", "11", "1"}, 16},     // and back: shape and orientation kept
      {5, {"14", "1"}, 5},             // shapes are hidden while plain
      {5, {"11", "1"}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.before);
    preferences.cursor_choice = r.before;
    answer(r.items);
    run_preferences_dialog();
    EXPECT_EQ(preferences.cursor_choice, r.after);
    PreferenceRecord s;
    ASSERT_TRUE(stored(&s));
    EXPECT_EQ(s.cursor_choice, r.after);
    EXPECT_EQ(s.version, 4);
  }
}

TEST_F(PreferencesDialog, OkStoresTheBoxesNamesAndMargin) {
  preferences.flags = 0x01 | 0x04;  // the reset mark is never kept
  preferences.selection_margin = 0x00028000;  // 2.5
  preferences.preference_options = 0x0042;
  answer({"4", "29", "1"});
  run_preferences_dialog();
  EXPECT_EQ(preferences.flags, 0x10);
  EXPECT_EQ(preference_flags, 0x10);
  PreferenceRecord s;
  ASSERT_TRUE(stored(&s));
  EXPECT_EQ(s.flags, 0x10);
  EXPECT_EQ(s.selection_margin, 0x00028000);
  EXPECT_EQ(s.preference_options, 0x0042);
  EXPECT_STREQ(s.startup_brush_library, "MY.BRS");
  EXPECT_GT(s.temporary_volume_name[0], 0);  // a mounted volume was chosen
}

}  // namespace
