// Hand-made pictures: version 1, reserved opcodes, 16-bit direct pixels.
#include <gtest/gtest.h>
#include "platform/quickdraw/quickdraw.h"
#include "tests/platform/quickdraw/pict_files.h"
#include "tests/platform/quickdraw/qd_fixture.h"

namespace {

struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(int v) {
    b.push_back(uint8_t(v));
    return *this;
  }
  Bytes& u16(int v) { return u8(v >> 8).u8(v); }
  Bytes& u32(uint32_t v) { return u16(int(v >> 16)).u16(int(v & 0xFFFF)); }
  Bytes& rect(int t, int l, int bo, int r) { return u16(t).u16(l).u16(bo).u16(r); }
};

Bytes v2_start(int h, int w) {
  Bytes p;
  p.u16(0).rect(0, 0, h, w).u16(0x0011).u16(0x02FF).u16(0x0C00).u16(0xFFFE).u16(0);
  p.u32(0x00480000).u32(0x00480000).rect(0, 0, h, w).u32(0);
  return p;
}

TEST(QdPictOpcodes, VersionOnePicture) {
  Bytes p;
  p.u16(0).rect(0, 0, 10, 10).u8(0x11).u8(0x01);
  p.u8(0x01).u16(10).rect(0, 0, 10, 10);                 // clip
  p.u8(0x09).u32(0xFFFFFFFF).u32(0xFFFFFFFF);           // pen pattern
  p.u8(0x31).rect(2, 2, 4, 8);                           // paintRect
  p.u8(0x20).u16(8).u16(0).u16(8).u16(9);               // line (v,h) (8,0) -> (8,9)
  p.u8(0xA0).u16(7);                                     // short comment
  p.u8(0xFF);
  PicHandle pic = pict_from_bytes(p.b);
  Port32 port(10, 10);
  Rect frame{0, 0, 10, 10};
  DrawPicture(pic, &frame);
  EXPECT_EQ(port.art(),
            "..........\n..........\n..######..\n..######..\n..........\n"
            "..........\n..........\n..........\n##########\n..........\n");
  KillPicture(pic);
}

TEST(QdPictOpcodes, ReservedOpcodesAreSkippedByTheirLengths) {
  Bytes p = v2_start(10, 10);
  p.u16(0x0024).u16(4).u32(0x31313131);          // reserved, 16-bit length
  p.u16(0x00B5);                                  // reserved, no data
  p.u16(0x00D0).u32(2).u16(0x3131);              // reserved, 32-bit length
  p.u16(0x0100).u16(0x3131);                      // (op >> 8) * 2 bytes
  p.u16(0x8000);                                  // no data
  p.u16(0x8100).u32(4).u32(0x31313131);
  p.u16(0x00A1).u16(100).u16(3).u8('a').u8('b').u8('c').u8(0);   // long comment, padded
  p.u16(0x0013).u16(0).u32(0xFFFFFFFF).u32(0xFFFFFFFF);           // PnPixPat, old-style
  p.u16(0x0031).rect(1, 1, 3, 3);
  p.u16(0x00FF);
  PicHandle pic = pict_from_bytes(p.b);
  Port32 port(10, 10);
  Rect frame{0, 0, 10, 10};
  DrawPicture(pic, &frame);
  EXPECT_EQ(port.at(1, 1), 0u);
  EXPECT_EQ(port.at(2, 2), 0u);
  EXPECT_EQ(port.at(3, 3), 0xFFFFFFu);
  KillPicture(pic);
}

TEST(QdPictOpcodes, SixteenBitDirectPixelsPackType3) {
  Bytes p = v2_start(2, 4);
  p.u16(0x009A).u32(0xFF).u16(0x8008).rect(0, 0, 2, 4).u16(0).u16(3).u32(0);
  p.u32(0x00480000).u32(0x00480000).u16(16).u16(16).u16(3).u16(5).u32(0).u32(0).u32(0);
  p.rect(0, 0, 2, 4).rect(0, 0, 2, 4).u16(0);
  for (int row = 0; row < 2; ++row) {
    p.u8(9).u8(3).u16(0x7C00).u16(0x03E0).u16(0x001F).u16(0x7FFF);   // four literal words
  }
  p.u16(0x00FF);
  PicHandle pic = pict_from_bytes(p.b);
  Port32 port(4, 2, 0);
  Rect frame{0, 0, 2, 4};
  DrawPicture(pic, &frame);
  EXPECT_EQ(port.at(0, 1), 0xFF0000u);
  EXPECT_EQ(port.at(1, 1), 0x00FF00u);
  EXPECT_EQ(port.at(2, 0), 0x0000FFu);
  EXPECT_EQ(port.at(3, 0), 0xFFFFFFu);
  KillPicture(pic);
}

TEST(QdPictOpcodes, RegionMaskedBitsAndRegionShapes) {
  Port32 src(8, 8, 0x00102030);
  Port32 rec(8, 8);
  Rect frame{0, 0, 8, 8};
  RgnHandle mask = NewRgn(), hole = NewRgn();
  SetRectRgn(mask, 0, 0, 8, 8);
  SetRectRgn(hole, 2, 2, 6, 6);
  DiffRgn(mask, hole, mask);
  PicHandle pic = OpenPicture(&frame);
  CopyBits(src.bits(), &rec.port.portBits, &frame, &frame, srcCopy, mask);
  ForeColor(blueColor);
  PaintRgn(hole);
  ClosePicture();
  Port32 out(8, 8);
  DrawPicture(pic, &frame);
  EXPECT_EQ(out.at(0, 0), 0x102030u);
  EXPECT_EQ(out.at(3, 3), out.at(4, 4));
  EXPECT_NE(out.at(3, 3), 0x102030u);
  EXPECT_EQ(out.at(7, 7), 0x102030u);
  DisposeRgn(mask);
  DisposeRgn(hole);
  KillPicture(pic);
}

// A source counting four components keeps its top bytes as a fourth plane
// in front of the colour planes; three components record three. Both draw
// back the same colours.
TEST(QdPictOpcodes, FourComponentSourcesRecordTheirTopBytesAsAPlane) {
  for (SInt16 components : {3, 4}) {
    Port32 src(12, 3, 0xFF336699);
    src.px[5] = 0x80C0FFEE;
    (**src.pm).cmpCount = components;
    Port32 rec(12, 3);
    Rect frame{0, 0, 3, 12};
    PicHandle pic = OpenPicture(&frame);
    CopyBits(src.bits(), &rec.port.portBits, &frame, &frame, srcCopy, nullptr);
    ClosePicture();
    const Picture head = vx_picture_header(pic);
    const auto* b = reinterpret_cast<const uint8_t*>(*pic);
    size_t op = 0;
    for (size_t i = 10; i + 40 < size_t(head.picSize) && !op; i += 2)
      if (b[i] == 0x00 && b[i + 1] == 0x9A) op = i;
    ASSERT_NE(op, 0u) << components;
    EXPECT_EQ((b[op + 36] << 8) | b[op + 37], components) << "cmpCount";
    Port32 out(12, 3);
    DrawPicture(pic, &frame);
    EXPECT_EQ(out.at(0, 0), 0x336699u) << components;
    EXPECT_EQ(out.at(5, 0), 0xC0FFEEu) << components;
    KillPicture(pic);
  }
}

}  // namespace
