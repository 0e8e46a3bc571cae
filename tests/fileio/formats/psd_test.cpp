// Photoshop documents: ImageMagick's (raw and RLE, RGB with alpha,
// greyscale) read pixel for pixel, ours read back by ImageMagick and PIL,
// and the layout, resolution and damage rules.
#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "tests/fileio/formats/format_fixture.h"

namespace {

class PsdTest : public FormatTest {
 protected:
  // A data-form file by hand: header, one resolution block (optional), an
  // optional layer section, raw planes.
  static std::vector<uint8_t> hand_psd(uint16_t channels, uint32_t rows, uint32_t cols, uint16_t mode,
                                       const std::vector<std::vector<uint8_t>>& planes, uint32_t res_fixed = 0,
                                       uint16_t unit = 1, uint32_t layer_bytes = 0, uint16_t compression = 0) {
    Bytes b;
    b.big = true;
    b.u32(0x38425053).u16(1).u16(0).u32(0).u16(channels).u32(rows).u32(cols).u16(8).u16(mode).u32(0);
    Bytes r;
    r.big = true;
    // A block of odd size first, with a name, to be walked over.
    r.u32(0x3842494D).u16(1006).u8(3).u8('a').u8('b').u8('c').u32(3).u8(1).u8(2).u8(3).u8(0);
    if (res_fixed) r.u32(0x3842494D).u16(1005).u16(0).u32(16).u32(res_fixed).u16(unit).u16(unit).u32(res_fixed).u16(unit).u16(unit);
    b.u32(uint32_t(r.size())).raw(r.b);
    b.u32(layer_bytes);
    for (uint32_t i = 0; i < layer_bytes; ++i) b.u8(0xEE);
    b.u16(compression);
    for (auto& p : planes) b.raw(p);
    return b.b;
  }
};

TEST_F(PsdTest, ImageMagickFilesReadPixelForPixel) {
  const RgbImage im = pattern(45, 23);
  write_ppm(file_path("src.ppm"), im);
  const struct {
    const char* leaf;
    const char* options;
  } cases[] = {{"raw.psd", "-compress None"}, {"rle.psd", "-compress RLE"},
               {"grey.psd", "-colorspace Gray -compress RLE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    const std::string path = file_path(c.leaf);
    ASSERT_TRUE(run("convert '" + file_path("src.ppm") + "' " + c.options + " 'psd:" + path + "'"));
    EXPECT_EQ(compare(read_with(read_psd_file_data, path), pil_read(path)), "");
  }
  // RGB with alpha: the fourth channel is the mask.
  const std::string alpha = file_path("alpha.psd");
  ASSERT_TRUE(pil("im = Image.open(src).convert('RGBA'); im.putalpha(Image.linear_gradient('L').resize(im.size)); "
                  "im.save(dst + '.png')",
                  file_path("src.ppm"), alpha));
  ASSERT_TRUE(run("convert '" + alpha + ".png' -compress RLE 'psd:" + alpha + "'"));
  PictureRecord* p = read_with(read_psd_file_data, alpha);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(compare(p, im), "");
  EXPECT_LT(px(p, 3, 0) >> 24, 16u);
  EXPECT_GT(px(p, 3, 22) >> 24, 200u);
  EXPECT_TRUE(p->mask_made_otherwise);
}

TEST_F(PsdTest, WrittenFilesReadBackOutside) {
  const RgbImage im = pattern(37, 21);
  for (bool mask : {false, true}) {
    SCOPED_TRACE(mask);
    PictureRecord* p = picture_of(im, file_path("out.psd"));
    ASSERT_EQ(write_psd_file(p, mask, true), 0);
    const auto f = read_host_file(file_path("out.psd"));
    EXPECT_EQ(f.size(), 68u + (mask ? 4u : 3u) * 37 * 21);
    EXPECT_EQ(compare(p, pil_read(file_path("out.psd"))), "");
    const std::string ppm = file_path("magick.ppm");
    ASSERT_TRUE(run("convert 'psd:" + file_path("out.psd") + "[0]' -alpha off -depth 8 'ppm:" + ppm + "'"));
    EXPECT_EQ(compare(p, read_ppm(ppm)), "");
    PictureRecord* back = read_with(read_psd_file_data, file_path("out.psd"));
    EXPECT_EQ(compare(back, im), "");
    close_picture(p);
  }
}

TEST_F(PsdTest, ResolutionUnitsRoundTrip) {
  // 28.35 per centimetre reads as 72.009 per inch, unit centimetres.
  write_host_file(file_path("cm.psd"), hand_psd(1, 1, 2, 1, {{10, 20}}, uint32_t(28.35 * 65536 + 0.5), 2));
  PictureRecord* p = read_with(read_psd_file_data, file_path("cm.psd"));
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->pixels_per_unit, 72.009f, 0.001f);
  EXPECT_EQ(p->resolution_unit, 2);
  // 72 per inch with unit centimetres: written as 72 / 2.54 in 16.16, read back as 72.
  PictureRecord* q = picture_of(pattern(5, 5), file_path("q.psd"));
  q->resolution_unit = 2;
  ASSERT_EQ(write_psd_file(q, false, true), 0);
  const auto f = read_host_file(file_path("q.psd"));
  EXPECT_EQ(get_be32(&f[46]), uint32_t(72.0f / 2.54f * 65536.0f + 0.5f));
  EXPECT_EQ(get_be16(&f[50]), 2);
  PictureRecord* back = read_with(read_psd_file_data, file_path("q.psd"));
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(back->pixels_per_unit, 72.0f, 0.001f);
  EXPECT_EQ(back->resolution_unit, 2);
  // No resolution block: 72 per inch.
  write_host_file(file_path("none.psd"), hand_psd(1, 1, 2, 1, {{10, 20}}));
  PictureRecord* n = read_with(read_psd_file_data, file_path("none.psd"));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->pixels_per_unit, 72.0f);
}

TEST_F(PsdTest, ChannelsLayersAndGrey) {
  // Six RGB channels: 1 to 4 used, 5 and 6 skipped; behind a layer section.
  std::vector<std::vector<uint8_t>> six = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 9}, {9, 9}};
  write_host_file(file_path("six.psd"), hand_psd(6, 1, 2, 3, six, 0, 1, 10));
  PictureRecord* p = read_with(read_psd_file_data, file_path("six.psd"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(px(p, 0, 0), 0x07010305u);
  EXPECT_EQ(px(p, 1, 0), 0x08020406u);
  // Grey v is v in all three; multichannel too.
  for (uint16_t mode : {1, 7}) {
    write_host_file(file_path("grey.psd"), hand_psd(1, 1, 2, mode, {{0x33, 0x99}}));
    PictureRecord* g = read_with(read_psd_file_data, file_path("grey.psd"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(px(g, 1, 0), 0xFF999999u);
  }
}

TEST_F(PsdTest, RefusalsAndDamage) {
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    SInt16 message;
  } cases[] = {
      {"compression 2", hand_psd(3, 1, 2, 3, {{1, 2}, {3, 4}, {5, 6}}, 0, 1, 0, 2), res::message::unreadable_photoshop},
      {"CMYK", hand_psd(4, 1, 2, 4, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}), res::message::unreadable_kind},
      {"RGB of two channels", hand_psd(2, 1, 2, 3, {{1, 2}, {3, 4}}), res::message::unreadable_photoshop},
      {"65,537 rows", hand_psd(1, 65537, 2, 1, {{1, 2}}), res::message::unreadable_photoshop},
      {"no signature", std::vector<uint8_t>(40, 0), res::message::unreadable_photoshop},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_host_file(file_path("bad.psd"), c.file);
    EXPECT_EQ(read_with(read_psd_file_data, file_path("bad.psd")), nullptr);
    EXPECT_TRUE(message_shown(c.message));
  }
  // A row count over four times the width is refused.
  Bytes b;
  b.big = true;
  b.u32(0x38425053).u16(1).u16(0).u32(0).u16(1).u32(1).u32(2).u16(8).u16(1).u32(0).u32(0).u32(0).u16(1).u16(9);
  b.raw(std::vector<uint8_t>(9, 0));
  write_host_file(file_path("count.psd"), b.b);
  EXPECT_EQ(read_with(read_psd_file_data, file_path("count.psd")), nullptr);
  // Planes cut short: what is there stays, the rest is white.
  auto f = hand_psd(1, 3, 2, 1, {{5, 6, 7}});
  write_host_file(file_path("short.psd"), f);
  PictureRecord* p = read_with(read_psd_file_data, file_path("short.psd"));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(message_shown(res::message::file_ended_early));
  EXPECT_EQ(px(p, 1, 0), 0xFF060606u);
  EXPECT_EQ(px(p, 0, 2) & 0xFFFFFF, 0xFFFFFFu);
  SInt16 h = 0, w = 0;
  SInt16 ref = open_path(file_path("short.psd"), fsRdPerm);
  probe_psd_file(ref, false, &h, &w);
  FSClose(ref);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(w, 2);
}

}  // namespace
