// The thumbnail browser and the preview file: thumbnail sizes, one 'PICT'
// per name (read back by fontTools), the bytes the thumbnail records, and
// the browser's order, its OK and its double click.
#include <gtest/gtest.h>

#include <cstdio>

#include "fileio/format_writers.h"
#include "fileio/thumbnail_browser.h"
#include "fileio/thumbnails.h"
#include "platform/base/bigendian.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/quickdraw.h"
#include "tests/fileio/documents/dialog_document_fixture.h"

namespace {

class ThumbnailTest : public DialogDocumentTest {
 protected:
  // The preview file's 'PICT' resources as fontTools lists them: "name size" lines.
  std::string previews() {
    const std::string cmd = "/usr/bin/python3 -c \"import sys; from fontTools.misc.macRes import ResourceReader; "
                            "r=ResourceReader(sys.argv[1]); "
                            "print(' '.join(sorted(x.name for x in r.get('PICT'))))\" '" + dir() + "/THUMBS.VTH'";
    FILE* pipe = popen(cmd.c_str(), "r");
    char line[512] = {};
    if (pipe) {
      if (!std::fgets(line, sizeof line, pipe)) line[0] = 0;
      pclose(pipe);
    }
    return line;
  }
  // The thumbnail's bytes as stored.
  std::vector<UInt8> thumbnail_bytes(const char* name) {
    Str255 n;
    n[0] = UInt8(std::strlen(name));
    std::memcpy(n + 1, name, n[0]);
    FSSpec spec = spec_for_path(file_path(name));
    const SInt16 ref = open_preview_file(spec.vRefNum, spec.parID);
    EXPECT_NE(ref, -1);
    std::vector<UInt8> bytes;
    const SInt16 saved = CurResFile();
    UseResFile(ref);
    if (Handle h = Get1NamedResource(FOURCC("PICT"), n))
      bytes.assign(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + GetHandleSize(h));
    UseResFile(saved);
    CloseResFile(ref);
    return bytes;
  }
};

TEST_F(ThumbnailTest, SizesKeepTheLongerSideAt120) {
  const struct {
    SInt32 h, w;
    SInt16 th, tw;
  } cases[] = {{400, 100, 120, 30}, {100, 400, 30, 120}, {77, 77, 120, 120}, {10000, 20, 120, 1}, {1, 900, 1, 120}};
  for (const auto& c : cases) {
    SInt16 th = 0, tw = 0;
    thumbnail_size(c.h, c.w, &th, &tw);
    EXPECT_EQ(th, c.th) << c.h << " x " << c.w;
    EXPECT_EQ(tw, c.tw) << c.h << " x " << c.w;
  }
}

TEST_F(ThumbnailTest, OnePreviewPerNameRecordedAs32BitDirectBits) {
  PictureRecord* p = open_picture(100, 400);
  paint(&p->pixel_grid, 400, 100, 3);
  name_picture(p, file_path("wide.rif"));
  ASSERT_EQ(write_riff_file(p), 0);
  ASSERT_EQ(write_riff_file(p), 0);
  name_picture(p, file_path("wide.tga"));
  ASSERT_EQ(write_targa_file(p), 0);
  EXPECT_EQ(previews(), "wide.rif wide.tga\n");
  const auto b = thumbnail_bytes("wide.rif");
  ASSERT_GT(b.size(), 200u);
  // The frame is the thumbnail's size; the pixels are a 32-bit DirectBitsRect
  // copied in dither mode, whatever the device.
  Picture head;  // the header is in memory order
  std::memcpy(&head, b.data(), sizeof head);
  EXPECT_EQ(head.picFrame.bottom - head.picFrame.top, 30);
  EXPECT_EQ(head.picFrame.right - head.picFrame.left, 120);
  size_t op = 0;
  for (size_t i = 10; i + 70 < b.size() && !op; i += 2)
    if (get_be16(&b[i]) == 0x009A) op = i;
  ASSERT_NE(op, 0u);
  EXPECT_EQ(get_be16(&b[op + 34]), 32);  // pixel size
  EXPECT_EQ(get_be16(&b[op + 12]), 30);  // bounds bottom
  EXPECT_EQ(get_be16(&b[op + 14]), 120);
  EXPECT_EQ(get_be16(&b[op + 68]), 64);  // transfer mode
  free_annotations_of(p);
  close_picture(p);
}

TEST_F(ThumbnailTest, WetPaintShowsInTheThumbnail) {
  PictureRecord* p = open_picture(60, 60);
  paint(&p->pixel_grid, 60, 60, 3);
  name_picture(p, file_path("dry.tga"));
  ASSERT_EQ(write_targa_file(p), 0);
  ASSERT_TRUE(create_tile_grid(&p->wet_grid, p, 60, 60, kGridEntriesOnly));
  p->wet_layer_on = true;
  std::vector<UInt32> row(60);
  for (SInt32 y = 0; y < 60; y++) {
    for (SInt32 x = 0; x < 60; x++) row[size_t(x)] = 0x03FF0000u;
    tile_grid_write_row(&p->wet_grid, y, 0, 60, row.data());
  }
  name_picture(p, file_path("wet.tga"));
  ASSERT_EQ(write_targa_file(p), 0);
  EXPECT_NE(thumbnail_bytes("dry.tga"), thumbnail_bytes("wet.tga"));
  close_picture(p);
}

// The browser's cells on the test screen, as the browser lays them out.
Point cell_centre(int index) {
  Rect work = qd.screenBits.bounds;
  work.top = SInt16(work.top + GetMBarHeight() + 40);
  InsetRect(&work, 8, 8);
  const int columns = std::max(1, (work.right - work.left - 15) / 127);
  const int rows = std::max(1, (work.bottom - work.top - 30) / 151);
  const int dw = 15 + columns * 127 + 2, dh = rows * 151 + 32;
  const int left = work.left + std::max(0, (work.right - work.left - dw) / 2);
  const int top = work.top + std::max(0, (work.bottom - work.top - dh) / 2);
  return Point{SInt16(top + 1 + (index / columns) * 151 + 75), SInt16(left + 1 + (index % columns) * 127 + 63)};
}

TEST_F(ThumbnailTest, BrowserOrdersBySignedBytesAndADoubleClickPicks) {
  FileDialogScreen::make(dir(), "Zeta.rif", FOURCC("RIFF"));
  FileDialogScreen::make(dir(), "\u00C4ther.tif", FOURCC("TIFF"));  // Mac Roman 0x80
  FileDialogScreen::make(dir(), "alpha.bmp", FOURCC("BMP "));
  FileDialogScreen::make(dir(), "notes.txt", FOURCC("TEXT"));
  FSSpec spec = spec_for_path(file_path("Zeta.rif"));
  WDPBRec wd{};
  wd.ioVRefNum = spec.vRefNum;
  wd.ioWDDirID = spec.parID;
  wd.ioWDProcID = FOURCC("QVE5");
  ASSERT_EQ(PBOpenWD(&wd, false), noErr);
  // Order: the high byte first, then Zeta, alpha, seed.
  const struct {
    int cell;
    const char* name;
  } picks[] = {{0, "\x80ther.tif"}, {1, "Zeta.rif"}, {2, "alpha.bmp"}, {3, "seed.rif"}};
  for (const auto& pick : picks) {
    SCOPED_TRACE(pick.cell);
    ASSERT_TRUE(vx_drive_answer("manual"));
    ASSERT_TRUE(vx_drive_key_named("return"));  // no cell yet: nothing happens
    const Point c = cell_centre(pick.cell);
    vx_drive_click(c.h, c.v);
    vx_drive_click(c.h, c.v);
    Str255 name;
    ASSERT_TRUE(browse_image_files(wd.ioVRefNum, name));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), pick.name);
  }
  // Cancel answers nothing; a spare cell gives an empty name.
  ASSERT_TRUE(vx_drive_answer("button Cancel"));
  Str255 name;
  EXPECT_FALSE(browse_image_files(wd.ioVRefNum, name));
  ASSERT_TRUE(vx_drive_answer("manual"));
  const Point spare = cell_centre(5);
  vx_drive_click(spare.h, spare.v);
  vx_drive_click(spare.h, spare.v);
  EXPECT_TRUE(browse_image_files(wd.ioVRefNum, name));
  EXPECT_EQ(name[0], 0);
}

}  // namespace
