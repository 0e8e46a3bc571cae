// Photoshop documents: ImageMagick's (raw and RLE, RGB with alpha,
// greyscale) read pixel for pixel, ours read back by ImageMagick and PIL,
// and the layout, resolution and damage rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "fileio/document_files.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "tests/fileio/formats/format_fixture.h"

namespace {

// Runs the Photoshop reader, writer and size probe over two forms of file: the data form, with
// header, resolution and planes in one stream, and the resource form, whose stream is planes alone
// while the header sits in '8BIM' resources of the fork. Files come from outside programs, from
// our writer or byte by byte from the helpers, and the tests then compare pixels, picture fields,
// stored bytes or the message shown. The flag that picks the form changes sense between calls:
// false means the resource form to the writer and reader, true means it to the probe.
class PsdTest : public FormatTest {
 protected:
  // A data-form file by hand: header, one resolution block (optional), an
  // optional layer section, raw planes.
  static std::vector<uint8_t> hand_psd(uint16_t channels, uint32_t rows, uint32_t cols, uint16_t mode,
                                       const std::vector<std::vector<uint8_t>>& planes, uint32_t res_fixed = 0,
                                       uint16_t unit = 1, uint32_t layer_bytes = 0, uint16_t compression = 0) {
    Bytes b;
    b.big = true;
    // The header takes 26 bytes and the empty colour table length four more, so the resolution
    // section's length is at byte 30 and its first block at byte 34. Rows come before columns,
    // here and in the parameters.
    b.u32(0x38425053).u16(1).u16(0).u32(0).u16(channels).u32(rows).u32(cols).u16(8).u16(mode).u32(0);
    Bytes r;
    r.big = true;
    // A block of odd size first, with a name, to be walked over.
    r.u32(0x3842494D).u16(1006).u8(3).u8('a').u8('b').u8('c').u32(3).u8(1).u8(2).u8(3).u8(0);
    // The value is 16.16 fixed point and is stored twice, across and down, each time followed by
    // two unit words. That makes the 16 bytes of data announced before it.
    if (res_fixed) r.u32(0x3842494D).u16(1005).u16(0).u32(16).u32(res_fixed).u16(unit).u16(unit).u32(res_fixed).u16(unit).u16(unit);
    // The blocks are gathered in r first because their total length has to be stored ahead of
    // them.
    b.u32(uint32_t(r.size())).raw(r.b);
    b.u32(layer_bytes);
    // The filler is not a valid layer section, so a reader gets to the planes only by skipping the
    // stated length.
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
  // Each file is checked against PIL's reading of that same file, not against src.ppm, because the
  // grey case no longer has the source's colours.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    const std::string path = file_path(c.leaf);
    ASSERT_TRUE(run("convert '" + file_path("src.ppm") + "' " + c.options + " 'psd:" + path + "'"));
    EXPECT_EQ(compare(read_with(read_psd_file_data, path), pil_read(path)), "");
  }
  // RGB with alpha: the fourth channel is the mask.
  const std::string alpha = file_path("alpha.psd");
  // The gradient runs from black at the top to white at the bottom. Scaled to 23 rows it gives row
  // 0 an alpha near 5 and row 22 one near 250, which the loose bounds below allow for.
  ASSERT_TRUE(pil("im = Image.open(src).convert('RGBA'); im.putalpha(Image.linear_gradient('L').resize(im.size)); "
                  "im.save(dst + '.png')",
                  file_path("src.ppm"), alpha));
  ASSERT_TRUE(run("convert '" + alpha + ".png' -compress RLE 'psd:" + alpha + "'"));
  PictureRecord* p = read_with(read_psd_file_data, alpha);
  ASSERT_NE(p, nullptr);
  // An RgbImage holds three bytes a pixel and no alpha, so the mask needs the separate checks on
  // the top byte of px.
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
    // 68 is the sum of 26 header bytes, 4 for the empty colour table, 4 for the section length, 28
    // for one resolution block, 4 for the empty layer section and 2 for the compression word. Raw
    // planes of 37 * 21 bytes follow, a fourth one when the mask is written.
    EXPECT_EQ(f.size(), 68u + (mask ? 4u : 3u) * 37 * 21);
    EXPECT_EQ(compare(p, pil_read(file_path("out.psd"))), "");
    const std::string ppm = file_path("magick.ppm");
    // The [0] takes the first image ImageMagick finds in the document, and -alpha off keeps the
    // fourth plane from changing the colours in the PPM.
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
  // 28.35 * 2.54 = 72.009: the picture holds pixels per inch even when its unit is centimetres,
  // and the unit only tells how the file states the value.
  EXPECT_NEAR(p->pixels_per_unit, 72.009f, 0.001f);
  EXPECT_EQ(p->resolution_unit, 2);
  // 72 per inch with unit centimetres: written as 72 / 2.54 in 16.16, read back as 72.
  PictureRecord* q = picture_of(pattern(5, 5), file_path("q.psd"));
  q->resolution_unit = 2;
  ASSERT_EQ(write_psd_file(q, false, true), 0);
  const auto f = read_host_file(file_path("q.psd"));
  // The resolution block comes first in a written file, so its data start at 34 + 12 = 46. 72 /
  // 2.54 is about 28.3465, which times 65536 and rounded gives 1857713; the unit word follows at
  // byte 50.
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
  // The 10 stands for ten filler bytes in the layer section. If they were taken for pixels, the
  // values below would not come out.
  write_host_file(file_path("six.psd"), hand_psd(6, 1, 2, 3, six, 0, 1, 10));
  PictureRecord* p = read_with(read_psd_file_data, file_path("six.psd"));
  ASSERT_NE(p, nullptr);
  // The fourth plane goes into the top byte and the first three into red, green and blue: the
  // first bytes 1, 3, 5 and 7 give 07 01 03 05.
  EXPECT_EQ(px(p, 0, 0), 0x07010305u);
  EXPECT_EQ(px(p, 1, 0), 0x08020406u);
  // Grey v is v in all three; multichannel too.
  for (uint16_t mode : {1, 7}) {
    write_host_file(file_path("grey.psd"), hand_psd(1, 1, 2, mode, {{0x33, 0x99}}));
    PictureRecord* g = read_with(read_psd_file_data, file_path("grey.psd"));
    ASSERT_NE(g, nullptr);
    // With a single plane there is no mask to read, and the top byte is 0xFF.
    EXPECT_EQ(px(g, 1, 0), 0xFF999999u);
  }
}

TEST_F(PsdTest, RefusalsAndDamage) {
  // Each case is made to fail for one reason, and the expected message tells the reasons apart: a
  // colour mode the reader does not take has its own message, the others share one. 65,537 is 1
  // when cut to 16 bits, which would fit the two bytes of plane given, so the row count has to be
  // checked at full width.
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
  // One channel, one row, two columns, compression 1, then a row count of 9 where 4 * 2 = 8 is the
  // most allowed. Nine bytes follow, so the file is long enough and the count alone is the reason
  // to refuse it.
  b.u32(0x38425053).u16(1).u16(0).u32(0).u16(1).u32(1).u32(2).u16(8).u16(1).u32(0).u32(0).u32(0).u16(1).u16(9);
  b.raw(std::vector<uint8_t>(9, 0));
  write_host_file(file_path("count.psd"), b.b);
  EXPECT_EQ(read_with(read_psd_file_data, file_path("count.psd")), nullptr);
  // Planes cut short: what is there stays, the rest is white.
  auto f = hand_psd(1, 3, 2, 1, {{5, 6, 7}});
  // Three rows of two need six bytes and three are given: row 0 is whole, row 1 has one of its
  // pixels and row 2 has none.
  write_host_file(file_path("short.psd"), f);
  PictureRecord* p = read_with(read_psd_file_data, file_path("short.psd"));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(message_shown(res::message::file_ended_early));
  EXPECT_EQ(px(p, 1, 0), 0xFF060606u);
  // Only the colour is checked here, and the top byte of a missing pixel is left open.
  EXPECT_EQ(px(p, 0, 2) & 0xFFFFFF, 0xFFFFFFu);
  SInt16 h = 0, w = 0;
  SInt16 ref = open_path(file_path("short.psd"), fsRdPerm);
  // The size comes from the header, so the short planes do not matter to the probe. Height is
  // passed before width.
  probe_psd_file(ref, nullptr, false, &h, &w);
  FSClose(ref);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(w, 2);
}

// The resource form, as document open calls it for '8BIM'.
PictureRecord* read_psd_file_fork(const FSSpec* file, Boolean into_current) {
  // The wrapper fixes the third argument, which gives the function the two-argument shape
  // read_with takes.
  return read_psd_file(file, into_current, false);
}

// Adds what the resource form needs: building a file with a fork, probing it, and listing the fork
// with a reader that is not ours.
class PsdResourceFormTest : public PsdTest {
 protected:
  // A resource-form file by hand: raw planes as the data, and a fork with
  // the given '8BIM' resources (id, little-endian words).
  void hand_form(const std::string& path, const std::vector<uint8_t>& planes,
                 const std::vector<std::pair<SInt16, std::vector<uint16_t>>>& resources) {
    FSSpec spec = spec_for_path(path);
    ASSERT_EQ(HCreate(spec.vRefNum, spec.parID, spec.name, FOURCC("QVE5"), FOURCC("8BIM")), noErr);
    SInt16 ref = 0;
    ASSERT_EQ(HOpen(spec.vRefNum, spec.parID, spec.name, fsRdWrPerm, &ref), noErr);
    SInt32 n = SInt32(planes.size());
    ASSERT_EQ(FSWrite(ref, &n, planes.data()), noErr);
    // An empty list leaves the file without a fork, which is not the same case as a fork that
    // lacks the header resource.
    if (!resources.empty()) {
      HCreateResFile(spec.vRefNum, spec.parID, spec.name);
      ASSERT_EQ(ResError(), noErr);
      // Opening a fork makes it the current resource file, and AddResource adds to whichever file
      // is current. The former one is kept here so that it can be put back after the close.
      const SInt16 saved = CurResFile();
      const SInt16 fork = HOpenResFile(spec.vRefNum, spec.parID, spec.name, fsRdWrPerm);
      ASSERT_GT(fork, 0);
      for (const auto& r : resources) {
        Handle h = NewHandle(Size(r.second.size() * 2));
        for (size_t i = 0; i < r.second.size(); ++i) {
          (*h)[2 * i] = char(r.second[i] & 0xFF);
          (*h)[2 * i + 1] = char(r.second[i] >> 8);
        }
        static const UInt8 kNoName[1] = {0};
        // The resource file owns the handle from here on, so it is not disposed of in this helper.
        // CloseResFile then writes the resources out.
        AddResource(h, FOURCC("8BIM"), r.first, kNoName);
      }
      CloseResFile(fork);
      UseResFile(saved);
    }
    ASSERT_EQ(FSClose(ref), noErr);
  }

  SInt16 probe(const std::string& path, SInt16* h, SInt16* w) {
    FSSpec spec = spec_for_path(path);
    SInt16 ref = open_path(path, fsRdPerm);
    probe_psd_file(ref, &spec, true, h, w);
    // Handing back the result of FSClose lets a caller check that the ref was still open after the
    // probe.
    return FSClose(ref);
  }

  // The fork's resources as fontTools lists them: "TYPE id hex" per line.
  static std::string fork_listing(const std::string& path) {
    const std::string out = path + ".txt";
    // The fork is an ordinary file of the same name in a .rsrc directory beside the document,
    // which is why an outside program can open it by path.
    const std::string fork = std::filesystem::path(path).parent_path().string() + "/.rsrc/" +
                             std::filesystem::path(path).filename().string();
    // A failed run yields a text that no expected listing equals, so the caller's comparison fails
    // and shows it.
    if (!run("/usr/bin/python3 -c \"import sys; from fontTools.misc.macRes import ResourceReader; "
             "r = ResourceReader(sys.argv[1]); "
             "open(sys.argv[2], 'w').write(''.join('%s %d %s\\n' % (t, x.id, x.data.hex()) "
             "for t in sorted(r.keys()) for x in r.get(t)))\" '" + fork + "' '" + out + "'"))
      return "<unreadable>";
    const auto b = read_host_file(out);
    return std::string(b.begin(), b.end());
  }
};

TEST_F(PsdResourceFormTest, WrittenFormHoldsRawPlanesAndAForkThatReadsBack) {
  const RgbImage im = pattern(13, 7);
  for (bool mask : {false, true}) {
    SCOPED_TRACE(mask);
    const std::string path = file_path(mask ? "masked" : "plain");
    PictureRecord* p = picture_of(im, path);
    // 150 differs from the default of 72, so the check on the picture read back cannot pass by
    // falling back to the default.
    p->pixels_per_unit = 150.0f;
    ASSERT_EQ(write_psd_file(p, mask, false), 0);
    // The data are the planes alone, red first.
    const auto data = read_host_file(path);
    ASSERT_EQ(data.size(), (mask ? 4u : 3u) * 13 * 7);
    EXPECT_EQ(data[0], uint8_t(im.at(0, 0) >> 16));
    // Blue is the third plane: 13 * 7 * 2 = 182 bytes of red and green come first, then column 5
    // of row 0.
    EXPECT_EQ(data[13 * 7 * 2 + 5], uint8_t(im.at(5, 0)));
    // Words little-endian: channels, rows, columns, depth, mode; 150 per inch in 16.16.
    EXPECT_EQ(fork_listing(path), std::string("8BIM 1000 ") + (mask ? "04" : "03") +
                                      "000700" "0d00" "0800" "0300\n"
                                      "8BIM 1005 00009600" "0100" "0100" "00009600" "0100" "0100\n");
    FInfo info{};
    FSSpec spec = spec_for_path(path);
    ASSERT_EQ(HGetFInfo(spec.vRefNum, spec.parID, spec.name, &info), noErr);
    EXPECT_EQ(info.fdType, FOURCC("8BIM"));
    PictureRecord* back = read_with(read_psd_file_fork, path);
    EXPECT_EQ(compare(back, im), "");
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->pixels_per_unit, 150.0f);
    SInt16 h = 0, w = 0;
    EXPECT_EQ(probe(path, &h, &w), noErr);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(w, 13);
    close_picture(p);
  }
}

TEST_F(PsdResourceFormTest, ResolutionFromEitherResourceAndDamagedForks) {
  const std::vector<uint8_t> grey = {10, 20, 30, 40, 50, 60};
  const struct {
    const char* leaf;
    std::vector<uint16_t> whole;  // '8BIM' 1001, empty for none
    float ppi;
    SInt16 unit;
  } cases[] = {
      {"none", {}, 72.0f, 1},
      {"inch", {0, 0, 300, 0}, 300.0f, 1},
      {"metric", {0, 1, 28, 0}, 28 * 2.54f, 2},
      {"zero", {0, 0, 0, 0}, 72.0f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    // Resource 1000 gives one channel, two rows, three columns, depth 8 and mode 1. Resource 1001
    // is added only where the case has one.
    std::vector<std::pair<SInt16, std::vector<uint16_t>>> res = {{1000, {1, 2, 3, 8, 1}}};
    if (!c.whole.empty()) res.push_back({1001, c.whole});
    hand_form(file_path(c.leaf), grey, res);
    PictureRecord* p = read_with(read_psd_file_fork, file_path(c.leaf));
    ASSERT_NE(p, nullptr);
    // Row 1, column 2 is byte 1 * 3 + 2 = 5 of the plane, which is 60 or 0x3C.
    EXPECT_EQ(px(p, 2, 1), 0xFF3C3C3Cu);
    // The second word of 1001 is the unit and the third the whole-number resolution: 28 per
    // centimetre becomes 71.12 per inch. A zero resolution gives 72, as a missing one does.
    EXPECT_NEAR(p->pixels_per_unit, c.ppi, 0.001f);
    EXPECT_EQ(p->resolution_unit, c.unit);
  }
  // No fork at all: message 19; a fork without the header: the reader's message.
  hand_form(file_path("bare"), grey, {});
  EXPECT_EQ(read_with(read_psd_file_fork, file_path("bare")), nullptr);
  EXPECT_TRUE(message_shown(res::message::file_not_opened_for_writing));
  hand_form(file_path("headless"), grey, {{1005, {0, 72, 1, 1, 0, 72, 1, 1}}});
  EXPECT_EQ(read_with(read_psd_file_fork, file_path("headless")), nullptr);
  EXPECT_TRUE(message_shown(res::message::unreadable_photoshop));
  // Starting from 9 shows that the probe itself sets both sizes to zero when the header is
  // missing.
  SInt16 h = 9, w = 9;
  probe(file_path("headless"), &h, &w);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(w, 0);
}

TEST_F(PsdResourceFormTest, SavingAgainKeepsTheFormAndReplacesTheOldFork) {
  const std::string path = file_path("again");
  // 36 bytes of 200 make three planes of four rows by three columns, so each pixel begins as
  // 0xFFC8C8C8.
  hand_form(path, std::vector<uint8_t>(4 * 3 * 3, 200), {{1000, {3, 4, 3, 8, 3}}});
  FSSpec spec = spec_for_path(path);
  PictureRecord* p = read_document_file(&spec, false);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->file_format, kFormatPhotoshopResource);
  std::vector<UInt32> row(3, 0xFF102030u);
  tile_grid_write_row(&p->pixel_grid, 0, 0, 3, row.data());
  // The row went straight into the tile grid, so the test marks the picture as changed itself
  // before saving.
  p->changed = true;
  ASSERT_TRUE(save_document(p, false));
  // Still 36 bytes: a save in the data form would have put a header in front of the planes.
  EXPECT_EQ(read_host_file(path).size(), 3u * 3 * 4);
  PictureRecord* back = read_with(read_psd_file_fork, path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(px(back, 0, 0), 0xFF102030u);
  // Row 1 was not touched and must come through the save with its old value.
  EXPECT_EQ(px(back, 0, 1), 0xFFC8C8C8u);
  // Only the document and its fork are left: no temporary file and no stray fork.
  size_t files = 0, forks = 0;
  // The names are matched by "again" so that a temporary file named after the document is counted
  // too. The .rsrc directory is not a regular file and does not count.
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    files += e.is_regular_file() && e.path().filename().string().find("again") != std::string::npos;
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path() / ".rsrc"))
    forks += e.is_regular_file();
  // Forks are counted whatever their name, so one left under a temporary name would make this two.
  EXPECT_EQ(files, 1u);
  EXPECT_EQ(forks, 1u);
  close_picture(p);
}

}  // namespace
