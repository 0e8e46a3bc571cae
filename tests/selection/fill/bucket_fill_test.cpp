/*
 * Runs bucket_fill_at on small pictures with known pixels and compares pixels inside and just
 * outside the filled area. What is filled, and with what, comes from the globals fill_options,
 * primary_color and secondary_color, so a test sets those before it clicks. The top byte of a
 * pixel is its mask and the lower three its colour, so some checks compare the colour alone. Fills
 * leave undo data behind, which is cleared before the picture goes away.
 */
#include <gtest/gtest.h>

#include "color/model/painting_colours.h"
#include "picture/undo_level.h"
#include "selection/colour_range_tables.h"
#include "selection/fill_palette.h"
#include "selection/paint_bucket.h"
#include "tests/selection/mask/picture_fixture.h"

namespace {

class BucketFill : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    fill_options = FillOptions{};
    primary_color = 0x00FF0000u;
    secondary_color = 0x000000FFu;
  }
  void TearDown() override {
    clear_undo();
    fill_options = FillOptions{};
    PictureTest::TearDown();
  }
  void set(SInt32 x, SInt32 y, UInt32 v) { tile_grid_write_row(&pic_->pixel_grid, y, x, 1, &v); }
  void band(SInt32 x0, SInt32 x1, UInt32 v) {
    for (SInt32 y = 0; y < pic_->height; ++y)
      for (SInt32 x = x0; x < x1; ++x) set(x, y, v);
  }
};

TEST_F(BucketFill, ColourRegionChangesOnlyItsBand) {
  make_picture(30, 8, 0xFF808080u);
  // The end column is exclusive, so the band covers columns 10 to 19 and the checks at 9 and 20
  // lie just outside it.
  band(10, 20, 0xFF00FF00u);
  bucket_fill_at(12, 3);
  EXPECT_EQ(pixel_at(10, 0), 0xFFFF0000u);  // mask byte kept
  EXPECT_EQ(pixel_at(19, 7), 0xFFFF0000u);
  EXPECT_EQ(pixel_at(9, 3), 0xFF808080u);
  EXPECT_EQ(pixel_at(20, 3), 0xFF808080u);
  EXPECT_TRUE(pic_->changed);
  undo_swap();
  EXPECT_EQ(pixel_at(12, 3), 0xFF00FF00u);
}

TEST_F(BucketFill, GradationRightRunsSecondaryToPrimary) {
  make_picture(30, 4, 0xFF808080u);
  band(10, 20, 0xFF00FF00u);
  fill_options.fill_with = kFillGradation;
  fill_options.fill_direction = 2;
  bucket_fill_at(15, 1);
  EXPECT_EQ(pixel_at(10, 2) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(pixel_at(19, 2) & 0xFFFFFF, 0xFF0000u);
  // An even ramp from column 10 to 19 has gone 4/9 of the way at column 14, which gives a red of
  // about 113 (0x71). The wide limits leave room for rounding.
  const UInt32 mid = pixel_at(14, 2);
  EXPECT_GT((mid >> 16) & 0xFF, 0x60u);
  EXPECT_LT((mid >> 16) & 0xFF, 0xA0u);
}

// Every direction puts the secondary colour and the primary colour at the
// ends the direction names; one-pixel areas take the primary (t = 1.0).
TEST_F(BucketFill, GradationDirectionsAndThinAreas) {
  // Even directions run along one axis and odd ones from corner to corner. Direction 4, for
  // example, goes from the secondary at the top to the primary at the bottom, and 3 from top left
  // to bottom right.
  struct Case {
    SInt16 direction;
    SInt32 sx, sy, px, py;  // where the secondary and the primary land
  } cases[] = {{0, 0, 9, 0, 0}, {2, 0, 0, 9, 0}, {4, 0, 0, 0, 9}, {6, 9, 0, 0, 0},
               {1, 0, 9, 9, 0}, {3, 0, 0, 9, 9}, {5, 9, 0, 0, 9}, {7, 9, 9, 0, 0}};
  for (const Case& c : cases) {
    make_picture(10, 10, 0xFF808080u);
    fill_options = FillOptions{};
    fill_options.fill_what = kFillWholePicture;
    fill_options.fill_with = kFillGradation;
    fill_options.fill_direction = c.direction;
    bucket_fill_at(0, 0);
    EXPECT_EQ(pixel_at(c.sx, c.sy) & 0xFFFFFF, 0x0000FFu) << c.direction;
    EXPECT_EQ(pixel_at(c.px, c.py) & 0xFFFFFF, 0xFF0000u) << c.direction;
    // Every case needs a fresh picture, so the undo data goes first, then the picture, and pic_ is
    // nulled so that nothing later uses the disposed record.
    clear_undo();
    dispose_picture_record(pic_);
    pic_ = nullptr;
  }
  // The options still hold the gradation from the last case. Direction 2 runs across the width,
  // and a single column leaves it no distance to run.
  make_picture(1, 6, 0xFF808080u);
  fill_options.fill_what = kFillWholePicture;
  fill_options.fill_direction = 2;
  bucket_fill_at(0, 0);
  EXPECT_EQ(pixel_at(0, 3) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(BucketFill, SelectionRectKindFillsRectOrEverything) {
  make_picture(20, 20, 0xFF808080u);
  // Bottom and right are exclusive, so (9, 9) is the last pixel filled and (10, 9) is already
  // outside.
  pic_->selection_rect = Rect{5, 5, 10, 10};
  pic_->marked = true;
  fill_options.fill_what = kFillSelectionRect;
  bucket_fill_at(7, 7);
  EXPECT_EQ(pixel_at(5, 5), 0xFFFF0000u);
  EXPECT_EQ(pixel_at(9, 9), 0xFFFF0000u);
  EXPECT_EQ(pixel_at(10, 9), 0xFF808080u);
  EXPECT_EQ(pixel_at(4, 5), 0xFF808080u);
  primary_color = 0x0000FF00u;
  bucket_fill_at(15, 15);  // outside the rectangle: everything
  EXPECT_EQ(pixel_at(0, 0), 0xFF00FF00u);
  EXPECT_EQ(pixel_at(7, 7), 0xFF00FF00u);
  pic_->marked = false;
}

TEST_F(BucketFill, MaskRegionIsWeightedByTheMask) {
  make_picture(6, 1, 0x00808080u);
  const UInt8 masks[6] = {0, 128, 255, 200, 10, 128};
  for (SInt32 x = 0; x < 6; ++x) set(x, 0, (UInt32(masks[x]) << 24) | 0x808080u);
  fill_options.fill_what = kFillMaskRegion;
  // 0x8000 is one half in 16.16, and half of 255 is 127.5, cut to 127. Mask 128 at columns 1 and 5
  // is thus just high enough to join.
  set_fill_threshold_value(0x8000);  // 50%: threshold 127
  EXPECT_EQ(fill_options.threshold, 127);
  primary_color = 0x00FF8040u;
  bucket_fill_at(2, 0);
  EXPECT_EQ(pixel_at(0, 0), 0x00808080u);  // below the threshold: not joined
  // Multiplying by 257 stretches mask 128 to 32896 on a 16-bit scale, about one half. Red becomes
  // 255 x 32896 >> 16 = 127, green 64 and blue 32, so the pixel is 0x807F4020; the old grey does
  // not enter into it.
  const UInt32 k = 128 * 257;
  EXPECT_EQ(pixel_at(1, 0), 0x80000000u | ((0xFF * k >> 16) << 16) | ((0x80 * k >> 16) << 8) | (0x40 * k >> 16));
  EXPECT_EQ(pixel_at(2, 0), 0xFFFF8040u);  // mask 255 unscaled
  EXPECT_EQ(pixel_at(3, 0) >> 24, 200u);
  EXPECT_EQ(pixel_at(4, 0), 0x0A808080u);  // the region stopped at mask 10
  // Mask 128 would pass the threshold, but column 4 cuts this pixel off from the click at column
  // 2.
  EXPECT_EQ(pixel_at(5, 0), 0x80808080u);
}

TEST_F(BucketFill, FrisketSideWithoutFrisketChangesNothing) {
  make_picture(8, 8, 0xFF808080u);
  fill_options.fill_what = kFillFrisketSide;
  bucket_fill_at(3, 3);
  EXPECT_EQ(pixel_at(3, 3), 0xFF808080u);
  EXPECT_FALSE(pic_->changed);
}

TEST_F(BucketFill, LimitBoundsHoldTheFill) {
  make_picture(40, 40, 0xFF808080u);
  // The order is top, left, bottom, right: rows 10 to 19 and columns 10 to 29. The whole picture
  // is one colour, so only these bounds can stop the fill.
  set_fill_search_bounds(Rect{10, 10, 20, 30});
  bucket_fill_at(15, 15);
  EXPECT_EQ(pixel_at(10, 10), 0xFFFF0000u);
  EXPECT_EQ(pixel_at(29, 19), 0xFFFF0000u);
  EXPECT_EQ(pixel_at(30, 15), 0xFF808080u);
  EXPECT_EQ(pixel_at(15, 9), 0xFF808080u);
  primary_color = 0x0000FF00u;
  bucket_fill_at(0, 0);  // the bounds lasted one fill
  EXPECT_EQ(pixel_at(39, 39), 0xFF00FF00u);
}

TEST_F(BucketFill, ColourRangesWidenTheRegion) {
  make_picture(30, 4, 0xFF808080u);
  band(0, 10, 0xFFC00000u);
  band(10, 20, 0xFFD01010u);
  alloc_colour_range_tables();
  // The order matters: the ranges start at the first band's colour, are widened to take in the
  // second, and only then are the tables filled from them. A click in the first band can then
  // spread through both and stop at the grey.
  set_colour_ranges_to(0x00C00000u);
  widen_colour_ranges(0x00D01010u);
  choose_hue_range();
  fill_colour_range_tables();
  fill_options.use_colour_ranges = true;
  primary_color = 0x0000FF00u;
  bucket_fill_at(2, 2);
  EXPECT_EQ(pixel_at(0, 0), 0xFF00FF00u);
  EXPECT_EQ(pixel_at(19, 3), 0xFF00FF00u);
  EXPECT_EQ(pixel_at(20, 3), 0xFF808080u);
}

}  // namespace
