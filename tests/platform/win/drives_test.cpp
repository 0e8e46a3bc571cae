// Drives from the VELMORIX_DRIVES setting, and a script's `disk` command
// that puts another disk into a removable drive when the program asks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/host/drive_script.h"
#include "tests/platform/win/win_fixture.h"

namespace {

class DrivesTest : public WinTest {
 protected:
  void TearDown() override {
    unsetenv("VELMORIX_DRIVES");
    WinTest::TearDown();
  }
};

TEST_F(DrivesTest, SettingMapsDrivesWithTheirTypes) {
  std::filesystem::create_directories(root_ + "/one");
  std::filesystem::create_directories(root_ + "/net");
  setenv("VELMORIX_DRIVES", (std::string("A=") + root_ + "/one/../one,removable;N=" + root_ + "/net,remote;" +
                             "E=" + root_ + "/one,cdrom;Q=" + root_ + "/one,floppy;F=" + root_ + "/net")
                                .c_str(),
         1);
  vx_dos_reset();
  EXPECT_EQ(GetDriveType(0), DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveType('N' - 'A'), DRIVE_REMOTE);
  EXPECT_EQ(GetDriveType('E' - 'A'), DRIVE_CDROM);
  EXPECT_EQ(GetDriveType('F' - 'A'), DRIVE_FIXED);              // the default type
  EXPECT_EQ(GetDriveType('Q' - 'A'), DRIVE_NO_ROOT_DIR);        // a type it does not know: left out
  EXPECT_EQ(vx_host_to_dos_path(root_ + "/one/X.TXT"), "A:\\X.TXT");  // the folder taken as written, normalised
}

TEST_F(DrivesTest, ScriptLinesParse) {
  DriveScript s;
  std::string error;
  EXPECT_TRUE(drive_parse("disk A DISK2\ndisk b \"/tmp/a disk\"\n", "t", &s, &error)) << error;
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[1].paths, (std::vector<std::string>{"b", "/tmp/a disk"}));
  for (const char* bad : {"disk A", "disk AB x", "disk 1 x", "disk A x y"})
    EXPECT_FALSE(drive_parse(bad, "t", &s, &error)) << bad;
}

// The swap waits for the program to ask: a message box takes it with its answer.
TEST_F(DrivesTest, DiskGoesInWhenTheProgramAsks) {
  std::string one = root_ + "/one", two = root_ + "/two";
  std::filesystem::create_directories(one);
  std::filesystem::create_directories(two);
  std::ofstream(two + "/SECOND.DAT") << "x";
  vx_dos_map_drive('A', one, DRIVE_REMOVABLE);
  ASSERT_TRUE(host_drive_load("disk A " + two + "\nanswer OK\n", "swap.txt"));
  EXPECT_EQ(vx_dos_drive_root('A'), one);
  EXPECT_EQ(MessageBox(nullptr, "Insert the second disk.", "Setup", MB_OKCANCEL), IDOK);
  EXPECT_EQ(vx_dos_drive_root('A'), two);
  HFILE f = _lopen("A:\\SECOND.DAT", OF_READ);
  EXPECT_NE(f, HFILE_ERROR);
  _lclose(f);
}

}  // namespace
