// Resource files opened and created through the File Manager.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/files.h"
#include "tests/platform/resources/res_test_support.h"
#include "tests/support/scratch.h"

namespace {

// Drives resource files through File Manager locations in a scratch folder, checking each outcome
// both through the Resource Manager and on disk. The tests turn a path into a volume, folder and
// name, open the file for writing, edit resources and call UpdateResFile, then read ResError.
// Counting the files in the folder shows whether an update, failed or successful, left a temporary
// file behind.
constexpr OSType kText = FOURCC("TEXT");

struct Location {
  SInt16 vRefNum = 0;
  SInt32 dirID = 0;
  Str255 name = {0};
};

// The file need not exist yet: the first test asks for the location before creating it. A failed
// conversion is reported but does not stop the test.
Location location_of(const std::string& path) {
  Location l;
  EXPECT_EQ(vx_path_to_location(path, &l.vRefNum, &l.dirID, l.name), noErr);
  return l;
}

// Counts regular files directly in dir; each entry adds 1 or 0, and subfolders are neither counted
// nor entered.
size_t files_in(const std::string& dir) {
  size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

TEST(ToolboxResourceFileTest, CreateOpenUpdateKeepsFinderInfo) {
  std::string dir = vx_scratch_dir();
  std::string p = dir + "/Settings";
  Location loc = location_of(p);
  HCreateResFile(loc.vRefNum, loc.dirID, loc.name);
  ASSERT_EQ(ResError(), noErr);
  HCreateResFile(loc.vRefNum, loc.dirID, loc.name);
  EXPECT_EQ(ResError(), dupFNErr);
  FInfo info{};
  ASSERT_EQ(HGetFInfo(loc.vRefNum, loc.dirID, loc.name, &info), noErr);
  // Set before the update so that the later check can tell whether rewriting the file keeps its
  // type and creator.
  info.fdType = FOURCC("PREF");
  info.fdCreator = FOURCC("QVE5");
  ASSERT_EQ(HSetFInfo(loc.vRefNum, loc.dirID, loc.name, &info), noErr);

  SInt16 ref = HOpenResFile(loc.vRefNum, loc.dirID, loc.name, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  EXPECT_EQ(CurResFile(), ref);
  EXPECT_EQ(vx_res_file_path(ref), p);
  AddResource(handle_of("prefs"), FOURCC("PTRP"), 1, nullptr);
  UpdateResFile(ref);
  ASSERT_EQ(ResError(), noErr);
  FInfo after{};
  ASSERT_EQ(HGetFInfo(loc.vRefNum, loc.dirID, loc.name, &after), noErr);
  EXPECT_EQ(after.fdType, FOURCC("PREF"));
  EXPECT_EQ(after.fdCreator, FOURCC("QVE5"));
  EXPECT_EQ(files_in(dir), 1u);
  // Still readable through the reopened access path.
  ReleaseResource(Get1Resource(FOURCC("PTRP"), 1));
  // The copy in memory was just released, so these bytes have to be loaded from the updated file.
  EXPECT_EQ(bytes_of(Get1Resource(FOURCC("PTRP"), 1)), "prefs");
  CloseResFile(ref);
  EXPECT_EQ(fonttools_listing(p), "PTRP 1 - 0 " + hex_of("prefs") + "\n");

  EXPECT_EQ(OpenRFPerm(PStr("Missing"), loc.vRefNum, fsRdPerm), -1);
  EXPECT_EQ(ResError(), fnfErr);
}

TEST(ToolboxResourceFileTest, DiskFullDuringUpdateLeavesTheOldFile) {
  std::string dir = vx_scratch_dir();
  std::string p = dir + "/Library";
  write_file(p, build_res_file({{kText, 1, "a", "first"}, {kText, 2, "", "second"}}));
  std::string before = read_file(p);
  Location loc = location_of(p);
  SInt16 ref = HOpenResFile(loc.vRefNum, loc.dirID, loc.name, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  Handle h = Get1Resource(kText, 1);
  // Growing one resource and removing the other leaves two pending edits for the failing update.
  SetHandleSize(h, 600);
  ChangedResource(h);
  RemoveResource(Get1Resource(kText, 2));
  vx_files_inject_error(dskFulErr, 300);
  UpdateResFile(ref);
  EXPECT_EQ(ResError(), dskFulErr);
  vx_files_clear_injected_errors();
  EXPECT_EQ(read_file(p), before);
  EXPECT_EQ(files_in(dir), 1u);

  // WriteResource appends past the old map: a failure there is undone too.
  vx_files_inject_error(dskFulErr, 10);
  WriteResource(h);
  EXPECT_EQ(ResError(), dskFulErr);
  vx_files_clear_injected_errors();
  EXPECT_EQ(read_file(p), before);
  // The failed write must leave the change flag set, or the retry below would have nothing to
  // write for this resource.
  EXPECT_EQ(GetResAttrs(h) & resChanged, resChanged);

  UpdateResFile(ref);
  ASSERT_EQ(ResError(), noErr);
  CloseResFile(ref);
  ASSERT_EQ(ResError(), noErr);
  std::string listing = fonttools_listing(p);
  // The prefix is nine characters, and a single newline below means one resource is left: the
  // removal also survived the failed update.
  EXPECT_EQ(listing.substr(0, 9), "TEXT 1 a ");
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 1);
}

TEST(ToolboxResourceFileTest, LeftoversOfInterruptedUpdatesGoWhenTheFileIsOpenedForWriting) {
  std::string dir = vx_scratch_dir() + "/leftovers";
  std::filesystem::create_directories(dir);
  std::string p = dir + "/Settings";
  write_file(p, build_res_file({{kText, 1, "", "kept"}}));
  // What updates killed part-way left: every one of the hundred names taken.
  for (int i = 0; i < 100; ++i) {
    char leaf[32];
    // Gives Settings~00.new to Settings~99.new; each leaf takes 17 bytes with its slash and
    // terminator.
    std::snprintf(leaf, sizeof leaf, "/Settings~%02d.new", i);
    write_file(dir + leaf, "half");
  }
  write_file(dir + "/Other~00.new", "not ours");
  Location loc = location_of(p);
  SInt16 ref = HOpenResFile(loc.vRefNum, loc.dirID, loc.name, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  // Before the open there were 102 files: Settings, its hundred leftovers and Other~00.new.
  EXPECT_EQ(files_in(dir), 2u) << "only the file and another file's leftover stay";
  // And the next update has names to write through.
  Handle h = Get1Resource(kText, 1);
  ASSERT_NE(h, nullptr);
  // Marks the unchanged resource so that the update has something to write.
  ChangedResource(h);
  UpdateResFile(ref);
  EXPECT_EQ(ResError(), noErr);
  CloseResFile(ref);
  EXPECT_EQ(files_in(dir), 2u);
}

}  // namespace
