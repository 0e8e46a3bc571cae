// The TIFF writer: what libtiff's tools and Python's imaging library read
// back, and the strip plan and entries in the bytes.
#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "tests/fileio/formats/tiff_builder.h"

namespace {

// Writes pictures with write_tiff and judges the file by what other programs and read_tiff make of
// it, and by the bytes themselves. picture_of ties a picture to the path it will be written to, so
// each test reads back that same path. The entry helper finds a tag in the first directory, for
// checks on layout that a pixel comparison would miss.
class TiffWriteTest : public FormatTest {
 protected:
  // The value field of the entry with `tag`, and its type and count.
  static uint32_t entry(const std::vector<uint8_t>& f, uint16_t tag, uint16_t* type = nullptr,
                        uint32_t* count = nullptr) {
    const uint32_t dir = get_le32(&f[4]);
    for (uint32_t i = 0, n = get_le16(&f[dir]); i < n; ++i) {
      const uint8_t* e = &f[dir + 2 + 12 * i];
      // Reads the file as little-endian throughout. A tag that is not found records a failure and
      // gives 0, and leaves type and count as they were.
      if (get_le16(e) != tag) continue;
      if (type) *type = get_le16(e + 2);
      if (count) *count = get_le32(e + 4);
      // Takes all four bytes, so a single SHORT comes out right only if the two bytes after it are
      // zero.
      return get_le32(e + 8);
    }
    ADD_FAILURE() << "no tag " << tag;
    return 0;
  }
};

TEST_F(TiffWriteTest, OutsideReadersSeeEveryPixel) {
  const RgbImage im = pattern(150, 70);
  PictureRecord* p = picture_of(im, file_path("out.tif"));
  ASSERT_EQ(write_tiff(p), 0);
  EXPECT_EQ(compare(p, pil_read(file_path("out.tif"))), "");
  ASSERT_TRUE(run("tiffinfo -D '" + file_path("out.tif") + "'"));
  // libtiff copies it without complaint and reads the same pixels after.
  ASSERT_TRUE(run("tiffcp -c lzw:2 '" + file_path("out.tif") + "' '" + file_path("copy.tif") + "'"));
  EXPECT_EQ(compare(p, pil_read(file_path("copy.tif"))), "");
  EXPECT_EQ(compare(read_with(read_tiff, file_path("out.tif")), im), "");
}

TEST_F(TiffWriteTest, FloatersAreCompositedIntoTheFile) {
  const RgbImage im = pattern(60, 40);
  PictureRecord* p = picture_of(im, file_path("fl.tif"));
  PoolTest::add_floater(p, Rect{5, 7, 25, 37}, 3);
  ASSERT_EQ(write_tiff(p), 0);
  const RgbImage back = pil_read(file_path("fl.tif"));
  ASSERT_EQ(back.width, 60);
  // The Rect is top, left, bottom, right, so the floater starts at column 7, row 5, and picture
  // pixel (10, 10) is its pixel (3, 5). The mask drops the top byte, which the RGB file does not
  // carry.
  EXPECT_EQ(back.at(10, 10), test_pixel(10 - 7, 10 - 5, 3) & 0xFFFFFF);
  EXPECT_EQ(back.at(1, 1), im.at(1, 1));
}

TEST_F(TiffWriteTest, StripPlanAndEntries) {
  // The expected strips hold as many rows as fit in 12,000 bytes, but at least one: 3,000-byte
  // rows give 4, 90-byte rows give 133 and 15,000-byte rows give 1. At width 22,000 a strip is
  // 66,000 bytes, too many for a SHORT, so the counts become LONG.
  const struct {
    int width, height;
    uint32_t rows_per_strip, strips;
    bool long_counts;
  } cases[] = {{1000, 9, 4, 3, false}, {5000, 2, 1, 2, false}, {30, 20, 133, 1, false}, {30, 300, 133, 3, false},
               {22000, 2, 1, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    RgbImage im = pattern(c.width, c.height);
    PictureRecord* p = picture_of(im, file_path("plan.tif"));
    ASSERT_EQ(write_tiff(p), 0);
    const auto f = read_host_file(file_path("plan.tif"));
    ASSERT_EQ(get_le16(&f[8]), 14);
    EXPECT_EQ(entry(f, 278), c.rows_per_strip);
    uint16_t type = 0;
    uint32_t count = 0;
    const uint32_t offsets = entry(f, 273, &type, &count);
    EXPECT_EQ(count, c.strips);
    // Each strip takes 4 bytes for its offset and 2 or 4 for its count. This room is kept even for
    // one strip, whose data then start at 210.
    const uint32_t data_at = 204 + (c.long_counts ? 8 : 6) * c.strips;
    // One strip: the offset stands in the entry.
    EXPECT_EQ(offsets, c.strips == 1 ? data_at : 204u);
    entry(f, 279, &type, &count);
    EXPECT_EQ(type, c.long_counts ? 4 : 3);
    EXPECT_EQ(f.size(), data_at + size_t(c.width) * c.height * 3);
    // 72 pixels per inch as 720,000 / 10,000.
    EXPECT_EQ(get_le32(&f[182]), 720000u);
    EXPECT_EQ(get_le32(&f[186]), 10000u);
    EXPECT_EQ(compare(p, pil_read(file_path("plan.tif"))), "");
    close_picture(p);
  }
}

TEST_F(TiffWriteTest, AFullDiskLeavesNoFile) {
  PictureRecord* p = picture_of(pattern(200, 100), file_path("full.tif"));
  vx_files_inject_error(dskFulErr, 30000);
  vx_log_clear();
  EXPECT_EQ(write_tiff(p), 1);
  // Cleared before the checks, so the injected error does not carry over into later file work.
  vx_files_clear_injected_errors();
  EXPECT_TRUE(message_shown(res::message::file_not_written_disk_full));
  // The part already written must be deleted, and the next check makes sure the failed write
  // closed its file too.
  EXPECT_FALSE(run("test -e '" + file_path("full.tif") + "'"));
  EXPECT_EQ(vx_files_open_count(), 0);
}

}  // namespace
