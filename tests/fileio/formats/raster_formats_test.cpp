// BMP, PCX and Targa: files ImageMagick, netpbm and Python's imaging
// library write read pixel for pixel, what we write reads back the same in
// them, and the layouts the formats fix.
#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "tests/fileio/formats/format_fixture.h"

namespace {

// Checks the BMP, PCX and Targa code against outside programs in both directions, with one shared
// source picture of 45 by 23. Outside files are made by shell command or PIL statement and our
// reading is compared with PIL's; files we write are read by PIL, by netpbm and by our own reader.
// Further tests look at stored bytes where a format fixes them, and edit or cut files to see what
// is refused and what is kept. Readers and writers sit in tables of function pointers, so a new
// format variant is mostly a new row.
class RasterFormatTest : public FormatTest {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so the base has to be called by name, and before its
    // helpers are used.
    FormatTest::SetUp();
    write_ppm(file_path("src.ppm"), pattern(45, 23));
  }
  // Makes `leaf` with a shell command over src.ppm (SRC and DST in it).
  std::string make(const char* leaf, const std::string& command) {
    const std::string dst = file_path(leaf);
    std::string c = command;
    // Each occurrence is swapped for the quoted path, and the search then starts again from the
    // front, so a path must not contain the key itself. The search minds case, which is why
    // src.ppm in a path does not match SRC.
    for (auto [key, value] : {std::pair<std::string, std::string>{"SRC", file_path("src.ppm")}, {"DST", dst}})
      for (size_t at; (at = c.find(key)) != std::string::npos;) c.replace(at, key.size(), "'" + value + "'");
    // The method returns a value, which rules out ASSERT_TRUE here. The path is returned even when
    // the command failed.
    EXPECT_TRUE(run(c)) << c;
    return dst;
  }
};

// One row of the table below: a file to make, how to make it and which of our readers takes it.
struct OutsideFile {
  const char* leaf;
  FormatReader reader;
  const char* command;  // "pil:" a PIL statement over src and dst, else a shell command
};

TEST_F(RasterFormatTest, OutsideFilesReadPixelForPixel) {
  const OutsideFile cases[] = {
      {"rgb.bmp", read_bmp_file, "convert SRC -type TrueColor BMP3:DST"},
      {"palette.bmp", read_bmp_file, "convert SRC -colors 100 -type Palette -compress None BMP3:DST"},
      {"sixteen.bmp", read_bmp_file, "convert SRC -colors 16 -depth 4 -type Palette -compress None BMP3:DST"},
      {"pil.bmp", read_bmp_file, "pil:Image.open(src).save(dst)"},
      {"pil-p.bmp", read_bmp_file, "pil:Image.open(src).convert('P', palette=Image.ADAPTIVE, colors=60).save(dst)"},
      {"rgb.pcx", read_pcx_file, "pil:Image.open(src).save(dst)"},
      {"palette.pcx", read_pcx_file, "pil:Image.open(src).convert('P', palette=Image.ADAPTIVE, colors=90).save(dst)"},
      {"grey.pcx", read_pcx_file, "pil:Image.open(src).convert('L').save(dst)"},
      {"bilevel.pcx", read_pcx_file, "pil:Image.open(src).convert('1').save(dst)"},
      {"im.pcx", read_pcx_file, "convert SRC PCX:DST"},
      {"im-palette.pcx", read_pcx_file, "convert SRC -colors 40 -type Palette PCX:DST"},
      {"rgb.tga", read_targa_file, "pil:Image.open(src).save(dst)"},
      {"rle.tga", read_targa_file, "pil:Image.open(src).save(dst, compression='tga_rle')"},
      {"grey-rle.tga", read_targa_file, "pil:Image.open(src).convert('L').save(dst, compression='tga_rle')"},
      {"mapped.tga", read_targa_file, "pil:Image.open(src).convert('P', palette=Image.ADAPTIVE, colors=50).save(dst)"},
      {"netpbm.tga", read_targa_file, "pamtotga -rgb SRC > DST"},
      {"netpbm-mono.tga", read_targa_file, "ppmtopgm SRC | pamtotga -norle > DST"},
      {"im.tga", read_targa_file, "convert SRC -compress RLE TGA:DST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    std::string cmd = c.command;
    std::string path;
    // rfind from position 0 can match only at the very start, so this is a prefix test. The four
    // characters are cut off before the statement goes to PIL.
    if (cmd.rfind("pil:", 0) == 0) {
      path = file_path(c.leaf);
      ASSERT_TRUE(pil(cmd.substr(4), file_path("src.ppm"), path));
    } else {
      path = make(c.leaf, cmd);
    }
    // The reference is PIL's reading of the finished file and not the source, because palettes,
    // grey and bilevel conversions change the colours on the way.
    EXPECT_EQ(compare(read_with(c.reader, path), pil_read(path)), "");
  }
}

TEST_F(RasterFormatTest, WhatWeWriteOutsideReadersSee) {
  const struct {
    const char* leaf;
    SInt16 (*writer)(PictureRecord*);
    FormatReader reader;
    const char* to_ppm;  // a netpbm reader, "" for none
  } cases[] = {
      {"out.bmp", write_bmp_file, read_bmp_file, "bmptopnm"},
      {"out.pcx", write_pcx_file, read_pcx_file, "pcxtoppm"},
      {"out.tga", write_targa_file, read_targa_file, "tgatoppm"},
  };
  // The odd and the even width exercise different padding: BMP rows of 135 bytes pad to 136 and
  // those of 138 to 140, while a PCX plane of 45 needs a pad byte and one of 46 does not.
  for (int width : {45, 46}) {
    const RgbImage im = pattern(width, 23);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.leaf) + " " + std::to_string(width));
      PictureRecord* p = picture_of(im, file_path(c.leaf));
      // The rectangle is top 3, left 4, bottom 13, right 20. The writers must put the floater into
      // the file, not just the picture beneath it.
      PoolTest::add_floater(p, Rect{3, 4, 13, 20}, 5);
      ASSERT_EQ(c.writer(p), 0);
      const RgbImage theirs = pil_read(file_path(c.leaf));
      ASSERT_EQ(theirs.width, width);
      // Column 10, row 10 lies inside the floater, at its own column 6 and row 7. The next check,
      // at column 40 and row 20, lies outside and shows the picture.
      EXPECT_EQ(theirs.at(10, 10), test_pixel(10 - 4, 10 - 3, 5) & 0xFFFFFF);
      EXPECT_EQ(theirs.at(40, 20), im.at(40, 20));
      // netpbm agrees with PIL byte for byte.
      const std::string ppm = file_path("back.ppm");
      ASSERT_TRUE(run(std::string(c.to_ppm) + " '" + file_path(c.leaf) + "' > '" + ppm + "'"));
      const RgbImage netpbm = read_ppm(ppm);
      EXPECT_EQ(netpbm.rgb, theirs.rgb);
      // Our reader is held against PIL's result rather than im, since the file contains the
      // floater and im does not.
      EXPECT_EQ(compare(read_with(c.reader, file_path(c.leaf)), theirs), "");
      close_picture(p);
    }
  }
}

TEST_F(RasterFormatTest, BmpLayout) {
  PictureRecord* p = picture_of(pattern(5, 6), file_path("five.bmp"));
  ASSERT_EQ(write_bmp_file(p), 0);
  const auto f = read_host_file(file_path("five.bmp"));
  EXPECT_EQ(f.size(), 54u + 6 * 16);  // 5 pixels of 3 bytes pad to 16
  EXPECT_EQ(get_le32(&f[2]), f.size());
  // Resolution is stored as whole pixels per metre: 72 / 0.0254 = 2834.6, rounded to 2835. Read
  // back, 2835 * 0.0254 is 72.009, hence the tolerance at the end of this test.
  EXPECT_EQ(get_le32(&f[38]), 2835u);  // 72 per inch
  // Bottom row first: the first stored pixel is the picture's bottom left, blue first.
  const UInt32 bottom_left = px(p, 0, 5);
  // Pixels start after the 54 header bytes. The cast keeps the low byte of the pixel, its blue,
  // and red comes two bytes later.
  EXPECT_EQ(f[54], UInt8(bottom_left));
  EXPECT_EQ(f[56], UInt8(bottom_left >> 16));
  PictureRecord* back = read_with(read_bmp_file, file_path("five.bmp"));
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(back->pixels_per_unit, 72.009f, 0.001f);
}

TEST_F(RasterFormatTest, BmpRefusals) {
  const std::string rle = make("rle.bmp", "convert SRC -colors 50 -type Palette -compress RLE BMP3:DST");
  EXPECT_EQ(read_with(read_bmp_file, rle), nullptr);
  EXPECT_TRUE(message_shown(res::message::unreadable_bmp));
  // The writer accepts a picture four pixels wide, but the reader refuses the file. The one in
  // BmpLayout, five wide, is read.
  PictureRecord* p = picture_of(pattern(4, 8), file_path("four.bmp"));
  ASSERT_EQ(write_bmp_file(p), 0);
  EXPECT_EQ(read_with(read_bmp_file, file_path("four.bmp")), nullptr);
  EXPECT_TRUE(message_shown(res::message::unreadable_bmp));
  write_host_file(file_path("junk.bmp"), std::vector<uint8_t>(60, 'B'));
  EXPECT_EQ(read_with(read_bmp_file, file_path("junk.bmp")), nullptr);
  // A file cut inside its rows keeps what it has; the top rows are white.
  ASSERT_EQ(write_bmp_file(picture_of(pattern(20, 10), file_path("cut.bmp"))), 0);
  auto f = read_host_file(file_path("cut.bmp"));
  // A row of 20 pixels is 60 bytes and needs no padding. Rows are stored bottom first, so what
  // stays is rows 9 to 6 of the picture: row 9 keeps its pixels and row 2 is among the missing
  // ones.
  f.resize(54 + 60 * 4);  // the bottom four rows
  write_host_file(file_path("cut.bmp"), f);
  PictureRecord* cut = read_with(read_bmp_file, file_path("cut.bmp"));
  ASSERT_NE(cut, nullptr);
  EXPECT_TRUE(message_shown(res::message::file_ended_early));
  EXPECT_EQ(px(cut, 3, 9) & 0xFFFFFF, pattern(20, 10).at(3, 9));
  EXPECT_EQ(px(cut, 3, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(RasterFormatTest, PcxCodingOfRunsAndEscapes) {
  // A row of 100 equal pixels: each plane is one run of 100 bytes, coded 63 + 37.
  RgbImage im = pattern(100, 5);
  for (int x = 0; x < 100; ++x) {
    uint8_t* q = &im.rgb[size_t(x) * 3];
    q[0] = 0x40, q[1] = 7, q[2] = 7;
  }
  im.rgb[0] = 0x41;  // a single byte of 64 or more
  PictureRecord* p = picture_of(im, file_path("runs.pcx"));
  ASSERT_EQ(write_pcx_file(p), 0);
  const auto f = read_host_file(file_path("runs.pcx"));
  ASSERT_GT(f.size(), 140u);
  EXPECT_EQ(f[65], 3);
  EXPECT_EQ(get_le16(&f[66]), 100);
  // Red is one 0x41, coded C1 41, then 99 times 0x40 as 63 + 36 (FF and E4). Green and blue are
  // both 7 throughout, and the run goes on across the plane boundary: 200 bytes as 63 * 3 + 11,
  // which is three times FF and then CB.
  const std::vector<uint8_t> first_row = {0xC1, 0x41, 0xFF, 0x40, 0xE4, 0x40, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xCB, 7};
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 128, f.begin() + 128 + 14), first_row);
  // Odd width: bytes per line even, a zero pad byte per plane.
  PictureRecord* odd = picture_of(pattern(7, 6), file_path("odd.pcx"));
  ASSERT_EQ(write_pcx_file(odd), 0);
  const auto g = read_host_file(file_path("odd.pcx"));
  // Seven pixels a plane are rounded up to eight bytes.
  EXPECT_EQ(get_le16(&g[66]), 8);
  EXPECT_EQ(compare(odd, pil_read(file_path("odd.pcx"))), "");
}

TEST_F(RasterFormatTest, PcxPaletteAtTheEndOrInTheHeader) {
  const std::string path = file_path("palette.pcx");
  ASSERT_TRUE(pil("Image.open(src).convert('P', palette=Image.ADAPTIVE, colors=12).save(dst)", file_path("src.ppm"), path));
  const auto with_end = read_host_file(path);
  // The end palette is 256 colours of three bytes, 768 in all, with the marker byte 12 just before
  // it, so the marker is 769 bytes from the end.
  ASSERT_EQ(with_end[with_end.size() - 769], 12);
  // The marker gone: the header's sixteen colours are taken instead.
  auto without = with_end;
  without[without.size() - 769] = 0;
  // The header's colours are the 48 bytes from offset 16. With byte i set to 5i, colour 2 is 30,
  // 35, 40, a pattern that can be recognised in the picture.
  for (int i = 0; i < 48; ++i) without[16 + i] = uint8_t(i * 5);
  write_host_file(path, without);
  PictureRecord* p = read_with(read_pcx_file, path);
  ASSERT_NE(p, nullptr);
  const RgbImage theirs = pil_read(file_path("src.ppm"));
  (void)theirs;
  // Every pixel is a header colour (index i: 15i, 15i+5, 15i+10) or black.
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      const UInt32 c = px(p, x, y) & 0xFFFFFF;
      // Red is 15 times the index, so dividing by 15 recovers it: red 30 gives index 2, and green
      // and blue must then be 35 and 40.
      const UInt32 i = (c >> 16) / 15;
      ASSERT_TRUE(c == 0 || c == (i * 15 << 16 | (i * 15 + 5) << 8 | (i * 15 + 10))) << std::hex << c;
    }
  // Combinations the reader does not convert are refused.
  auto four = with_end;
  // Byte 3 is the bits per pixel of a plane. The copy is taken from the untouched file, so this
  // byte is all that differs from one that reads.
  four[3] = 4;
  write_host_file(path, four);
  EXPECT_EQ(read_with(read_pcx_file, path), nullptr);
  EXPECT_TRUE(message_shown(res::message::unreadable_pcx));
}

TEST_F(RasterFormatTest, TargaOrderAlphaAndName) {
  // Top-first (descriptor bit 5) and bottom-first read the same picture.
  const std::string top = file_path("top.tga"), bottom = file_path("bottom.tga");
  ASSERT_TRUE(pil("im = Image.open(src); im.save(dst, orientation=1)", file_path("src.ppm"), top));
  ASSERT_TRUE(pil("im = Image.open(src); im.save(dst, orientation=-1)", file_path("src.ppm"), bottom));
  // Makes sure PIL really stored the two files in different row order; otherwise the comparisons
  // below would test one case twice.
  ASSERT_NE(read_host_file(top)[17] & 0x20, read_host_file(bottom)[17] & 0x20);
  const RgbImage im = pil_read(file_path("src.ppm"));
  EXPECT_EQ(compare(read_with(read_targa_file, top), im), "");
  EXPECT_EQ(compare(read_with(read_targa_file, bottom), im), "");
  // 32 bits: the alpha goes into the mask.
  const std::string rgba = file_path("rgba.tga");
  ASSERT_TRUE(pil("im = Image.open(src).convert('RGBA'); im.putalpha(Image.linear_gradient('L').resize(im.size)); "
                  "im.save(dst, compression='tga_rle')",
                  file_path("src.ppm"), rgba));
  PictureRecord* p = read_with(read_targa_file, rgba);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->mask_made_otherwise);
  // The alpha gradient is dark at the top and light at the bottom, so this also shows that the
  // mask is the right way up.
  EXPECT_LT(px(p, 5, 0) >> 24, 16u);
  EXPECT_GT(px(p, 5, 22) >> 24, 200u);
  EXPECT_EQ(compare(p, im), "");
  // The written file carries its name as the ID field.
  PictureRecord* q = picture_of(pattern(9, 7), file_path("Named.tga"));
  ASSERT_EQ(write_targa_file(q), 0);
  const auto f = read_host_file(file_path("Named.tga"));
  EXPECT_EQ(f[0], 9);
  EXPECT_EQ(std::string(f.begin() + 18, f.begin() + 27), "Named.tga");
  // The 18 header bytes, the 9 letters of the name, then 9 * 7 pixels of 3 bytes without coding:
  // 216 in all.
  EXPECT_EQ(f.size(), 18u + 9 + 9 * 7 * 3);
}

TEST_F(RasterFormatTest, TargaRefusals) {
  for (uint8_t type : {0, 4, 8, 12}) {
    SCOPED_TRACE(int(type));
    std::vector<uint8_t> f(18 + 100, 0);
    f[2] = type;
    // Five by five pixels of 24 bits need 75 bytes and 100 follow the header, so the image type is
    // what gets the file refused and not its length.
    f[12] = 5, f[14] = 5, f[16] = 24;
    write_host_file(file_path("bad.tga"), f);
    EXPECT_EQ(read_with(read_targa_file, file_path("bad.tga")), nullptr);
    EXPECT_TRUE(message_shown(res::message::unreadable_targa));
  }
}

TEST_F(RasterFormatTest, SizeProbes) {
  const std::string bmp = make("p.bmp", "convert SRC BMP3:DST"), pcx = make("p.pcx", "convert SRC PCX:DST"),
                    tga = make("p.tga", "convert SRC TGA:DST");
  using Probe = void (*)(SInt16, SInt16*, SInt16*);
  // Each probe works on an open file and gives height before width. The source is wider than it is
  // high, so swapped results would fail.
  for (auto [path, probe] : {std::pair<std::string, Probe>{bmp, probe_bmp_size}, {pcx, probe_pcx_size},
                             {tga, probe_targa_size}}) {
    SInt16 h = 0, w = 0;
    SInt16 ref = open_path(path, fsRdPerm);
    probe(ref, &h, &w);
    FSClose(ref);
    EXPECT_EQ(h, 23) << path;
    EXPECT_EQ(w, 45) << path;
  }
}

}  // namespace
