#include <gtest/gtest.h>

#include "picture/pixel_sampling.h"
#include "picture/tile_grid.h"
#include "tests/picture/pool_fixture.h"

namespace {

class Spans : public PoolTest {};

TEST_F(Spans, RunsCrossTileBoundariesBothWays) {
  make_pool(12);
  PictureRecord* p = open_picture(250, 370);  // 4 x 3 tiles, partial edges
  ASSERT_NE(p, nullptr);
  struct Case {
    SInt32 fixed, first, count;
  } cases[] = {{0, 0, 370}, {119, 118, 3}, {120, 119, 2}, {249, 240, 130}, {7, 359, 11}, {131, 0, 1}};
  for (auto k : cases) {
    std::vector<UInt32> in(k.count), out(k.count);
    for (SInt32 i = 0; i < k.count; ++i) in[i] = test_pixel(k.first + i, k.fixed, 99);
    ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, k.fixed, k.first, k.count, in.data()));
    ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, k.fixed, k.first, k.count, out.data()));
    EXPECT_EQ(in, out) << "row " << k.fixed << " from " << k.first;
    if (k.first + k.count <= 250) {
      for (SInt32 i = 0; i < k.count; ++i) in[i] = test_pixel(k.fixed, k.first + i, 77);
      ASSERT_TRUE(tile_grid_write_column(&p->pixel_grid, k.first, k.fixed, k.count, in.data()));
      ASSERT_TRUE(tile_grid_read_column(&p->pixel_grid, k.first, k.fixed, k.count, out.data()));
      EXPECT_EQ(in, out) << "column " << k.fixed << " from " << k.first;
    }
  }
}

TEST_F(Spans, RunsTouchOnlyTheTilesTheyMeet) {
  make_pool(8);
  PictureRecord* p = open_picture(480, 600);  // swap mode: nothing resident
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(swap_file_open);
  UInt32 v[2] = {1, 2};
  ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, 0, 119, 1, v));
  EXPECT_NE(grid_entry(&p->pixel_grid, 0, 0)->tile, nullptr);
  EXPECT_EQ(grid_entry(&p->pixel_grid, 1, 0)->tile, nullptr);
  ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, 0, 119, 2, v));
  EXPECT_NE(grid_entry(&p->pixel_grid, 1, 0)->tile, nullptr);
  EXPECT_TRUE(tile_header(grid_entry(&p->pixel_grid, 1, 0)->tile)->flags & kTileDirty);
}

TEST_F(Spans, CountTilesInRect) {
  make_pool(8);
  PictureRecord* p = open_picture(480, 600);
  ASSERT_NE(p, nullptr);
  struct Case {
    Rect r;
    SInt32 expected;
  } cases[] = {
      {{0, 0, 120, 120}, 4},       {{0, 0, 0, 0}, 4},          {{1000, 1000, 2000, 2000}, 4},
      {{0, 0, 121, 121}, 9},       {{-50, -50, 10, 10}, 4},    {{0, 0, 480, 600}, 30},
  };
  for (auto& k : cases) EXPECT_EQ(count_tiles_in_rect(p, &k.r), k.expected) << k.r.bottom << "," << k.r.right;
  EXPECT_EQ(count_tiles_in_rect(p, nullptr), 30);
}

TEST_F(Spans, BilinearSamplersAgreeAndHonourTheEdges) {
  make_pool(12);
  PictureRecord* p = open_picture(250, 250);
  ASSERT_NE(p, nullptr);
  paint(&p->pixel_grid, 250, 250, 3);
  // Exact pixel centres give the pixels.
  EXPECT_EQ(sample_bilinear(p, 0x8000, 0x8000), test_pixel(0, 0, 3));
  EXPECT_EQ(sample_bilinear(p, (7 << 16) + 0x8000, (9 << 16) + 0x8000), test_pixel(7, 9, 3));
  // Left of and above the picture: the edge pixel.
  EXPECT_EQ(sample_bilinear(p, -5 << 16, -9 << 16), test_pixel(0, 0, 3));
  // The direct sampler, the row sampler and a slow reference agree
  // everywhere, tile seams included.
  Fixed xs[] = {0, 0x8000, 118 << 16, (119 << 16) + 0x9000, (120 << 16) + 0x4321, 249 << 16, 300 << 16};
  TileReadCache at_hand;
  for (Fixed x : xs)
    for (Fixed y : xs) {
      UInt32 a = sample_bilinear(p, x, y), b = sample_bilinear_rows(p, x, y);
      ASSERT_EQ(a, b) << x << "," << y;
      // Through a tile kept at hand, and over the grid with the picture's size given.
      ASSERT_EQ(sample_bilinear_cached(p, x, y, &at_hand), a) << x << "," << y;
      ASSERT_EQ(sample_bilinear_grid(&p->pixel_grid, 250, 250, x, y), a) << x << "," << y;
      SInt32 X = std::clamp<SInt32>(x - 0x8000, 0, 249 * 65536 - 1), Y = std::clamp<SInt32>(y - 0x8000, 0, 249 * 65536 - 1);
      SInt32 x0 = X >> 16, y0 = Y >> 16, fx = (X & 0xFFFF) / 2, fy = (Y & 0xFFFF) / 2;
      UInt32 ref = 0;
      for (int sh = 0; sh < 32; sh += 8) {
        auto byte = [&](SInt32 px, SInt32 py) { return SInt32((test_pixel(px, py, 3) >> sh) & 0xFF); };
        SInt32 l = bilinear_lerp(byte(x0, y0), byte(x0, y0 + 1), fy);
        SInt32 r = bilinear_lerp(byte(x0 + 1, y0), byte(x0 + 1, y0 + 1), fy);
        ref |= UInt32(bilinear_lerp(l, r, fx) & 0xFF) << sh;
      }
      ASSERT_EQ(a, ref) << x << "," << y;
    }
}

TEST_F(Spans, BilinearByteCases) {
  make_pool(8);
  PictureRecord* p = open_picture(2, 2);
  ASSERT_NE(p, nullptr);
  UInt32 row[2] = {0x00000000, 0xFFFFFFFF};
  ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, 0, 0, 2, row));
  ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, 1, 0, 2, row));
  // Halfway between 0 and 255: 127; at or beyond the right edge: 254.
  EXPECT_EQ(sample_bilinear(p, 0x10000, 0x8000), 0x7F7F7F7Fu);
  EXPECT_EQ(sample_bilinear(p, 5 << 16, 0x8000), 0xFEFEFEFEu);
  // One pixel wide: both columns are column 0.
  PictureRecord* thin = open_picture(3, 1);
  ASSERT_NE(thin, nullptr);
  UInt32 c[3] = {0x10, 0x20, 0x30};
  ASSERT_TRUE(tile_grid_write_column(&thin->pixel_grid, 0, 0, 3, c));
  EXPECT_EQ(sample_bilinear(thin, 9 << 16, 0x18000), 0x20u);
  EXPECT_EQ(sample_bilinear_rows(thin, -3 << 16, 0x18000), 0x20u);
}

TEST_F(Spans, CanvasPixelClampsWrapsAndReadsWet) {
  make_pool(12);
  PictureRecord* p = open_picture(130, 130);
  ASSERT_NE(p, nullptr);
  paint(&p->pixel_grid, 130, 130, 5);
  EXPECT_EQ(get_canvas_pixel(p, -1, -1), test_pixel(0, 0, 5));
  EXPECT_EQ(get_canvas_pixel(p, 500, 3), test_pixel(129, 3, 5));
  clone_source_picture = p;
  clone_source_wraps = true;
  EXPECT_EQ(get_canvas_pixel(p, -1, -1), test_pixel(129, 129, 5));
  EXPECT_EQ(get_canvas_pixel(p, 131, 262), test_pixel(1, 2, 5));
  clone_source_picture = nullptr;
  clone_source_wraps = false;
  // The wet layer: a never-painted cell reads 0xFFFFFFFF, never 0.
  ASSERT_TRUE(create_tile_grid(&p->wet_grid, p, 130, 130, kGridWithTiles));
  p->wet_layer_on = true;
  stroke_reads_wet = true;
  EXPECT_EQ(get_canvas_pixel(p, 3, 3), 0xFFFFFFFFu);
  UInt32 w = 0x41123456;
  ASSERT_TRUE(wet_layer_write_row(&p->wet_grid, 3, 3, 1, &w));
  EXPECT_EQ(get_canvas_pixel(p, 3, 3), w);
  EXPECT_EQ(get_canvas_pixel(p, 4, 3), 0xFFFFFFFFu);
  stroke_reads_wet = false;
}

TEST_F(Spans, FillImageRectClipsAndKeepsMasks) {
  make_pool(12);
  PictureRecord* p = open_picture(200, 200);
  ASSERT_NE(p, nullptr);
  paint(&p->pixel_grid, 200, 200, 8);
  Rect r{-20, 150, 400, 900};  // reaches outside the picture
  ASSERT_TRUE(fill_image_rect(p, &r, 0x12345678, false, true));
  for (SInt32 y : {0, 119, 199})
    for (SInt32 x : {149, 150, 199}) {
      UInt32 v = get_canvas_pixel(p, x, y), was = test_pixel(x, y, 8);
      if (x < 150)
        EXPECT_EQ(v, was);
      else
        EXPECT_EQ(v, (was & 0xFF000000u) | 0x345678u);
    }
  Rect all{0, 0, 200, 200};
  ASSERT_TRUE(fill_image_rect(p, &all, 0xFF00FF00, true, false));
  EXPECT_EQ(get_canvas_pixel(p, 77, 177), 0xFF00FF00u);
}

}  // namespace
