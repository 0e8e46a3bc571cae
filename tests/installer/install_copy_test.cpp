// The copy run: sizing groups, copying and expanding files through a
// temporary name, and the failures that must leave no partial file.
#include <gtest/gtest.h>

#include <random>

#include "installer/install_app.h"
#include "installer/install_copy.h"
#include "installer/install_progress.h"
#include "tests/installer/installer_fixture.h"

namespace {

HostAnswer button(const char* text) {
  HostAnswer a;
  a.kind = HostAnswerKind::Button;
  a.text = text;
  return a;
}

std::string sample(size_t n, int seed) {
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) s += "line " + std::to_string(rng() % 97) + (rng() % 3 ? " of text\r\n" : char(rng()) + std::string(";"));
  s.resize(n);
  return s;
}

class InstallCopyTest : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    ASSERT_TRUE(init_installer(vx_main_instance()));
    ASSERT_TRUE(register_install_class(vx_main_instance()));
    ASSERT_TRUE(create_install_window(vx_main_instance()));
    std::strcpy(installer().source, "A:\\");
    std::strcpy(installer().destination, "C:\\WINDOWS\\VELMORA2\\");
    std::filesystem::create_directories(root_ + "/root/WINDOWS/VELMORA2");
  }
  void TearDown() override {
    GlobalUnlock(installer().buffer_handle);
    GlobalFree(installer().buffer_handle);
    InstallerTest::TearDown();
  }
  InstallFileEntry entry(const std::string& name, bool compressed, bool always = true) {
    InstallFileEntry e;
    e.name = name;
    e.directory = installer().destination;
    e.status = "Copying.";
    e.compressed = compressed;
    e.always_copy = always;
    return e;
  }
  std::string installed(const std::string& name) { return root_ + "/root/WINDOWS/VELMORA2/" + name; }
  // No temporary copy is left anywhere in the destination.
  void expect_no_part_files() {
    for (auto& e : std::filesystem::directory_iterator(root_ + "/root/WINDOWS/VELMORA2"))
      EXPECT_NE(e.path().filename().string().back(), '$') << e.path();
  }
};

// Expanded sizes come from LZSeek for compressed files, from the directory
// entry for plain ones; an entry that is up to date is left out.
TEST_F(InstallCopyTest, SizingByLzSeekAndDirectoryEntry) {
  std::string big = sample(100000, 1), text = sample(3000, 2);
  spit(disk_ + "/BIG.DA_", compressed(big, 'T'));
  spit(disk_ + "/README.TXT", text);
  spit(disk_ + "/OLD.DA_", compressed("old", 'T'));
  InstallFileGroup g{"Disk", {entry("BIG.DAT", true), entry("README.TXT", false), entry("OLD.DAT", true, false),
                              entry("GONE.DAT", true)}};
  EXPECT_EQ(size_install_group(g), DWORD(big.size() + text.size() + 3));
  EXPECT_EQ(g.entries[0].size, big.size());
  EXPECT_EQ(g.entries[1].size, text.size());
  EXPECT_EQ(g.entries[3].size, 0u);
  // Installed and newer: not copied again.
  spit(installed("OLD.DAT"), "old");
  HFILE f = _lopen("C:\\WINDOWS\\VELMORA2\\OLD.DAT", OF_READ);
  vx_dos_set_file_time(f, 0xFFFF & ((2090 - 1980) << 9 | 1 << 5 | 1), 0);
  _lclose(f);
  EXPECT_EQ(size_install_group(g), DWORD(big.size() + text.size()));
  EXPECT_EQ(g.entries[2].copy, 0);
}

TEST_F(InstallCopyTest, CopiesAndExpandsInWholeFiles) {
  struct Case {
    std::string name;
    size_t size;
    bool compressed;
  } cases[] = {{"EXACT.DAT", kInstallCopyBlock * 3, true}, {"PLAIN.DAT", kInstallCopyBlock * 2, false},
               {"ODD.DAT", kInstallCopyBlock + 17, true}, {"EMPTY.DAT", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string data = sample(c.size, int(c.size));
    std::string disk = c.compressed ? compressed_file_name(c.name) : c.name;
    spit(disk_ + "/" + disk, c.compressed ? compressed(data, 'T') : data);
    InstallFileGroup g{"Disk", {entry(c.name, c.compressed)}};
    installer().progress.total = size_install_group(g);
    installer().progress.copied = 0;
    ASSERT_EQ(copy_install_group(g), 0);
    EXPECT_EQ(slurp(installed(c.name)), data);
    EXPECT_EQ(installer().progress.copied, DWORD(c.size));
  }
  expect_no_part_files();
  EXPECT_TRUE(shown_ids().empty());
}

// A stream that ends early or runs long is a read error: message 181, no
// file left, the installed one untouched. A header LZInit refuses is message
// 141 before the target is touched.
TEST_F(InstallCopyTest, DamagedFilesLeaveNothingBehind) {
  std::string data = sample(50000, 3), good = compressed(data, 'T');
  std::string longer = good;
  longer[10] = char(uint8_t(longer[10]) - 1);  // the header says one byte less than the stream makes
  std::string badMode = good;
  badMode[8] = 'B';
  struct Case {
    const char* what;
    std::string bytes;
    UINT message;
  } cases[] = {{"cut short", good.substr(0, good.size() / 2), 181}, {"longer than declared", longer, 181},
               {"unknown mode", badMode, 141}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    install_forget_messages();
    spit(installed("DATA.BIN"), "the installed file");
    spit(disk_ + "/DATA.BI_", c.bytes);
    EXPECT_EQ(install_copy_file(nullptr, "A:\\DATA.BI_", "C:\\WINDOWS\\VELMORA2\\DATA.BIN", true), -1);
    EXPECT_EQ(shown_ids(), std::vector<UINT>{c.message});
    EXPECT_EQ(slurp(installed("DATA.BIN")), "the installed file");
    expect_no_part_files();
  }
  EXPECT_EQ(install_messages_shown().back().type, UINT(MB_ICONEXCLAMATION | MB_OKCANCEL | MB_TASKMODAL));
}

// A missing compressed source is message 171, then the disk prompt; no 141.
TEST_F(InstallCopyTest, MissingSourceAsksForTheDisk) {
  InstallFileGroup g{"Tessmark Velmorix, Installation Disk 1", {entry("VELMORIX.EXE", true)}};
  host_queue_answer(button("OK"));
  host_queue_answer(button("Cancel"));
  host_queue_answer(button("Yes"));
  EXPECT_EQ(install_copy_file(&g, "A:\\VELMORIX.EX_", "C:\\WINDOWS\\VELMORA2\\VELMORIX.EXE", true), -1);
  EXPECT_EQ(shown_ids(), (std::vector<UINT>{171, 140, 172}));
  EXPECT_EQ(install_messages_shown()[0].text, "Cannot Find File: A:\\VELMORIX.EX_!");
}

// The target's folder missing (the copy makes no folder) or full is message 174.
TEST_F(InstallCopyTest, TargetThatCannotBeMadeIsDiskFull) {
  spit(disk_ + "/README.TXT", "text");
  EXPECT_EQ(install_copy_file(nullptr, "A:\\README.TXT", "C:\\WINDOWS\\NOWHERE\\README.TXT", false), -1);
  EXPECT_EQ(shown_ids(), std::vector<UINT>{174});
  EXPECT_EQ(install_messages_shown()[0].type, UINT(MB_ICONSTOP | MB_TASKMODAL));
}

// The Abort button: No goes on, Yes ends the copy after the read under way.
TEST_F(InstallCopyTest, AbortAsksAndEndsAfterTheRead) {
  std::string data = sample(kInstallCopyBlock * 4, 5);
  spit(disk_ + "/BIG.DA_", compressed(data, 'T'));
  host_queue_answer(button("No"));
  PostMessage(installer().window, WM_COMMAND, kInstallAbortId, 0);
  EXPECT_EQ(install_copy_file(nullptr, "A:\\BIG.DA_", "C:\\WINDOWS\\VELMORA2\\BIG.DAT", true), 0);
  EXPECT_EQ(slurp(installed("BIG.DAT")), data);
  host_queue_answer(button("Yes"));
  PostMessage(installer().window, WM_COMMAND, kInstallAbortId, 0);
  std::filesystem::remove(installed("BIG.DAT"));
  EXPECT_EQ(install_copy_file(nullptr, "A:\\BIG.DA_", "C:\\WINDOWS\\VELMORA2\\BIG.DAT", true), -1);
  EXPECT_EQ(shown_ids(), (std::vector<UINT>{173, 173}));
  EXPECT_FALSE(std::filesystem::exists(installed("BIG.DAT")));
  expect_no_part_files();
}

}  // namespace
