// The settings file's layout and saved-folder records are checked before use.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "shell/app_startup.h"
#include "tests/support/scratch.h"

namespace {

// Each test gets a new resource file standing in as the settings file. palette_layout_loaded
// starts out false, so finding it true later proves that the read under test set it.
class SettingsRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = vx_scratch_dir() + "/VELMORIX.SET";
    ASSERT_EQ(vx_create_res_path(path_), noErr);
    file_ = vx_open_res_path(path_, fsRdWrPerm);
    ASSERT_GT(file_, 0);
    settings_resource_file = file_;
    main_screen_width = 1024;
    palette_layout_loaded = false;
  }
  void TearDown() override { CloseResFile(file_); }
  // The record is written and then released, so the code under test has to find it through the
  // file instead of a handle left over here. lead overwrites the first bytes without its final NUL
  // and must fit within size; the rest stays zero.
  void add(OSType type, SInt16 id, SInt32 size, const char* lead = nullptr) {
    Handle h = NewHandleClear(size);
    if (lead) std::memcpy(*h, lead, std::strlen(lead));
    UseResFile(file_);
    AddResource(h, type, id, reinterpret_cast<ConstStringPtr>(""));
    ASSERT_EQ(ResError(), noErr);
    WriteResource(h);
    ReleaseResource(h);
  }
  // Looks the record up in this file's map without loading its data. Resource loading is a global
  // switch, so it goes back on before anything else can read a resource.
  bool present(OSType type, SInt16 id) {
    UseResFile(file_);
    SetResLoad(false);
    Handle h = Get1Resource(type, id);
    SetResLoad(true);
    return h != nullptr;
  }
  std::string path_;
  SInt16 file_ = 0;
};

TEST_F(SettingsRecords, ALayoutOfAnyOtherSizeIsRemoved) {
  // One byte to either side of the accepted 180. Both records use the same id, so the second add
  // also relies on the first having been removed.
  for (SInt32 size : {179, 181}) {
    add(FOURCC("PLOC"), 1024, size);
    read_palette_layout();
    EXPECT_FALSE(palette_layout_loaded) << size;
    EXPECT_FALSE(present(FOURCC("PLOC"), 1024)) << size;
  }
  add(FOURCC("PLOC"), 0, 180);  // the layout for any width
  read_palette_layout();
  EXPECT_TRUE(palette_layout_loaded);
  EXPECT_TRUE(present(FOURCC("PLOC"), 0));
}

TEST_F(SettingsRecords, SavedFoldersWithoutTheTagOrTooShortAreRemoved) {
  program_folder_sf_disk = 5;
  program_folder_dir_id = 77;
  // Cleared first, so the 5 and 77 expected below can only come from falling back to the program
  // folder.
  saved_folders[3] = saved_folders[4] = SavedFolder{};
  // 4 bytes of tag and 768 of records make 772, the size accepted at the end of this test, so only
  // the tag is wrong here.
  add(FOURCC("SVSF"), 0, 4 + 6 * 128, "XXXX");
  read_saved_folders();
  EXPECT_FALSE(present(FOURCC("SVSF"), 0));
  EXPECT_EQ(saved_folders[3].volume, 5);
  EXPECT_EQ(saved_folders[4].dir_id, 77);
  add(FOURCC("SVSF"), 0, 40, "WWWW");  // tagged, but its paths would run past the end
  read_saved_folders();
  EXPECT_FALSE(present(FOURCC("SVSF"), 0));
  add(FOURCC("SVSF"), 0, 4 + 6 * 128, "WWWW");
  read_saved_folders();
  EXPECT_TRUE(present(FOURCC("SVSF"), 0));
}

}  // namespace
