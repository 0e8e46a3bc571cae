// PICT files: ours read back by ImageMagick pixel for pixel, ImageMagick's
// and netpbm's drawn by our reader, bands on a small pool, and the row
// coding the writer chooses.
#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "tests/fileio/formats/format_fixture.h"

namespace {

class PictTest : public FormatTest {
 protected:
  // ImageMagick's reading of a PICT file, through a PPM.
  RgbImage magick_read(const std::string& path) {
    const std::string ppm = path + ".ppm";
    EXPECT_TRUE(run("convert 'PICT:" + path + "' -depth 8 'ppm:" + ppm + "'"));
    return read_ppm(ppm);
  }
};

TEST_F(PictTest, WrittenFilesReadBackInImageMagickAndHere) {
  for (int width : {1, 2, 63, 100}) {
    SCOPED_TRACE(width);
    const RgbImage im = pattern(width, 37);
    PictureRecord* p = picture_of(im, file_path("out.pct"));
    ASSERT_EQ(write_pict_file(p), 0);
    EXPECT_EQ(compare(p, magick_read(file_path("out.pct"))), "");
    PictureRecord* back = read_with(read_pict_file, file_path("out.pct"));
    // A picture one pixel wide is not read back: the reader wants two.
    if (width == 1) {
      EXPECT_EQ(back, nullptr);
      close_picture(p);
      continue;
    }
    EXPECT_EQ(compare(back, im), "");
    // Not the extended header: the default resolution.
    if (back) EXPECT_EQ(back->pixels_per_unit, 72.0f);
    close_picture(p);
  }
}

TEST_F(PictTest, RowCodingAndSizes) {
  // One pixel: 4 row bytes, unpacked.
  PictureRecord* one = picture_of(pattern(1, 3), file_path("one.pct"));
  ASSERT_EQ(write_pict_file(one), 0);
  auto f = read_host_file(file_path("one.pct"));
  EXPECT_EQ(get_be16(&f[512]), uint16_t(f.size()));
  EXPECT_EQ(get_be32(&f[512 + 16]), f.size());
  EXPECT_EQ(f[512 + 122], 0xFF);  // the mask byte of the first pixel, as it stands
  EXPECT_EQ(f.size(), 512u + 122 + 3 * 4 + 2);
  EXPECT_EQ(get_be16(&f[f.size() - 2]), 0x00FF);
  // 63 pixels: 252 row bytes, a two-byte packed length.
  RgbImage flat(pattern(63, 2));
  std::fill(flat.rgb.begin(), flat.rgb.end(), 9);
  PictureRecord* wide = picture_of(flat, file_path("wide.pct"));
  ASSERT_EQ(write_pict_file(wide), 0);
  f = read_host_file(file_path("wide.pct"));
  const uint16_t n = get_be16(&f[512 + 122]);
  EXPECT_LT(n, 20);
  EXPECT_EQ(f.size(), 512u + 122 + 2 * (2 + n) + 2);
}

TEST_F(PictTest, WriterBandsOf262144Bytes) {
  const RgbImage im = pattern(100, 700);  // bands of 655 rows
  PictureRecord* p = picture_of(im, file_path("bands.pct"));
  ASSERT_EQ(write_pict_file(p), 0);
  const auto f = read_host_file(file_path("bands.pct"));
  EXPECT_EQ(get_be16(&f[512 + 64]), 655);  // the first band's bounds
  // The second band's record names rows 655 to 700.
  bool found = false;
  for (size_t i = 512 + 122; i + 70 < f.size() && !found; i += 2)
    if (get_be16(&f[i]) == 0x009A && get_be32(&f[i + 2]) == 0xFF && get_be16(&f[i + 60]) == 655) {
      found = true;
      EXPECT_EQ(get_be16(&f[i + 64]), 700);
      EXPECT_EQ(get_be16(&f[i + 12]), 45);
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(compare(p, magick_read(file_path("bands.pct"))), "");
  EXPECT_EQ(compare(read_with(read_pict_file, file_path("bands.pct")), im), "");
}

TEST_F(PictTest, OutsideFilesAreDrawnPixelForPixel) {
  const RgbImage im = pattern(45, 23);
  write_ppm(file_path("src.ppm"), im);
  ASSERT_TRUE(run("convert '" + file_path("src.ppm") + "' 'PICT:" + file_path("im.pct") + "'"));
  EXPECT_EQ(compare(read_with(read_pict_file, file_path("im.pct")), magick_read(file_path("im.pct"))), "");
  // netpbm writes 8-bit colour-table pictures.
  ASSERT_TRUE(run("pnmquant 200 '" + file_path("src.ppm") + "' > '" + file_path("q.ppm") + "'"));
  ASSERT_TRUE(run("ppmtopict '" + file_path("q.ppm") + "' > '" + file_path("netpbm.pct") + "'"));
  EXPECT_EQ(compare(read_with(read_pict_file, file_path("netpbm.pct")), read_ppm(file_path("q.ppm"))), "");
  SInt16 h = 0, w = 0;
  SInt16 ref = open_path(file_path("netpbm.pct"), fsRdPerm);
  read_pict_frame(ref, &h, &w);
  FSClose(ref);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(w, 45);
}

TEST_F(PictTest, ASmallPoolReadsInSeveralBands) {
  const RgbImage im = pattern(1100, 700);
  // Bands hold half the pool's pixels: this picture needs two at least.
  ASSERT_LT(int64_t(tiles_allocated) * 14400 / 2, 1100 * 700);
  PictureRecord* p = picture_of(im, file_path("big.pct"));
  ASSERT_EQ(write_pict_file(p), 0);
  close_picture(p);
  PictureRecord* back = read_with(read_pict_file, file_path("big.pct"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(compare(back, im), "");
}

TEST_F(PictTest, AFileCutShortIsWhiteBelowAndSaysSo) {
  const RgbImage im = pattern(40, 30);
  PictureRecord* p = picture_of(im, file_path("cut.pct"));
  ASSERT_EQ(write_pict_file(p), 0);
  auto f = read_host_file(file_path("cut.pct"));
  f.resize(512 + 122 + (f.size() - 512 - 122) / 2);
  write_host_file(file_path("cut.pct"), f);
  PictureRecord* back = read_with(read_pict_file, file_path("cut.pct"));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(message_shown(res::message::file_ended_early));
  EXPECT_EQ(px(back, 5, 2) & 0xFFFFFF, im.at(5, 2));
  EXPECT_EQ(px(back, 5, 29), 0x00FFFFFFu);
  // A frame of one pixel reads nothing and says nothing.
  write_host_file(file_path("tiny.pct"), std::vector<uint8_t>(512 + 10 + 2, 0));
  EXPECT_EQ(read_with(read_pict_file, file_path("tiny.pct")), nullptr);
}

}  // namespace
