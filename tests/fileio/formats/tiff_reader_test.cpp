// The TIFF reader against files libtiff's tools, ImageMagick and Python's
// imaging library write, and against hand-made files for the codings and
// damage no tool writes.
#include <gtest/gtest.h>

#include "resources/resource_ids.h"
#include "tests/fileio/formats/tiff_builder.h"

namespace {

// Drives read_tiff and read_tiff_size over TIFFs that are put on disk first, by an outside tool
// run from the test or by build_tiff. What a read should give comes from one of three places: the
// source pattern when the coding keeps the pixels, another reader's view when a conversion changes
// them, and levels worked out by hand for the built files. A refused file must give a null picture
// together with a particular message.
class TiffReadTest : public FormatTest {};

TEST_F(TiffReadTest, FilesOfLibtiffToolsReadPixelForPixel) {
  const RgbImage im = pattern(61, 37);
  write_ppm(file_path("base.ppm"), im);
  ASSERT_TRUE(pil("Image.open(src).save(dst)", file_path("base.ppm"), file_path("base.tif")));
  const struct {
    const char* name;
    // Options for tiffcp: lzw:2 adds horizontal differencing, -B writes big-endian, -p separate
    // stores red, green and blue in planes of their own, and -r sets the rows per strip. These are
    // lossless, so one expected picture serves the whole table.
    const char* options;
  } cases[] = {
      {"none", "-c none"},           {"lzw", "-c lzw"},
      {"lzw-predictor", "-c lzw:2"}, {"packbits", "-c packbits"},
      {"big-endian", "-B -c lzw:2"}, {"planar", "-p separate"},
      {"planar-lzw", "-p separate -c lzw:2"}, {"row-strips", "-r 1 -c packbits"},
      {"big-planar", "-B -p separate -c packbits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file_path((std::string(c.name) + ".tif").c_str());
    ASSERT_TRUE(run("tiffcp " + std::string(c.options) + " '" + file_path("base.tif") + "' '" + path + "'"));
    PictureRecord* p = read_with(read_tiff, path);
    EXPECT_EQ(compare(p, im), "");
    // The EXPECT above does not stop the test, so p can still be null here. The source has no
    // alpha, so the 0xFF in the top byte has to come from the reader.
    if (p) EXPECT_EQ(px(p, 3, 4) >> 24, 0xFFu) << "opaque, planar or not";
  }
}

// Rows of 8,997 bytes: most lie whole in the stream's share and are read
// where they lie, some cross from one share into the next.
TEST_F(TiffReadTest, WideRowsAcrossTheStreamsSharesReadPixelForPixel) {
  const RgbImage im = pattern(2999, 23);
  write_ppm(file_path("wide.ppm"), im);
  ASSERT_TRUE(pil("Image.open(src).save(dst)", file_path("wide.ppm"), file_path("wide.tif")));
  // With -p separate a row of one plane is 2,999 bytes, so the two layouts cross the shares at
  // different places. With 23 rows, strips of 5 leave a last strip of 3 rows and strips of 3 leave
  // one of 2.
  for (const char* options : {"-c none -r 5", "-c none -r 1 -p separate", "-c lzw:2 -r 3", "-c packbits"}) {
    SCOPED_TRACE(options);
    const std::string path = file_path("wide-out.tif");
    ASSERT_TRUE(run("tiffcp " + std::string(options) + " '" + file_path("wide.tif") + "' '" + path + "'"));
    PictureRecord* p = read_with(read_tiff, path);
    EXPECT_EQ(compare(p, im), "");
    // Wide pictures one at a time: the test's tile pool holds few.
    if (p) {
      dispose_picture_record(p);
      // The last entry of read_ is the picture just disposed, and it is taken off so that the list
      // keeps no pointer to it.
      read_.pop_back();
    }
  }
}

TEST_F(TiffReadTest, GreyPaletteAndBilevelFilesReadAsTheirWritersSee) {
  // The pattern is only the source here: greying, a palette of 77 or 50 colours and one-bit
  // conversion change its pixels, so it cannot serve as the expected picture.
  const RgbImage im = pattern(45, 19);
  write_ppm(file_path("src.ppm"), im);
  const struct {
    const char* name;
    bool pil;  // else ImageMagick
    // A Python expression on src and dst when pil is true, otherwise the options that go between
    // convert's input and output names.
    const char* how;
  } cases[] = {
      {"grey", true, "Image.open(src).convert('L').save(dst)"},
      {"grey-lzw", true, "Image.open(src).convert('L').save(dst, compression='tiff_lzw')"},
      {"palette", true, "Image.open(src).convert('P', palette=Image.ADAPTIVE, colors=77).save(dst)"},
      {"bilevel", true, "Image.open(src).convert('1').save(dst)"},
      {"ccitt", true, "Image.open(src).convert('1').save(dst, compression='tiff_ccitt')"},
      {"bilevel-packbits", true, "Image.open(src).convert('1').save(dst, compression='packbits')"},
      {"im-palette", false, "-colors 50 -type Palette"},
      {"im-grey-lzw", false, "-colorspace Gray -depth 8 -compress LZW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file_path((std::string(c.name) + ".tif").c_str());
    // The gtest macros are built to stand as unbraced branches, so the else pairs with c.pil.
    if (c.pil) ASSERT_TRUE(pil(c.how, file_path("src.ppm"), path));
    else ASSERT_TRUE(run("convert '" + file_path("src.ppm") + "' " + c.how + " 'tiff:" + path + "'"));
    const RgbImage theirs = pil_read(path);
    EXPECT_EQ(compare(read_with(read_tiff, path), theirs), "");
  }
}

TEST_F(TiffReadTest, FourBitGreyOfImageMagickReadsAsMultiplesOfSixteen) {
  const RgbImage im = pattern(33, 9);
  write_ppm(file_path("src.ppm"), im);
  const std::string path = file_path("grey4.tif");
  ASSERT_TRUE(run("convert '" + file_path("src.ppm") + "' -colorspace Gray -depth 4 'tiff:" + path + "'"));
  const RgbImage theirs = pil_read(path);  // 4-bit n reads as n x 17 there
  PictureRecord* p = read_with(read_tiff, path);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->width, 33);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 33; ++x) {
      // Undoes the other reader's scaling to get the stored sample back. A sample of 9 appears
      // there as 153, 153 / 17 is 9, and read_tiff must give 9 x 16 = 144 in each channel; the
      // brightest sample, 15, therefore ends at 240 and not at 255.
      const uint32_t n = (theirs.at(x, y) & 0xFF) / 17;
      ASSERT_EQ(px(p, x, y), 0xFF000000u | 0x010101u * (n * 16)) << x << "," << y;
    }
}

// Grey levels as the level table gives them, CCITT runs cut at the width,
// white-is-zero, ThunderScan, and the full image after a reduced one.
TEST_F(TiffReadTest, HandMadeCodingsAndLevels) {
  struct Case {
    const char* name;
    TiffImage image;
    // Its length is also the expected width, so it needs one value for each pixel of the row.
    std::vector<uint32_t> expect;  // the first row
  };
  // 4-bit: 0, 15, 8 and a pad nibble.
  TiffImage four{basic_tags(3, 1, 4, 1), {{0x0F, 0x80}}};
  // 6-bit: 63, 0, 1, 32 in three bytes.
  TiffImage six{basic_tags(4, 1, 6, 1), {{0xFC, 0x00, 0x60}}};
  TiffImage eight{basic_tags(3, 1, 8, 1), {{0, 77, 255}}};
  // White is zero: 0 bits are white.
  TiffImage bilevel{basic_tags(4, 1, 1, 0), {{0x50}}};
  // CCITT: white 2 (0111), black 3 (10), white 9 (10100) overshoots a width of 8.
  TiffImage ccitt{basic_tags(8, 1, 1, 0, 2), {{0b01111010, 0b10000000}}};
  // ThunderScan: set 5, two 3-bit deltas +2 and -1, a run of 2, three 2-bit deltas +1 skip -1.
  TiffImage thunder{basic_tags(7, 1, 4, 1, 32809), {{0xC5, 0x80 | (2 << 3) | 7, 0x02, 0x40 | (1 << 4) | (2 << 2) | 3}}};
  const uint32_t W = 0xFFFFFFFFu, B = 0xFF000000u;
  auto g = [](uint32_t v) { return 0xFF000000u | 0x010101u * v; };
  // Short samples are shifted up to eight bits with zeros below: 15 of 4 bits becomes 240 and 63
  // of 6 bits becomes 252. The ThunderScan row runs 5, then 7 and 6 from the 3-bit deltas, 6 and 6
  // from the run, then 7 and 6 from the 2-bit deltas, whose middle one makes no pixel. In the
  // CCITT row 2 + 3 + 9 would be 14 pixels, so the last run keeps only 3.
  std::vector<Case> cases = {
      {"four-bit", four, {g(0), g(240), g(128)}},
      {"six-bit", six, {g(252), g(0), g(4), g(128)}},
      {"eight-bit", eight, {g(0), g(77), g(255)}},
      {"white-is-zero", bilevel, {W, B, W, B}},
      {"ccitt-cut", ccitt, {W, W, B, B, B, W, W, W}},
      {"thunderscan", thunder, {g(5 * 16), g(7 * 16), g(6 * 16), g(6 * 16), g(6 * 16), g(7 * 16), g(6 * 16)}},
  };
  for (auto& c : cases) {
    // Only the header and the directory change with the byte order. build_tiff copies the strip
    // bytes as given, so the expected row is the same both times.
    for (bool big : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (big ? " big-endian" : ""));
      write_host_file(file_path("hand.tif"), build_tiff({c.image}, big));
      PictureRecord* p = read_with(read_tiff, file_path("hand.tif"));
      ASSERT_NE(p, nullptr);
      // Stops before the loop, which would otherwise ask for columns the picture does not have.
      ASSERT_EQ(p->width, SInt16(c.expect.size()));
      for (size_t x = 0; x < c.expect.size(); ++x) EXPECT_EQ(px(p, SInt32(x), 0), c.expect[x]) << x;
    }
  }
}

TEST_F(TiffReadTest, TheFullImageAfterAReducedOneIsRead) {
  // In tag 254, bit 0 marks a reduced copy and bit 2 a transparency mask, so the first two
  // directories must be passed over. The third has no such tag, which counts as a full image.
  std::vector<TiffTag> thumb = basic_tags(2, 1, 8, 1);
  thumb.push_back({254, 4, {1}});
  std::vector<TiffTag> mask = basic_tags(2, 1, 8, 1);
  mask.push_back({254, 4, {4}});
  write_host_file(file_path("two.tif"),
                  build_tiff({{thumb, {{9, 9}}}, {mask, {{1, 1}}}, {basic_tags(3, 2, 8, 1), {{10, 20, 30, 40, 50, 60}}}}));
  PictureRecord* p = read_with(read_tiff, file_path("two.tif"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width, 3);
  EXPECT_EQ(p->height, 2);
  // Column 2 of row 1 is the sixth byte of the strip, 60, which is 0x3C.
  EXPECT_EQ(px(p, 2, 1), 0xFF3C3C3Cu);
}

TEST_F(TiffReadTest, ResolutionFromTheRationalAndItsUnit) {
  // Unit 2 is the inch and 3 the centimetre, kept in the picture as 1 and 2. A value per
  // centimetre is turned into one per inch, 100 x 2.54 = 254. A zero numerator or denominator
  // gives no usable resolution, and 72 per inch is expected instead.
  const struct {
    std::vector<uint32_t> rational;
    uint32_t unit;
    float ppi;
    SInt16 unit_kept;
  } cases[] = {{{300, 1}, 2, 300.0f, 1}, {{720000, 10000}, 2, 72.0f, 1}, {{100, 1}, 3, 254.0f, 2},
               {{150, 0}, 2, 72.0f, 1}, {{0, 1}, 2, 72.0f, 1}};
  for (const auto& c : cases) {
    std::vector<TiffTag> t = basic_tags(2, 1, 8, 1);
    t.push_back({282, 5, c.rational});
    t.push_back({296, 3, {c.unit}});
    write_host_file(file_path("res.tif"), build_tiff({{t, {{1, 2}}}}));
    PictureRecord* p = read_with(read_tiff, file_path("res.tif"));
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->pixels_per_unit, c.ppi);
    EXPECT_EQ(p->resolution_unit, c.unit_kept);
  }
}

TEST_F(TiffReadTest, HeadersOutOfBoundsAreRefusedWithTheirMessage) {
  // Gives back a copy of the tags with one replaced, or added when it is not there yet. The list
  // is passed by value, so grey stays intact for the next case, and calls can be nested to change
  // several tags. An added tag may go last because build_tiff sorts them.
  auto with = [](std::vector<TiffTag> t, uint16_t tag, uint16_t type, std::vector<uint32_t> v) {
    for (auto& x : t)
      if (x.tag == tag) {
        x.type = type;
        x.values = v;
        return t;
      }
    t.push_back({tag, type, v});
    return t;
  };
  const auto grey = basic_tags(4, 2, 8, 1);
  // An 8-bit palette needs 3 x 256 = 768 entries, so 300 are too few.
  std::vector<uint32_t> short_map(300, 0);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    SInt16 message;
  };
  // The unchanged 4 x 2 grey image needs exactly 8 bytes, so the altered tags are what gets a file
  // refused. With one row per strip the two rows need two strips, and only one is there. The LZW
  // size case has no rows-per-strip tag, so its single strip covers 30,000 x 10 = 300,000 bytes.
  std::vector<Case> cases = {
      {"not a TIFF", {'I', 'I', 43, 0, 8, 0, 0, 0}, res::message::unreadable_file},
      {"rows per strip 0", build_tiff({{with(grey, 278, 4, {0}), {std::vector<uint8_t>(8)}}}), res::message::unreadable_tiff},
      {"too wide", build_tiff({{with(grey, 256, 4, {40000}), {std::vector<uint8_t>(8)}}}), res::message::unreadable_tiff},
      {"fewer strips than rows need", build_tiff({{with(grey, 278, 4, {1}), {std::vector<uint8_t>(4)}}}),
       res::message::unreadable_tiff},
      {"short colour map", build_tiff({{with(with(grey, 262, 3, {3}), 320, 3, short_map), {std::vector<uint8_t>(8)}}}),
       res::message::unreadable_tiff},
      {"only a reduced image", build_tiff({{with(grey, 254, 4, {1}), {std::vector<uint8_t>(8)}}}), res::message::unreadable_tiff},
      {"JPEG", build_tiff({{with(grey, 259, 3, {7}), {std::vector<uint8_t>(8)}}}), res::message::unreadable_image_kind},
      {"LZW predictor 3", build_tiff({{with(with(grey, 259, 3, {5}), 317, 3, {3}), {std::vector<uint8_t>(8)}}}),
       res::message::unreadable_image_kind},
      {"32865", build_tiff({{with(grey, 259, 3, {32865}), {std::vector<uint8_t>(8)}}}), res::message::compression_unsupported},
      {"CMYK", build_tiff({{with(grey, 262, 3, {5}), {std::vector<uint8_t>(8)}}}), res::message::unreadable_tiff_color},
      {"3-bit grey", build_tiff({{with(grey, 258, 3, {3}), {std::vector<uint8_t>(8)}}}), res::message::unreadable_tiff},
      {"planar grey", build_tiff({{with(grey, 284, 3, {2}), {std::vector<uint8_t>(8)}}}), res::message::unreadable_tiff},
      {"LZW strip over 262,144 bytes",
       build_tiff({{with(with(with(grey, 259, 3, {5}), 256, 3, {30000}), 257, 3, {10}), {std::vector<uint8_t>(8)}}}),
       res::message::unreadable_image_kind},
  };
  // A directory that names itself as the next one.
  {
    // The only image is a reduced one, so the reader has to follow the link in search of a full
    // image.
    auto f = build_tiff({{with(grey, 254, 4, {1}), {std::vector<uint8_t>(8)}}});
    const uint32_t dir = get_le32(&f[4]);
    const uint32_t n = get_le16(&f[dir]);
    // The link stands after the 2-byte count and n entries of 12 bytes. Writing the header's own
    // offset there sends the reader back to the directory it has just read.
    std::memcpy(&f[dir + 2 + 12 * n], &f[4], 4);
    cases.push_back({"looping directories", f, res::message::unreadable_tiff});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_host_file(file_path("bad.tif"), c.file);
    EXPECT_EQ(read_with(read_tiff, file_path("bad.tif")), nullptr);
    EXPECT_TRUE(message_shown(c.message));
    // Starting from -1 shows that the probe itself wrote the zeros.
    SInt16 h = -1, w = -1;
    SInt16 ref = open_path(file_path("bad.tif"), fsRdPerm);
    read_tiff_size(ref, &h, &w);
    FSClose(ref);
    // The probe's answer is checked only for the cases picked out by name here, so renaming one of
    // them would silently drop its check.
    if (std::string(c.name) == "not a TIFF" || std::string(c.name) == "too wide" ||
        std::string(c.name).find("reduced") != std::string::npos || std::string(c.name).find("loop") != std::string::npos) {
      EXPECT_EQ(h, 0);
      EXPECT_EQ(w, 0);
    }
  }
}

TEST_F(TiffReadTest, BrokenCodesAreDamagedAndAShortFileEndsWhite) {
  // LZW that starts with a code not yet in the table.
  write_host_file(file_path("lzw.tif"), build_tiff({{basic_tags(4, 2, 8, 1, 5), {{0xFF, 0xFF, 0xFF, 0xFF}}}}));
  // The first nine bits are all ones, code 511, which is neither a byte nor Clear.
  EXPECT_EQ(read_with(read_tiff, file_path("lzw.tif")), nullptr);
  EXPECT_TRUE(message_shown(res::message::picture_not_decoded));
  // PackBits that run out inside the strip.
  write_host_file(file_path("pb.tif"), build_tiff({{basic_tags(4, 2, 8, 1, 32773), {{3, 1, 2, 3, 4, 0x7F}}}}));
  // The 3 copies four bytes, which fill the first row. The 0x7F then announces 128 more and none
  // follow.
  EXPECT_EQ(read_with(read_tiff, file_path("pb.tif")), nullptr);
  EXPECT_TRUE(message_shown(res::message::picture_not_decoded));
  // Uncompressed rows cut by the end of the file: the picture stays, white below.
  auto f = build_tiff({{basic_tags(4, 3, 8, 1), {std::vector<uint8_t>(12, 0x30)}}});
  const uint32_t dir = get_le32(&f[4]);
  const uint32_t n = get_le16(&f[dir]);
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t* e = &f[dir + 2 + 12 * i];
    // With a single strip the offset stands in the entry itself, 8 bytes in. It is pointed at the
    // present end of the file, so that the bytes appended next become the strip while its count
    // still says 12.
    if (get_le16(e) == 273) put_le32(e + 8, uint32_t(f.size()));
  }
  f.insert(f.end(), 6, 0x30);  // a row and a half
  write_host_file(file_path("cut.tif"), f);
  PictureRecord* p = read_with(read_tiff, file_path("cut.tif"));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(message_shown(res::message::file_ended_early));
  EXPECT_EQ(px(p, 3, 0), 0xFF303030u);
  // Two bytes of this row are in the file, yet it stays white: a row that is not complete is not
  // shown in part.
  EXPECT_EQ(px(p, 0, 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(px(p, 3, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(TiffReadTest, SizeProbeAnswersTheFullImage) {
  std::vector<TiffTag> thumb = basic_tags(2, 1, 8, 1);
  thumb.push_back({254, 4, {1}});
  for (bool big : {false, true}) {
    // The full image's strip holds a single byte, so the probe has to answer from the tags alone.
    // A width of 300 does not fit in one byte, so reading it in the wrong byte order would show.
    write_host_file(file_path("p.tif"), build_tiff({{thumb, {{9, 9}}}, {basic_tags(300, 200, 8, 1), {{1}}}}, big));
    SInt16 h = 0, w = 0;
    SInt16 ref = open_path(file_path("p.tif"), fsRdPerm);
    read_tiff_size(ref, &h, &w);
    FSClose(ref);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(w, 300);
  }
}

}  // namespace
