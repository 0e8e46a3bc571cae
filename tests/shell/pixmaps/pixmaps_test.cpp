// The program's pixel map layouts and the temporary offscreen device.
#include "shell/framework/pixmaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/memory/memory.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/devices.h"
#include "tests/platform/quickdraw/qd_fixture.h"

namespace {

// Checks that headers, pixel blocks and colour tables agree. The top bit of rowBytes marks a pixel
// map and the low 15 bits hold the row length: 7 pixels of 32 bits take 28 bytes, while 7 grey
// ones are padded to 8.
TEST(Pixmaps, LayoutsOfBothKinds) {
  struct Row {
    bool grey;
    SInt16 height, width;
    SInt32 row_bytes;
    SInt16 type, size, components;
  } rows[] = {
      {false, 10, 7, 0x8000 | 28, 16, 32, 3}, {false, 1, 8191, 0x8000 | 32764, 16, 32, 3},
      {true, 10, 7, 0x8000 | 8, 0, 8, 1},     {true, 3, 8, 0x8000 | 8, 0, 8, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    PixMapHandle pm = r.grey ? new_pixmap_grey8(r.height, r.width) : new_pixmap_32(r.height, r.width);
    ASSERT_NE(pm, nullptr);
    const PixMap& p = **pm;
    EXPECT_EQ(p.rowBytes, r.row_bytes);
    EXPECT_EQ(p.bounds.bottom, r.height);
    EXPECT_EQ(p.bounds.right, r.width);
    EXPECT_EQ(p.pixelType, r.type);
    EXPECT_EQ(p.pixelSize, r.size);
    EXPECT_EQ(p.cmpCount, r.components);
    EXPECT_EQ(p.cmpSize, 8);
    EXPECT_NE(p.baseAddr, nullptr);
    // The mask drops the marker bit: for the first row, 28 * 10 = 280 bytes.
    EXPECT_EQ(GetPtrSize(p.baseAddr), Size(r.row_bytes & 0x7FFF) * r.height);
    EXPECT_EQ(p.pmTable == nullptr, !r.grey);
    dispose_pixmap_with_pixels(pm);
  }
  // 8192 * 4 = 32768 needs the marker bit itself; 8191 columns, at 32764 bytes, are the widest
  // that fit.
  EXPECT_EQ(new_pixmap_32(1, 8192), nullptr);  // its row bytes would not fit
}

// ctSize is the last index, not the count. The size is an 8-byte header plus 256 entries of 8
// bytes, 2056 in all. Multiplying by 257 repeats the byte in both halves, so 255 reaches the full
// 0xFFFF.
TEST(Pixmaps, GreyTableIsLinear) {
  PixMapHandle pm = new_pixmap_grey8_header();
  ASSERT_NE(pm, nullptr);
  const ColorTable& ct = **(**pm).pmTable;
  EXPECT_EQ(ct.ctSize, 255);
  EXPECT_EQ(GetHandleSize(Handle((**pm).pmTable)), 2056);
  for (int i : {0, 1, 128, 255}) {
    EXPECT_EQ(ct.ctTable[i].value, i);
    EXPECT_EQ(ct.ctTable[i].rgb, (RGBColor{UInt16(i * 257), UInt16(i * 257), UInt16(i * 257)}));
  }
  EXPECT_EQ(ct.ctTable[128].rgb.red, 0x8080);
  EXPECT_EQ((**pm).baseAddr, nullptr);
  DisposePixMap(pm);
}

TEST(Pixmaps, AttachedBuffersAreCopiedToThePort) {
  // 3 x 2 grey pixels, rows exactly the width, drawn through the table.
  UInt8 grey[6] = {0, 128, 255, 255, 128, 0};
  PixMapHandle g = new_pixmap_grey8_header();
  ASSERT_NE(g, nullptr);
  // Points give the height first, so this is 2 rows of 3. An attached buffer's rows are not
  // padded, unlike those of new_pixmap_grey8. The buffer stays the test's own, which is why only
  // the header is disposed of at the end.
  attach_pixmap_grey8(g, Point{2, 3}, reinterpret_cast<Ptr>(grey));
  EXPECT_EQ((**g).rowBytes, 0x8000 | 3);
  std::vector<UInt32> direct = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC};
  PixMapHandle d = new_pixmap_32_header();
  ASSERT_NE(d, nullptr);
  attach_pixmap_32(d, Point{2, 2}, reinterpret_cast<Ptr>(direct.data()));
  EXPECT_EQ((**d).rowBytes, 0x8000 | 8);
  Port32 port(8, 4);
  SetPort(&port.port);
  Rect gs = (**g).bounds, gd = {0, 0, 2, 3};
  CopyBits(reinterpret_cast<BitMap*>(*g), port.bits(), &gs, &gd, srcCopy, nullptr);
  // Rectangles are top, left, bottom, right: the 2 x 2 block lands at columns 4 and 5, rows 2 and
  // 3, clear of the grey one.
  Rect ds = (**d).bounds, dd = {2, 4, 4, 6};
  CopyBits(reinterpret_cast<BitMap*>(*d), port.bits(), &ds, &dd, srcCopy, nullptr);
  EXPECT_EQ(port.at(0, 0), 0x000000u);
  EXPECT_EQ(port.at(1, 0), 0x808080u);
  EXPECT_EQ(port.at(2, 0), 0xFFFFFFu);
  EXPECT_EQ(port.at(2, 1), 0x000000u);
  EXPECT_EQ(port.at(4, 2), 0x112233u);
  EXPECT_EQ(port.at(5, 3), 0xAABBCCu);
  // Resizing changes the bounds but keeps the attached buffer.
  set_pixmap_size_32(d, Point{1, 2});
  EXPECT_EQ((**d).baseAddr, reinterpret_cast<Ptr>(direct.data()));
  EXPECT_EQ((**d).bounds.bottom, 1);
  DisposePixMap(g);
  DisposePixMap(d);
}

TEST(Pixmaps, NoMemoryAnswersNone) {
  uint64_t old = vx_heap_budget();
  // Leaves 65536 bytes free. Each of the two large maps needs 160000 bytes of pixels, 200 * 200 *
  // 4 and 400 * 400, while the small one needs 400. The budget is shared by the whole process, so
  // the old value is put back at the end.
  vx_heap_set_budget(vx_heap_used() + 64 * 1024);
  EXPECT_EQ(new_pixmap_32(200, 200), nullptr);
  EXPECT_EQ(new_pixmap_grey8(400, 400), nullptr);
  // A small one still fits: the failures were the pixels, not the headers.
  PixMapHandle small = new_pixmap_32(10, 10);
  EXPECT_NE(small, nullptr);
  dispose_pixmap_with_pixels(small);
  vx_heap_set_budget(old);
}

// begin_offscreen_device keeps the previous device in offscreen_saved_device and makes its own
// current; end_offscreen_device brings the previous one back, so the two calls must be paired.
TEST(Pixmaps, OffscreenDeviceIsCurrentUntilEnded) {
  GDHandle before = GetGDevice();
  GDHandle gd = begin_offscreen_device();
  ASSERT_NE(gd, nullptr);
  EXPECT_EQ(GetGDevice(), gd);
  EXPECT_EQ(offscreen_saved_device, before);
  EXPECT_EQ(UInt16((**gd).gdFlags), 0xC001);
  EXPECT_EQ((**gd).gdRefNum, -99);
  EXPECT_EQ((**gd).gdRect.left, -4000);
  EXPECT_NE((**gd).gdITable, nullptr);
  const PixMap& p = **(**gd).gdPMap;
  EXPECT_EQ(p.pixelSize, 32);
  EXPECT_EQ(p.cmpCount, 4);
  // Without the marker bit this is 16000 bytes, or 4000 pixels of 32 bits. The map describes a
  // format only and has no pixels behind it.
  EXPECT_EQ(p.rowBytes, 0xBE80);
  EXPECT_EQ(p.baseAddr, nullptr);
  end_offscreen_device(gd);
  EXPECT_EQ(GetGDevice(), before);
}

}  // namespace
