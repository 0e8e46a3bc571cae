// A settings file, the plug-in menus and a plug-ins folder holding copies
// of the test modules the build made.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/plugin_entries.h"
#include "fileio/plugin_menus.h"
#include "platform/menus/menus.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"
#include "shell/framework/saved_folders.h"
#include "shell/framework/settings_records.h"
#include "picture/undo_level.h"
#include "tests/support/document_fixture.h"
#include "tests/support/scratch.h"

// Gives each test an empty settings file, an Effects menu and the three plug-in menus, then takes
// them down again. A test calls plugins_folder() to copy modules and store the folder's path in
// the settings, and only then build_plugin_menus(), which scans the stored folder. Item and menu
// numbers read through items() and GetMHandle() are then what run_plugin takes. The settings file,
// menus and plug-in entries are global, so TearDown has to undo them for the next test.
class PluginTest : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void SetUp() override {
    DocumentTest::SetUp();
    dir_ = vx_scratch_dir();
    ASSERT_EQ(vx_create_res_path(dir_ + "/SETTINGS.SET"), noErr);
    settings_resource_file = vx_open_res_path(dir_ + "/SETTINGS.SET", fsRdWrPerm);
    ASSERT_GT(settings_resource_file, 0);
    static const UInt8 kEffects[] = {7, 'E', 'f', 'f', 'e', 'c', 't', 's'};
    effects_ = NewMenu(10, kEffects);
    // Ten fixed items, so the entries added by the scan start at item 11.
    for (int i = 1; i <= 10; ++i) AppendMenu(effects_, reinterpret_cast<const UInt8*>("\x04Item"));
    InsertMenu(effects_, 0);
    // Titles are Pascal strings with the length first. "\x07" stands apart from "Acquire" because
    // the A would otherwise be read as another hex digit; the P after \x0F is not one.
    for (auto [id, title] : {std::pair{50, "\x07" "Acquire"}, {51, "\x06" "Export"}, {60, "\x0FPlug-in Filters"}}) {
      MenuHandle m = NewMenu(SInt16(id), reinterpret_cast<const UInt8*>(title));
      // Position -1 puts the menu in the list as a submenu, so GetMHandle finds it without it
      // showing in the bar.
      InsertMenu(m, -1);
      own_.push_back(m);
    }
  }
  void TearDown() override {
    reset_plugin_entries();
    for (MenuHandle m : own_) {
      // The number is read from the menu's own record, so this must come before DisposeMenu frees
      // it.
      DeleteMenu((**m).menuID);
      DisposeMenu(m);
    }
    DeleteMenu(10);
    DisposeMenu(effects_);
    CloseResFile(settings_resource_file);
    settings_resource_file = 0;
    clear_undo();
    DocumentTest::TearDown();
  }

  // A plug-ins folder with the named modules; stored as 'PGIN' 0.
  std::string plugins_folder(const std::vector<std::string>& modules) {
    const std::string folder = dir_ + "/plugins";
    std::filesystem::create_directories(folder);
    // Overwriting lets a test call this twice for the same module.
    for (const std::string& m : modules)
      std::filesystem::copy_file(std::string(VX_TEST_MODULE_DIR) + "/" + m, folder + "/" + m,
                                 std::filesystem::copy_options::overwrite_existing);
    SavedFolder f;
    f.dir_id = vx_dir_id_for_path(folder, &f.volume);
    // Zero-filled, with the path's length in the first byte; a length of 0 would mean that no path
    // was produced.
    UInt8 field[kFolderPathFieldSize] = {};
    dir_id_to_folder_path(f, field);
    EXPECT_NE(field[0], 0);
    EXPECT_EQ(replace_settings_record(FOURCC("PGIN"), 0, field, kFolderPathFieldSize), noErr);
    return folder;
  }

  static std::vector<std::string> items(MenuHandle m) {
    std::vector<std::string> out;
    Str255 t;
    for (SInt16 i = 1; i <= CountMItems(m); ++i) {
      GetItem(m, i, t);
      out.emplace_back(reinterpret_cast<char*>(t + 1), t[0]);
    }
    return out;
  }

  std::string dir_;
  MenuHandle effects_ = nullptr;
  std::vector<MenuHandle> own_;
};
