// A save cut short after its new file is complete (as by a crash) never
// costs the picture: the old file stays whole under its name, and what the
// save left beside it is kept and named to the user, never thrown away.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/log.h"
#include "tests/fileio/riff/riff_fixture.h"

namespace {

bool interrupt_now() { return true; }

struct InterruptedSave {
  InterruptedSave() { save_interruption_hook = interrupt_now; }
  ~InterruptedSave() { save_interruption_hook = nullptr; }
};

std::vector<std::string> folder_listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(RiffTest, ASaveCutShortKeepsTheOldFileAndTheNextSaveKeepsWhatItLeft) {
  PictureRecord* p = full_picture();
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  const auto first = read_host_file(file_path());
  paint(&p->pixel_grid, 150, 130, 77);
  {
    InterruptedSave cut;
    EXPECT_NE(write_riff_file(p), 0);
  }
  // The old file is whole under its name; the complete new one lies beside it.
  EXPECT_EQ(read_host_file(file_path()), first);
  EXPECT_EQ(folder_listing(dir()), (std::vector<std::string>{"pic.rif", "~save~pic.rif"}));
  const auto left = read_host_file(dir() + "/~save~pic.rif");
  // The next save keeps the leftover under a name of its own and says so.
  vx_log_clear();
  ASSERT_EQ(write_riff_file(p), 0);
  EXPECT_TRUE(vx_log_contains("message", "300"));
  EXPECT_EQ(folder_listing(dir()), (std::vector<std::string>{"pic.rif", "pic.rif recovered"}));
  EXPECT_EQ(read_host_file(dir() + "/pic.rif recovered"), left);
  PictureRecord* back = read_path(file_path());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(check(&back->pixel_grid, 150, 130, 77), "");
  // A second leftover does not take the first one's name.
  {
    InterruptedSave cut;
    EXPECT_NE(write_riff_file(p), 0);
  }
  ASSERT_EQ(write_riff_file(p), 0);
  EXPECT_EQ(folder_listing(dir()), (std::vector<std::string>{"pic.rif", "pic.rif recovered", "pic.rif recovered 2"}));
  free_annotations_of(p);
}

TEST_F(RiffTest, OpeningAPictureKeepsWhatAnInterruptedSaveLeft) {
  PictureRecord* p = full_picture();
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  {
    InterruptedSave cut;
    EXPECT_NE(write_riff_file(p), 0);
  }
  vx_log_clear();
  const FSSpec spec = spec_for_path(file_path());
  EXPECT_TRUE(keep_unfinished_save(spec.vRefNum, spec.parID, spec.name));
  EXPECT_TRUE(vx_log_contains("message", "300"));
  EXPECT_EQ(folder_listing(dir()), (std::vector<std::string>{"pic.rif", "pic.rif recovered"}));
  // Nothing is left to keep the second time.
  EXPECT_FALSE(keep_unfinished_save(spec.vRefNum, spec.parID, spec.name));
  free_annotations_of(p);
}

TEST_F(RiffTest, LongNamesThatDifferOnlyAtTheEndSaveThroughTheirOwnTemporaryFiles) {
  const char* names[] = {"a picture with a long name 1.rif", "a picture with a long name 2.rif"};
  PictureRecord* p = full_picture();
  std::vector<std::vector<uint8_t>> kept;
  for (const char* n : names) {
    name_picture(p, file_path(n));
    InterruptedSave cut;
    EXPECT_NE(write_riff_file(p), 0);
  }
  // Two leftovers, one for each name, both within the 31-character limit.
  int leftovers = 0;
  for (const std::string& n : folder_listing(dir())) {
    if (n.rfind("~save~", 0) != 0) continue;
    ++leftovers;
    EXPECT_LE(n.size(), 31u) << n;
  }
  EXPECT_EQ(leftovers, 2);
  free_annotations_of(p);
}

}  // namespace
