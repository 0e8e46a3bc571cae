// Writes that fail half-way and files that are damaged: the old file stays,
// nothing is half-made, and every damaged file either reads or is refused.
#include <gtest/gtest.h>

#include "picture/picture_globals.h"
#include "resources/resource_ids.h"
#include "platform/base/log.h"
#include "platform/base/bigendian.h"
#include "tests/fileio/riff/riff_fixture.h"

namespace {

TEST_F(RiffTest, FailedWriteLeavesThePreviousFileAsItWas) {
  PictureRecord* p = full_picture();
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  const auto before = read_host_file(file_path());
  paint(&p->pixel_grid, 150, 130, 77);  // changed since
  const struct {
    OSErr err;
    int64_t after;
  } cases[] = {{dskFulErr, 100}, {dskFulErr, 20000}, {ioErr, 61440}, {ioErr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.err) + " after " + std::to_string(c.after));
    vx_files_inject_error(c.err, c.after);
    EXPECT_NE(write_riff_file(p), 0);
    vx_files_clear_injected_errors();
    EXPECT_EQ(read_host_file(file_path()), before);
    EXPECT_EQ(vx_files_open_count(), 0);
    // No temporary file is left beside it.
    std::string cmd = "test $(ls -A '" + dir() + "' | wc -l) -eq 1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  ASSERT_EQ(write_riff_file(p), 0);
  PictureRecord* back = read_path(file_path());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(check(&back->pixel_grid, 150, 130, 77), "");
  free_annotations_of(p);
}

TEST_F(RiffTest, FailedFirstWriteLeavesNoFile) {
  PictureRecord* p = full_picture();
  name_picture(p, file_path("new.rif"));
  vx_files_inject_error(dskFulErr, 5000);
  EXPECT_NE(write_riff_file(p), 0);
  vx_files_clear_injected_errors();
  std::string cmd = "test -z \"$(ls -A '" + dir() + "')\"";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  free_annotations_of(p);
}

TEST_F(RiffTest, ShortAndForeignFilesAreRefused) {
  const std::vector<std::vector<uint8_t>> files = {
      {},
      {0, 2, 0, 0, 0, 1},
      std::vector<uint8_t>(64, 0),     // 0 x 0 picture
      std::vector<uint8_t>(400, 0xFF),
  };
  for (const auto& bytes : files) {
    write_host_file(file_path(), bytes);
    EXPECT_EQ(read_path(file_path()), nullptr) << bytes.size();
    EXPECT_EQ(io_buffer.size, 0);
  }
}

// A header of no rows and no columns is damage, not a lack of memory.
TEST_F(RiffTest, APictureOfNoPixelsIsReportedAsDamaged) {
  write_host_file(file_path(), std::vector<uint8_t>(64, 0));
  vx_log_clear();
  EXPECT_EQ(read_path(file_path()), nullptr);
  EXPECT_TRUE(vx_log_contains("message", std::to_string(res::message::picture_damaged)));
  EXPECT_FALSE(vx_log_contains("message", std::to_string(res::message::no_memory_to_resize)));
  EXPECT_FALSE(vx_log_contains("message", std::to_string(res::message::out_of_memory)));
  EXPECT_EQ(io_buffer.size, 0);
}

TEST_F(RiffTest, NestingDeeperThanTheParentStackIsRefused) {
  PictureRecord* p = open_picture(10, 10);
  ListHead* list = &p->floaters;
  for (int i = 0; i < kRiffNestingLimit + 2; i++) {
    PictureRecord* g = add_floater(list, 0, 0, 0, 0, UInt32(i));
    g->is_group = true;
    list = &g->floaters;
  }
  add_floater(list, 1, 1, 2, 2, 99);
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  PictureRecord* back = read_path(file_path());
  ASSERT_NE(back, nullptr);  // the picture and what fitted are kept
  SInt16 levels = 0;
  for (ListHead* l = &back->floaters; !list_is_empty(l); l = &picture_of_link(l->next)->floaters) levels++;
  EXPECT_LE(levels, kRiffNestingLimit);
}

// Deterministic damage of a real file: byte changes, cuts and length fields
// set to extremes. Each read must answer a picture or none, never crash or
// read outside its buffers (ASan watches).
TEST_F(RiffTest, DamagedFilesReadOrAreRefused) {
  PictureRecord* p = full_picture();
  name_picture(p, file_path("good.rif"));
  ASSERT_EQ(write_riff_file(p), 0);
  const auto good = read_host_file(file_path("good.rif"));
  ASSERT_GT(good.size(), 1000u);
  UInt32 seed = 12345;
  auto rnd = [&]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  int refused = 0, read = 0;
  // The pool's swap file may open on the way; no picture file stays open.
  const int open_before = vx_files_open_count();
  for (int round = 0; round < 120; round++) {
    std::vector<uint8_t> bad = good;
    switch (round % 4) {
      case 0:  // a few random bytes
        for (int i = 0; i < 4; i++) bad[rnd() % bad.size()] = uint8_t(rnd());
        break;
      case 1:  // a cut
        bad.resize(rnd() % bad.size());
        break;
      case 2: {  // a header or directory field set to an extreme
        static const size_t fields[] = {4, 6, 10, 12, 14, 18, 34, 52, 56};
        size_t at = fields[rnd() % 9];
        put_be16(&bad[at], (rnd() & 1) ? 0xFFFF : 0x7FFF);
        break;
      }
      default: {  // a row record's size or coding byte
        size_t at = 320 + 4 * size_t(get_be16(&good[34])) + (rnd() % 2000);
        if (at + 4 < bad.size()) bad[at] = uint8_t(rnd());
        break;
      }
    }
    write_host_file(file_path(), bad);
    PictureRecord* back = read_path(file_path());
    (back ? read : refused)++;
    if (back) {
      read_.pop_back();
      release(back);
    }
    EXPECT_EQ(io_buffer.size, 0);
    EXPECT_LE(vx_files_open_count(), open_before + 1);
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
  free_annotations_of(p);
}

TEST_F(RiffTest, FailedRevertLeavesTheDocumentUntouched) {
  PictureRecord* p = full_picture();
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  p->has_file = true;
  current_picture = p;
  paint(&p->pixel_grid, 150, 130, 55);
  auto bytes = read_host_file(file_path());
  bytes.resize(bytes.size() / 2);
  write_host_file(file_path(), bytes);
  EXPECT_FALSE(revert_document());
  EXPECT_EQ(check(&p->pixel_grid, 150, 130, 55), "");
  EXPECT_EQ(list_count(&p->floaters), 3);
  free_annotations_of(p);
}

TEST_F(RiffTest, RevertReadsTheFileIntoTheDocument) {
  PictureRecord* p = full_picture();
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  p->has_file = true;
  current_picture = p;
  free_annotations_of(p);
  paint(&p->pixel_grid, 150, 130, 55);
  p->changed = true;
  ASSERT_TRUE(revert_document());
  EXPECT_EQ(current_picture, p);
  EXPECT_EQ(check(&p->pixel_grid, 150, 130, 1), "");
  EXPECT_FALSE(p->changed);
  EXPECT_EQ(list_count(&p->floaters), 3);
  EXPECT_EQ(list_count(&p->annotations), 2);
  free_annotations_of(p);
}

}  // namespace
