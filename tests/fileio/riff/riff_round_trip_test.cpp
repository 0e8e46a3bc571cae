// Native files written and read back: pixels, wet layer, paper colour,
// outlines, annotations and the floater tree with every attribute.
#include <gtest/gtest.h>

#include "fileio/raster_stream.h"
#include "picture/floater_walk.h"
#include "platform/base/bigendian.h"
#include "selection/model/outline_set.h"
#include "tests/fileio/riff/riff_fixture.h"
#include "tests/fileio/riff/same_documents.h"

namespace {

TEST_F(RiffTest, EverythingSurvivesCompressedAndUncompressed) {
  for (bool uncompressed : {false, true}) {
    SCOPED_TRACE(uncompressed ? "uncompressed" : "compressed");
    PictureRecord* p = full_picture();
    p->save_uncompressed = uncompressed;
    name_picture(p, file_path());
    ASSERT_EQ(write_riff_file(p), 0);
    PictureRecord* back = read_path(file_path());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->save_uncompressed, uncompressed);
    expect_same_documents(p, back);
    ASSERT_NE(back->current_floater, nullptr);
    EXPECT_TRUE(back->floater_selected);
    EXPECT_EQ(back->selection_rect.top, 100);
    // The group's bounds are its members' union.
    PictureRecord* g = picture_of_link(back->floaters.next->next);
    ASSERT_TRUE(g->is_group);
    EXPECT_EQ(g->selection_rect.top, 40);
    EXPECT_EQ(g->selection_rect.right, 250);
    free_annotations_of(p);
    close_picture(p);
  }
}

TEST_F(RiffTest, CompressionPaysOnSmoothImagesAndFilesKeepTheirFinderType) {
  PictureRecord* p = open_picture(130, 150);
  std::vector<UInt32> row(150);
  for (SInt32 y = 0; y < 130; y++) {
    for (SInt32 x = 0; x < 150; x++) row[size_t(x)] = 0xFF000000u | UInt32(x) << 16 | UInt32(y) << 8 | 0x40;
    tile_grid_write_row(&p->pixel_grid, y, 0, 150, row.data());
  }
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  auto bytes = read_host_file(file_path());
  EXPECT_LT(bytes.size(), 150u * 130u * 4u / 8u);
  FInfo info{};
  FSSpec spec = spec_for_path(file_path());
  ASSERT_EQ(HGetFInfo(spec.vRefNum, spec.parID, spec.name, &info), noErr);
  EXPECT_EQ(info.fdType, FOURCC("RIFF"));
  EXPECT_EQ(info.fdCreator, FOURCC("QVE5"));
  PictureRecord* back = read_path(file_path());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->picture_paper_color, p->picture_paper_color);
  expect_same_documents(p, back);
}

TEST_F(RiffTest, OneColourPictureAndNoFloaters) {
  PictureRecord* p = open_picture(40, 33);
  std::vector<UInt32> row(33, 0xFF808080u);
  for (SInt32 y = 0; y < 40; y++) tile_grid_write_row(&p->pixel_grid, y, 0, 33, row.data());
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  auto bytes = read_host_file(file_path());
  ASSERT_GE(bytes.size(), 64u);
  EXPECT_EQ(get_be32(&bytes[56]), 0u);      // no next image
  EXPECT_GT(get_be16(&bytes[34]), 0);       // a table of its own
  PictureRecord* back = read_path(file_path());
  ASSERT_NE(back, nullptr);
  expect_same_documents(p, back);
}

TEST_F(RiffTest, HeaderAndChunkLayoutByteForByte) {
  PictureRecord* p = open_picture(1, 2);
  UInt32 px[2] = {0xFF112233u, 0x80445566u};
  tile_grid_write_row(&p->pixel_grid, 0, 0, 2, px);
  p->save_uncompressed = true;
  p->picture_paper_color = 0x00A1B2C3;
  p->pixels_per_unit = 72.5f;
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  auto f = read_host_file(file_path());
  std::vector<uint8_t> header = {
      0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02,  // version, rows 1, columns 2
      0x00, 0x03, 0x00, 0x07, 0x01, 0x00,              // flags main|uncompressed, kind 7, levels 256
      0x00, 0x00, 0x01, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // block 0 at 320
      0x00, 0x48, 0x80, 0x00,                          // 72.5 as 16.16
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // N 0, top, left
      0x3F, 0xE6, 0x66, 0x66,                          // 1.8
      0, 0, 0, 0, 0, 0, 0, 0,                          // no wet rectangle
      0x00, 0x00, 0x01, 0x48,                          // directory at 328
      0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_GE(f.size(), 328u + 4u);
  EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 64), header);
  for (int i = 0; i < 256; i++) EXPECT_EQ(f[size_t(64 + i)], i);
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 320, f.begin() + 328),
            (std::vector<uint8_t>{0xFF, 0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66}));
  // 'PCOL' "Paper Color": entry 18 + name field 12 + data 4.
  std::vector<uint8_t> pcol = {0, 0, 0, 34, 'P', 'C', 'O', 'L', 0, 0, 0, 30, 0, 0, 0, 4, 0, 12,
                               11, 'P', 'a', 'p', 'e', 'r', ' ', 'C', 'o', 'l', 'o', 'r',
                               0x00, 0xA1, 0xB2, 0xC3};
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 328, f.begin() + 328 + 34), pcol);
  // 'QVKT' "Friskets" (name field 10) with the 8-byte empty set, then 'ANNO' "Annotations" (12) empty.
  size_t at = 328 + 34;
  EXPECT_EQ(get_be32(&f[at]), 18u + 10u + 8u);
  EXPECT_EQ(get_be32(&f[at + 4]), FOURCC("QVKT"));
  EXPECT_EQ(get_be16(&f[at + 16]), 10);
  EXPECT_EQ(get_be32(&f[at + 28]), UInt32(kOutlineSetMagic));
  at += 36;
  EXPECT_EQ(get_be32(&f[at]), 18u + 12u);
  EXPECT_EQ(get_be32(&f[at + 4]), FOURCC("ANNO"));
  EXPECT_EQ(get_be32(&f[at + 12]), 0u);
  at += 30;
  EXPECT_EQ(get_be32(&f[at]), 0u);  // the directory's end
  EXPECT_EQ(f.size(), at + 4);
}

TEST_F(RiffTest, FloaterAfterMembersClosesTheGroupAndFeatherIsLittleEndian) {
  PictureRecord* p = open_picture(20, 20);
  PictureRecord* g = add_floater(&p->floaters, 0, 0, 0, 0, 1);
  g->is_group = true;
  add_floater(&g->floaters, 1, 1, 3, 3, 2);
  PictureRecord* after = add_floater(&p->floaters, 2, 2, 4, 4, 3);
  after->is_feathered = true;
  after->feather_radius_fixed = 0x00012345;
  name_picture(p, file_path());
  ASSERT_EQ(write_riff_file(p), 0);
  auto f = read_host_file(file_path());
  // Walk the chain to the third floater image and look at its feather bytes.
  size_t base = 0;
  for (int i = 0; i < 3; i++) base += get_be32(&f[base + 56]);
  EXPECT_EQ(get_be16(&f[base + 8]) & kImageFloater, kImageFloater);
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + base + 60, f.begin() + base + 64),
            (std::vector<uint8_t>{0x45, 0x23, 0x01, 0x00}));
  PictureRecord* back = read_path(file_path());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(list_count(&back->floaters), 2);
  PictureRecord* bg = picture_of_link(back->floaters.next);
  EXPECT_EQ(list_count(&bg->floaters), 1);
  EXPECT_EQ(picture_of_link(back->floaters.prev)->feather_radius_fixed, 0x00012345);
}

}  // namespace
