// The installer's checks: paths and drive types, free space, memory, the
// disk probe, and the disk prompt's loops.
#include <gtest/gtest.h>

#include "installer/install_app.h"
#include "installer/install_checks.h"
#include "installer/install_copy.h"
#include "platform/memory/memory.h"
#include "tests/installer/installer_fixture.h"

namespace {

// Runs each installer check against a headless drive map and disk folder. A test writes a path
// straight into the shared installer() record, calls one check, then compares both the result and
// the ids of the messages it put up. Message records pile up until install_forget_messages clears
// them, so a test that makes several calls clears them in between. Button answers are queued
// before the call that shows the boxes, which takes them in order.
HostAnswer button(const char* text) {
  HostAnswer a;
  a.kind = HostAnswerKind::Button;
  a.text = text;
  return a;
}

class InstallChecksTest : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    // Has to follow the base SetUp, which loads the resource text and resets the installer record;
    // the other way round, the reset would wipe whatever this call stores there.
    load_installer_strings();
    spit(disk_ + "/VELMORIX.EX_", compressed("program", 'E'));
  }
};

TEST_F(InstallChecksTest, StartsWithTheDefaultPaths) {
  EXPECT_STREQ(installer().source, "A:\\");
  EXPECT_STREQ(installer().destination, "C:\\WINDOWS\\VELMORA2");
  ASSERT_EQ(installer().groups.size(), 2u);
  EXPECT_EQ(installer().groups[0].disk_label, "Tessmark Velmorix, Installation Disk 1");
  EXPECT_EQ(installer().groups[1].entries.back().name, "VELMORIX.SET");
}

TEST_F(InstallChecksTest, SourcePathAndDriveRules) {
  // E: and F: share A:'s folder, so these cases differ by drive type alone: CD-ROM and network
  // pass like the removable A:, while C: is refused with 176. Q: is not mapped and gives 178, and
  // a string without a letter followed by a colon gives 179.
  vx_dos_map_drive('E', disk_, DRIVE_CDROM);
  vx_dos_map_drive('F', disk_, DRIVE_REMOTE);
  struct Case {
    const char* source;
    bool ok;
    UINT message;
  } cases[] = {{"A:\\", true, 0},        {"E:\\", true, 0},         {"F:\\", true, 0},
               {"A", false, 179},        {":\\A", false, 179},      {"Q:\\", false, 178},
               {"a:\\", true, 0},        {"C:\\", false, 176}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    install_forget_messages();
    std::strcpy(installer().source, c.source);
    EXPECT_EQ(validate_install_source(), c.ok);
    // A passing check must also be silent, and a failing one must show exactly one box, so an
    // extra message fails the case too.
    EXPECT_EQ(shown_ids(), c.ok ? std::vector<UINT>{} : std::vector<UINT>{c.message});
  }
  // The texts, with the values formatted in.
  std::strcpy(installer().source, "C:\\");
  install_forget_messages();
  validate_install_source();
  EXPECT_EQ(install_messages_shown().at(0).text, "Please insert Tessmark Velmorix, Installation Disk 1 into drive C.");
  EXPECT_EQ(install_messages_shown().at(0).type, UINT(MB_ICONEXCLAMATION | MB_TASKMODAL));
}

TEST_F(InstallChecksTest, DestinationMustBeAFixedOrNetworkDriveWithRoom) {
  vx_dos_map_drive('F', root_ + "/root", DRIVE_REMOTE);
  // The limit is 6 x 1024 x 1024 = 6291456 bytes: that much passes and one byte less gives 175.
  // The 1 << 40 case becomes 0 if cut to 32 bits, so it catches a narrowed comparison.
  struct Case {
    const char* destination;
    int64_t free;
    bool ok;
    UINT message;
  } cases[] = {{"C:\\WINDOWS\\VELMORA2", 6291456, true, 0}, {"C:\\WINDOWS\\VELMORA2", 6291455, false, 175},
               {"F:\\VELMORA2", 7000000, true, 0},        {"A:\\VELMORA2", 7000000, false, 177},
               {"VELMORA2", 7000000, false, 179},         {"C:\\WINDOWS\\VELMORA2", int64_t(1) << 40, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.destination) + " " + std::to_string(c.free));
    install_forget_messages();
    vx_dos_set_free_bytes('C', c.free);
    vx_dos_set_free_bytes('F', c.free);
    std::strcpy(installer().destination, c.destination);
    EXPECT_EQ(validate_install_destination(), c.ok);
    EXPECT_EQ(shown_ids(), c.ok ? std::vector<UINT>{} : std::vector<UINT>{c.message});
  }
  install_forget_messages();
  vx_dos_set_free_bytes('C', 100);
  std::strcpy(installer().destination, "C:\\WINDOWS\\VELMORA2");
  validate_install_destination();
  EXPECT_EQ(install_messages_shown().at(0).text,
            "Your C drive does not have enough space to install Velmorix.  Choose another hard drive or make space "
            "available.");
}

// The memory figure comes from the heap budget (VELMORIX_HEAP): 3,145,728 bytes pass.
TEST_F(InstallChecksTest, MemoryProbeFollowsTheBudget) {
  // Kept so that the last line can put it back. The checks between are EXPECTs, which carry on
  // after a failure, so the restore is still reached.
  uint64_t before = vx_heap_budget();
  vx_heap_set_budget(3145728);
  EXPECT_EQ(probe_install_memory(), 3145728u);
  EXPECT_GE(probe_install_memory(), kInstallMinMemory);
  // 3145728 - 4096 = 3141632, which must already fall below the minimum.
  vx_heap_set_budget(3145728 - 4096);
  EXPECT_LT(probe_install_memory(), kInstallMinMemory);
  // Without TOOLHELP, DPMI answers the same figure.
  vx_builtin_module_set_resident("TOOLHELP", false);
  EXPECT_EQ(probe_install_memory(), 3145728u - 4096);
  vx_heap_set_budget(before);
}

TEST_F(InstallChecksTest, DiskProbeUsesTheCompressedName) {
  EXPECT_TRUE(probe_install_disk(installer().groups[0]));
  std::strcpy(installer().source, "A:");  // a backslash is added
  EXPECT_TRUE(probe_install_disk(installer().groups[0]));
  EXPECT_FALSE(probe_install_disk(installer().groups[1]));  // VELMORA.PO_ is not on this disk
  // The mapped drive is a live host folder, so the next probe sees the new file without any
  // remapping.
  spit(disk_ + "/VELMORA.PO_", compressed("portfolio", 'R'));
  EXPECT_TRUE(probe_install_disk(installer().groups[1]));
}

// OK without the disk asks again; Cancel, then No, asks again; Cancel, then Yes, stops.
TEST_F(InstallChecksTest, DiskPromptLoops) {
  const InstallFileGroup& two = installer().groups[1];
  host_queue_answer(button("OK"));
  host_queue_answer(button("Cancel"));
  host_queue_answer(button("No"));
  host_queue_answer(button("Cancel"));
  host_queue_answer(button("Yes"));
  EXPECT_EQ(prompt_for_install_disk(&two), 2);
  // One box for each answer: 140 takes OK and comes back, 140 takes Cancel, 172 takes No, 140
  // takes Cancel, 172 takes Yes. The result 2 means stop; 1 means go on.
  EXPECT_EQ(shown_ids(), (std::vector<UINT>{140, 140, 172, 140, 172}));
  EXPECT_EQ(install_messages_shown()[0].text, "Please insert Tessmark Velmorix, Installation Disk 2 into Drive A.");
  EXPECT_EQ(install_messages_shown()[0].type, UINT(MB_ICONEXCLAMATION | MB_OKCANCEL | MB_TASKMODAL));
  EXPECT_EQ(install_messages_shown()[2].type, UINT(MB_ICONSTOP | MB_YESNO | MB_TASKMODAL));
  install_forget_messages();
  spit(disk_ + "/VELMORA.PO_", compressed("portfolio", 'R'));
  host_queue_answer(button("OK"));
  EXPECT_EQ(prompt_for_install_disk(&two), 1);
  // The single queued OK belongs to the call before, so a null group has to give 1 without an
  // answer.
  EXPECT_EQ(prompt_for_install_disk(nullptr), 1);
}

TEST_F(InstallChecksTest, DirectoriesAreMadeLevelByLevel) {
  EXPECT_TRUE(install_make_directory_path("C:\\WINDOWS\\VELMORA2\\DEEP\\ER"));
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/root/WINDOWS/VELMORA2/DEEP/ER"));
  EXPECT_TRUE(install_make_directory_path("C:\\WINDOWS\\VELMORA2\\"));  // existing levels are fine
  std::strcpy(installer().sessions, "C:\\WINDOWS\\VELMORA2\\SESSIONS");
  EXPECT_TRUE(make_sessions_directory());
  EXPECT_TRUE(make_sessions_directory());  // error 5: it exists
  // This call makes just the last level. SESSIONS worked because VELMORA2 was there from the calls
  // above; here the parents are missing, so it fails, and without a message.
  std::strcpy(installer().sessions, "C:\\NOWHERE\\AT\\ALL");
  EXPECT_FALSE(make_sessions_directory());
  EXPECT_TRUE(shown_ids().empty());
}

}  // namespace
