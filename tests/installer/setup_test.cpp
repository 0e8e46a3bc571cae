// The bootstrap: the marker search, the copy that rewrites the source drive,
// the date-then-time comparison, the disk and temporary directories.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include "installer/instlib.h"
#include "installer/setup_routines.h"
#include "tests/installer/installer_fixture.h"

namespace {

class SetupTest : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    std::string error;
    ASSERT_TRUE(vx_win_load_resource_text(vx_main_instance(), sres::resource_text, &error)) << error;
    vx_dos_map_drive('B', disk_, DRIVE_REMOVABLE);
  }
  // A program-like file of `size` bytes with the marker at `at`.
  std::string program_with_marker(size_t size, size_t at) {
    std::mt19937 rng(5);
    std::string s(size, 0);
    for (char& c : s) c = char('a' + rng() % 26);
    s.replace(at, 3, "A:\\");
    return s;
  }
  // Byte positions where two files differ, as `cmp -l` lists them.
  std::vector<std::string> cmp_l(const std::string& a, const std::string& b) {
    std::string out = root_ + "/cmp.txt";
    std::system(("cmp -l '" + a + "' '" + b + "' > '" + out + "' 2>&1").c_str());
    std::vector<std::string> lines;
    std::istringstream in(slurp(out));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

TEST_F(SetupTest, FindBytesEdges) {
  const uint8_t block[] = {'x', 'A', ':', '\\', 'A', ':', '\\'};
  const uint8_t pat[] = {'A', ':', '\\'};
  EXPECT_EQ(setup_find_bytes(block, 7, pat, 3), block + 1);
  EXPECT_EQ(setup_find_bytes(block, 3, pat, 3), nullptr);  // cut before the end of the first
  EXPECT_EQ(setup_find_bytes(block, 7, nullptr, 0), block);
  EXPECT_EQ(setup_find_bytes(block, 7, pat, 0), block);
  EXPECT_EQ(setup_find_bytes(block, 0, pat, 3), nullptr);
  EXPECT_EQ(setup_find_bytes(block, -4, pat, 3), nullptr);
}

// From drive B the copy names B:\ as its source: one byte differs, wherever
// the marker lies (across an 8 KB boundary too); from drive A nothing does.
TEST_F(SetupTest, CopyRewritesOnlyTheMarkersDriveLetter) {
  struct Case {
    size_t size, at;
  } cases[] = {{20000, 100}, {20000, 8191}, {20000, 8190}, {16384, 16381}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    spit(disk_ + "/INSCOPY.EXE", program_with_marker(c.size, c.at));
    ASSERT_EQ(copy_patching_drive("B:\\INSCOPY.EXE", "C:\\TEMP\\INSCOPY.EXE", "A:\\"), 0);
    std::string copy = host("C:\\TEMP\\INSCOPY.EXE");
    auto diff = cmp_l(disk_ + "/INSCOPY.EXE", copy);
    ASSERT_EQ(diff.size(), 1u);
    std::istringstream words(diff[0]);
    std::string at, was, now;
    words >> at >> was >> now;
    EXPECT_EQ(at, std::to_string(c.at + 1));
    EXPECT_EQ(was + " " + now, "101 102");  // 'A' (octal 101) became 'B'
    EXPECT_EQ(slurp(copy).size(), c.size);
    ASSERT_EQ(copy_patching_drive("A:\\INSCOPY.EXE", "C:\\TEMP\\INSCOPY.EXE", "A:\\"), 0);
    EXPECT_EQ(slurp(host("C:\\TEMP\\INSCOPY.EXE")), slurp(disk_ + "/INSCOPY.EXE"));
  }
}

// A length that is a multiple of 8,192 ends on a read of 0 bytes: the copy is whole.
TEST_F(SetupTest, CopyOfWholeBlocksIsComplete) {
  std::string data = program_with_marker(8192 * 3, 5000);
  spit(disk_ + "/INSCOPY.EXE", data);
  ASSERT_EQ(copy_patching_drive("A:\\INSCOPY.EXE", "C:\\TEMP\\INSCOPY.EXE", "A:\\"), 0);
  EXPECT_EQ(slurp(host("C:\\TEMP\\INSCOPY.EXE")), data);
  WORD d1, t1, d2, t2;
  HFILE a = _lopen("A:\\INSCOPY.EXE", OF_READ), b = _lopen("C:\\TEMP\\INSCOPY.EXE", OF_READ);
  vx_dos_get_file_time(a, &d1, &t1);
  vx_dos_get_file_time(b, &d2, &t2);
  _lclose(a);
  _lclose(b);
  EXPECT_EQ(d1, d2);
  EXPECT_EQ(t1, t2);
}

// A copy that cannot be finished leaves the old target as it was and no part file.
TEST_F(SetupTest, FailedCopyLeavesNoPartialFile) {
  spit(host("C:\\TEMP\\INSCOPY.EXE"), "the copy of an earlier run");
  EXPECT_EQ(copy_patching_drive("A:\\MISSING.EXE", "C:\\TEMP\\INSCOPY.EXE", "A:\\"), -1);
  EXPECT_EQ(slurp(host("C:\\TEMP\\INSCOPY.EXE")), "the copy of an earlier run");
  spit(disk_ + "/INSCOPY.EXE", program_with_marker(40000, 10));
  EXPECT_EQ(copy_patching_drive("A:\\INSCOPY.EXE", "C:\\NOWHERE\\INSCOPY.EXE", "A:\\"), -1);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/root/NOWHERE"));
  EXPECT_FALSE(std::filesystem::exists(host("C:\\TEMP\\INSCOPY.EX$")));
}

TEST_F(SetupTest, LibraryIsCopiedPlainlyAndOnlyWhenOlder) {
  std::string lib = program_with_marker(9000, 300);
  spit(disk_ + "/LZEXPAND.CPY", lib);
  refresh_lzexpand("A:\\", "C:\\WINDOWS\\SYSTEM\\");
  EXPECT_EQ(slurp(host("C:\\WINDOWS\\SYSTEM\\LZEXPAND.DLL")), lib);  // its "A:\" stays
  // Same date, later time: kept. Earlier date: replaced.
  HFILE src = _lopen("A:\\LZEXPAND.CPY", OF_READ);
  vx_dos_set_file_time(src, 0x5A41, 0x6000);  // 1 February 2025, 12:00:00
  _lclose(src);
  struct Case {
    WORD date, time;
    bool replaced;
  } cases[] = {{0x5A41, 0x6001, false}, {0x5A41, 0x6000, false}, {0x5A41, 0x5F7D, true}, {0x5A21, 0x7000, true},
               {0x5A61, 0x0000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    spit(host("C:\\WINDOWS\\SYSTEM\\LZEXPAND.DLL"), "installed");
    HFILE t = _lopen("C:\\WINDOWS\\SYSTEM\\LZEXPAND.DLL", OF_READ);
    vx_dos_set_file_time(t, c.date, c.time);
    _lclose(t);
    EXPECT_EQ(setup_needs_update("A:\\LZEXPAND.CPY", "C:\\WINDOWS\\SYSTEM\\", "LZEXPAND.DLL"), c.replaced);
    refresh_lzexpand("A:\\", "C:\\WINDOWS\\SYSTEM\\");
    EXPECT_EQ(slurp(host("C:\\WINDOWS\\SYSTEM\\LZEXPAND.DLL")) == lib, c.replaced);
  }
  EXPECT_TRUE(setup_needs_update("A:\\NONE.CPY", "C:\\WINDOWS\\SYSTEM\\", "LZEXPAND.DLL"));
}

TEST_F(SetupTest, DiskDirectoryIsCutAtTheExactName) {
  struct Case {
    const char* path;
    const char* want;
  } cases[] = {{"A:\\INSTALL.EXE", "A:\\"},
               {"B:\\DISKS\\ONE\\INSTALL.EXE", "B:\\DISKS\\ONE\\"},
               {"A:\\SUB\\install.exe", "A:\\SUB\\"},  // another case is another name: the folder
               {"A:\\SETUP.EXE", "A:\\"}};
  for (const Case& c : cases) {
    char out[kSetupPathSize];
    ASSERT_TRUE(setup_disk_directory(c.path, "INSTALL.EXE", out));
    EXPECT_STREQ(out, c.want);
  }
  std::string longPath = "A:\\" + std::string(130, 'D') + "\\INSTALL.EXE";
  char out[kSetupPathSize];
  EXPECT_FALSE(setup_disk_directory(longPath.c_str(), "INSTALL.EXE", out));
}

TEST_F(SetupTest, TemporaryDirectoryEndsInABackslash) {
  char out[kSetupPathSize];
  ASSERT_TRUE(setup_temp_directory(out));
  EXPECT_STREQ(out, "C:\\TEMP\\");
  // Nothing was made by asking for the name (unique 15).
  EXPECT_TRUE(std::filesystem::is_empty(host("C:\\TEMP")));
}

}  // namespace

namespace {

// Without an installer copy nothing is started.
TEST_F(SetupTest, FailedInstallerCopyIsNotStarted) {
  size_t before = vx_started_programs().size();
  EXPECT_EQ(setup_main("", SW_SHOWNORMAL), 1);
  EXPECT_EQ(vx_started_programs().size(), before);
  EXPECT_FALSE(std::filesystem::exists(host("C:\\TEMP\\INSCOPY.EXE")));
}

}  // namespace
