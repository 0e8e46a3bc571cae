// The palette's colour arithmetic: packed HLS, the triangle image, picking
// in it over both halves and past its edges, the marker, the speckle, and
// the stored colour block.
#include <gtest/gtest.h>

#include <cstring>

#include "brush/brush_variant.h"
#include "color/color_triangle.h"
#include "color/model/color_block.h"
#include "color/model/colour_maths.h"
#include "shell/framework/brush_variant_fields.h"
#include "shell/framework/resource_byte_order.h"

namespace {

TEST(PackedHls, HuesRunFromBlueAndTheLowByteSurvives) {
  EXPECT_EQ(packed_hue(rgb_to_hls(0x000000FF)), 0);
  EXPECT_EQ(packed_hue(rgb_to_hls(0x00FF0000)), 85);
  EXPECT_EQ(packed_hue(rgb_to_hls(0x0000FF00)), 171);
  const UInt32 c = 0x12345678;
  EXPECT_EQ(with_hue(c, 0xAB), 0xAB345678u);
  EXPECT_EQ(with_saturation_lightness(c, 0x01, 0x02), 0x12010278u);
}

TEST(Triangle, RowsEndAtTheirLastSaturationColumn) {
  const SInt32 rows = 101, cols = 101;
  UInt32 row[101];
  // Row 0: one white pixel, the rest outside.
  color_triangle_row(85, 0, rows, cols, row);
  EXPECT_EQ(triangle_last_column(0, rows, cols), 0);
  EXPECT_EQ(row[0], 0x00FFFFFFu);
  EXPECT_EQ(row[1], kTriangleOutside);
  // The middle row reaches the right edge with the fully saturated colour.
  color_triangle_row(85, 50, rows, cols, row);
  EXPECT_EQ(triangle_last_column(50, rows, cols), 100);
  EXPECT_EQ(row[100], hls_to_rgb((85u << 24) | (255u << 16) | (127u << 8)) & 0x00FFFFFFu);
  EXPECT_EQ(row[0], 0x007F7F7Fu);  // the grey axis
  // Row 75 of the lower half: c = (100 - 75) x 100 / 50.
  color_triangle_row(0, 75, rows, cols, row);
  EXPECT_EQ(triangle_last_column(75, rows, cols), 50);
  EXPECT_NE(row[50], kTriangleOutside);
  EXPECT_EQ(row[51], kTriangleOutside);
  color_triangle_row(0, 100, rows, cols, row);
  EXPECT_EQ(row[0], 0x00000000u);
}

TEST(Triangle, PickingCoversBothHalvesProjectionsAndCorners) {
  // 101 x 101: last 100, h 50, g 100.
  struct Case {
    SInt32 e, f;
    int s, l;
  } cases[] = {
      {0, 0, 0, 255},       // top-left corner: white
      {-3, 50, 0, 128},     // left of the grey edge: the row's grey
      {0, 100, 0, 0},       // bottom-left: black
      {-5, 130, 0, 0},      // below it
      {10, 20, 63, 204},    // upper half, inside
      {10, 80, 63, 51},     // lower half, inside
      {90, 10, 255, 159},   // upper half, past the edge: projected
      {90, 90, 255, 96},    // lower half, projected
      {200, 50, 255, 127},  // far right of the point: the point itself (w past 1.0)
      {5, -10, 0, 255},     // above the top corner: white
      {5, 110, 0, 0},       // below the bottom corner: black
  };
  for (const Case& c : cases) {
    UInt8 s = 1, l = 1;
    pick_triangle_point(c.e, c.f, 101, 101, &s, &l);
    EXPECT_EQ(s, c.s) << c.e << "," << c.f;
    EXPECT_EQ(l, c.l) << c.e << "," << c.f;
  }
}

TEST(Triangle, TheMarkerSitsWhereItsColourIsPicked) {
  for (int l : {0, 60, 128, 200, 255})
    for (int s : {0, 128, 255}) {
      SInt32 row, col;
      triangle_marker_point(UInt8(s), UInt8(l), 101, 101, &row, &col);
      UInt8 ps, pl;
      pick_triangle_point(col, row, 101, 101, &ps, &pl);
      EXPECT_NEAR(pl, l, 3) << s << "," << l;
      if (col > 0) EXPECT_NEAR(ps, s, 12) << s << "," << l;
    }
}

TEST(Speckle, HueWrapsAndTheOthersClamp) {
  const UInt32 c = (250u << 24) | (200u << 16) | (100u << 8) | 0x5A;
  // The largest draw raises every term; the smallest lowers them.
  const UInt32 up = speckle_hls(c, 0x8000, 0x8000, 0x8000, 0xFFFF, 0xFFFF, 0xFFFF);
  EXPECT_EQ(packed_hue(up), 122);  // 250/256 + 0.5 wraps past 1.0
  EXPECT_EQ(packed_saturation(up), 255);
  EXPECT_EQ(packed_lightness(up), 227);
  EXPECT_EQ(up & 0xFF, 0x5Au);
  const UInt32 down = speckle_hls(c, 0x8000, 0x8000, 0x8000, 0, 0, 0);
  EXPECT_EQ(packed_hue(down), 122);
  EXPECT_EQ(packed_saturation(down), 72);
  EXPECT_EQ(packed_lightness(down), 0);
  // No variability: the colour itself.
  EXPECT_EQ(speckle_hls(c, 0, 0, 0, 0x1234, 0x8000, 0xFFFF), c);
}

TEST(ColorBlock, StoredBlockIsTheVariantRecordsCellBytes) {
  ColorCell cells[kColorCellCount];
  for (int i = 0; i < kColorCellCount; ++i)
    cells[i] = ColorCell{UInt32(0x01020300 + i), Fixed(0x1000 + i), Fixed(0x2000 + i), Fixed(0x3000 + i)};
  UInt8 block[kColorBlockSize];
  encode_color_block(cells, ByteOrder::kStored, block);
  UInt8 record[kVariantRecordSize] = {};
  for (int i = 0; i < kColorCellCount; ++i) write_color_cell(cells[i], i, record);
  // The variant record as it is stored: through the byte-order conversion.
  swap_app_resource(kSwapToFile, own_resource_type_index(FOURCC("QVVG")), kVariantRecordSize, record);
  EXPECT_EQ(std::memcmp(block, record + 226, kColorBlockSize), 0);
  EXPECT_EQ(block[0], 0x01);  // big-endian
  EXPECT_EQ(block[3], 0x00);
  ColorCell back[kColorCellCount];
  ASSERT_TRUE(decode_color_block(block, kColorBlockSize, ByteOrder::kStored, back));
  for (int i = 0; i < kColorCellCount; ++i) EXPECT_EQ(back[i].value_variability, cells[i].value_variability);
}

TEST(ColorBlock, AnotherSizeIsNotABlock) {
  UInt8 bytes[kColorBlockSize + 16] = {0xFF};
  ColorCell cells[kColorCellCount];
  cells[0].packed_color = 7;
  for (SInt32 size : {0, 16, kColorBlockSize - 1, kColorBlockSize + 16}) {
    EXPECT_FALSE(decode_color_block(bytes, size, ByteOrder::kStored, cells)) << size;
    EXPECT_EQ(cells[0].packed_color, 7u);
  }
}

}  // namespace
