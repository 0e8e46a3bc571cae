// The program's file dialogs through queued answers: the type and creator
// filter, the open-or-create dialog's New button, resource files with
// their Finder type and creator.
#include "shell/framework/file_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "platform/base/log.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "platform/stdfile/sf_dialogs.h"
#include "platform/wm/windows.h"
#include "shell/app_startup.h"
#include "tests/platform/stdfile/file_dialog_fixture.h"

namespace {

// Answers are queued before the call that opens a dialog and are used in that order. The program's
// resource file stays open during a test, and the dialogs start in a scratch folder.
class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    FileDialogScreen::start(false);
    file_ = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", fsRdPerm);
    ASSERT_GT(file_, 0);
    folder_ = vx_scratch_dir();
    vx_sf_set_folder(folder_);
    // The filter's settings are globals that outlive a test, so a type left by one would hide
    // files in the next.
    open_file_types[0] = open_file_types[1] = 0;
    open_file_creator = 0;
  }
  // A resource file of the given type and creator in the scratch folder.
  void make_file(const std::string& name, OSType type, OSType creator) {
    // The File Manager calls want a volume, directory and name instead of a path. HCreateResFile
    // returns nothing, so its error is fetched with ResError. The Finder info is read before it is
    // written back, which keeps the fields other than type and creator.
    SInt16 v = 0;
    SInt32 dir = 0;
    Str255 n;
    ASSERT_EQ(vx_path_to_location(folder_ + "/" + name, &v, &dir, n), noErr);
    HCreateResFile(v, dir, n);
    ASSERT_EQ(ResError(), noErr);
    FInfo info;
    ASSERT_EQ(HGetFInfo(v, dir, n, &info), noErr);
    info.fdType = type;
    info.fdCreator = creator;
    ASSERT_EQ(HSetFInfo(v, dir, n, &info), noErr);
  }
  FInfo info_of(const std::string& name) {
    SInt16 v = 0;
    SInt32 dir = 0;
    Str255 n;
    FInfo info{};
    // EXPECT is used because ASSERT cannot return from a function with a result; on failure the
    // zeroed info goes back.
    EXPECT_EQ(vx_path_to_location(folder_ + "/" + name, &v, &dir, n), noErr);
    EXPECT_EQ(HGetFInfo(v, dir, n, &info), noErr);
    return info;
  }
  // Asks the host's file system directly, so the check does not depend on the file calls being
  // tested.
  bool exists(const std::string& name) const {
    struct stat st;
    return ::stat((folder_ + "/" + name).c_str(), &st) == 0;
  }
  void TearDown() override {
    CloseResFile(file_);
    FileDialogScreen::stop();
  }
  std::string folder_;
  SInt16 file_ = 0;
};

TEST_F(FileDialogs, TheFilterHidesOtherTypesAndCreators) {
  // Type and creator are separate tests, and a file must pass both. In the sixth row no type is
  // set, but the creator VMRX does not match ttxt, so the file is hidden. In the last row the
  // second type is ignored because the first is 0, so even PICT shows.
  struct Row {
    OSType t0, t1, creator;
    OSType type, file_creator;
    bool hidden;
  } rows[] = {
      {0, 0, 0, FOURCC("TEXT"), FOURCC("ttxt"), false},
      {FOURCC("RIFF"), 0, 0, FOURCC("RIFF"), FOURCC("ttxt"), false},
      {FOURCC("RIFF"), 0, 0, FOURCC("TIFF"), FOURCC("ttxt"), true},
      {FOURCC("RIFF"), FOURCC("TIFF"), 0, FOURCC("TIFF"), FOURCC("ttxt"), false},
      {FOURCC("RIFF"), FOURCC("TIFF"), 0, FOURCC("PICT"), FOURCC("ttxt"), true},
      {0, 0, FOURCC("VMRX"), FOURCC("RIFF"), FOURCC("ttxt"), true},
      {FOURCC("RIFF"), 0, FOURCC("VMRX"), FOURCC("RIFF"), FOURCC("VMRX"), false},
      {0, FOURCC("RIFF"), 0, FOURCC("PICT"), 0, false},  // no first type: everything shows
  };
  for (const Row& r : rows) {
    open_file_types[0] = r.t0;
    open_file_types[1] = r.t1;
    open_file_creator = r.creator;
    CInfoPBRec pb;
    pb.hFileInfo.ioFlFndrInfo.fdType = r.type;
    pb.hFileInfo.ioFlFndrInfo.fdCreator = r.file_creator;
    // The filter answers true to hide a file, not to show it.
    EXPECT_EQ(bool(FILTER(&pb)), r.hidden);
  }
}

TEST_F(FileDialogs, TheOpenDialogOffersOnlyTheTypeAsked) {
  make_file("A.RIF", FOURCC("RIFF"), FOURCC("VMRX"));
  make_file("B.TIF", FOURCC("TIFF"), FOURCC("VMRX"));
  open_file_types[0] = FOURCC("RIFF");
  char name[64] = "unchanged";
  // Choosing a file that the filter hides ends as a refusal: the call answers false and leaves the
  // name buffer untouched.
  ASSERT_TRUE(vx_drive_answer("file " + folder_ + "/B.TIF"));
  EXPECT_FALSE(get_file_of_type("Open a picture:", name));
  EXPECT_STREQ(name, "unchanged");
  ASSERT_TRUE(vx_drive_answer("file " + folder_ + "/A.RIF"));
  EXPECT_TRUE(get_file_of_type("Open a picture:", name));
  EXPECT_STREQ(name, "A.RIF");
  EXPECT_NE(last_file_volume, 0);
}

TEST_F(FileDialogs, SaveDialogAnswersTheNameAndCancelAnswersFalse) {
  char name[64] = {};
  ASSERT_TRUE(vx_drive_answer("file " + folder_ + "/OUT.RIF"));
  EXPECT_TRUE(put_file_named("Save as:", name, "Untitled"));
  EXPECT_STREQ(name, "OUT.RIF");
  ASSERT_TRUE(vx_drive_answer("cancel"));
  EXPECT_FALSE(put_file_named("Save as:", name, "Untitled"));
  // After the cancelled dialog, last_file_volume is expected to be the default volume.
  SInt16 def = 0;
  GetVol(nullptr, &def);
  EXPECT_EQ(last_file_volume, def);
}

TEST_F(FileDialogs, NewMakesAResourceFileWithItsTypeAndCreator) {
  Str255 name;
  SInt16 volume = 0;
  // Two dialogs run in one call: button 1027 leaves the open dialog for a new file, and the file
  // answer then serves the dialog that asks for its name.
  ASSERT_TRUE(vx_drive_answer("button 1027"));
  ASSERT_TRUE(vx_drive_answer("file " + folder_ + "/NEW.BRS"));
  // The prompt is a Pascal string whose first byte is its length, 15 here. Two types are offered,
  // and the created file gets the first, BRSH.
  ASSERT_TRUE(get_file_custom(reinterpret_cast<ConstStringPtr>("\x0F" "Open a library:"), name, &volume,
                              FOURCC("BRSH"), FOURCC("QVBR"), FOURCC("VMRX")));
  EXPECT_TRUE(new_file_requested);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "NEW.BRS");
  ASSERT_TRUE(exists("NEW.BRS"));
  FInfo info = info_of("NEW.BRS");
  EXPECT_EQ(info.fdType, FOURCC("BRSH"));
  EXPECT_EQ(info.fdCreator, FOURCC("VMRX"));
  // It is a resource file: it opens as one.
  SInt16 f = vx_open_res_path(folder_ + "/NEW.BRS", fsRdPerm);
  EXPECT_GT(f, 0);
  if (f > 0) CloseResFile(f);
}

TEST_F(FileDialogs, NewThenCancelCreatesNothing) {
  Str255 name;
  // Emptied first, so the last check can tell that the cancelled call wrote no name.
  name[0] = 0;
  SInt16 volume = 0;
  ASSERT_TRUE(vx_drive_answer("button 1027"));
  ASSERT_TRUE(vx_drive_answer("cancel"));
  EXPECT_FALSE(get_file_custom(reinterpret_cast<ConstStringPtr>("\x05" "Open:"), name, &volume, FOURCC("BRSH"), 0,
                               FOURCC("VMRX")));
  EXPECT_FALSE(exists("Untitled"));
  EXPECT_EQ(name[0], 0);
}

TEST_F(FileDialogs, OpeningAnExistingFileCreatesNothing) {
  make_file("OLD.BRS", FOURCC("BRSH"), FOURCC("VMRX"));
  Str255 name;
  SInt16 volume = 0;
  ASSERT_TRUE(vx_drive_answer("file " + folder_ + "/OLD.BRS"));
  ASSERT_TRUE(get_file_custom(reinterpret_cast<ConstStringPtr>("\x05" "Open:"), name, &volume, FOURCC("BRSH"), 0,
                              FOURCC("VMRX")));
  // An earlier test in the same run may have left this flag true, so the call itself has to clear
  // it.
  EXPECT_FALSE(new_file_requested);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "OLD.BRS");
}

TEST_F(FileDialogs, CreatingOnAMissingVolumeReportsTheErrorAndKeepsTheDefault) {
  // The literal is split after the length byte because D is a hex digit and would otherwise be
  // read as part of the escape.
  ConstStringPtr n = reinterpret_cast<ConstStringPtr>("\x07" "DUP.BRS");
  SInt16 before = 0;
  GetVol(nullptr, &before);
  // No such volume: the error comes back and the default volume stays.
  EXPECT_NE(create_resource_file(n, -32000, FOURCC("BRSH"), FOURCC("VMRX")), noErr);
  SInt16 after = 0;
  GetVol(nullptr, &after);
  EXPECT_EQ(after, before);
}

}  // namespace
