// Resize: the dialog's field interlock as a model, and the pixels, floaters
// and outlines resampled to the new size (or everything kept as it was).
#include "color/model/resize_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color/resize_pixels.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "shell/framework/units.h"
#include "tests/support/document_fixture.h"

namespace {

ResizeFields fields_for(SInt16 wu = unit_pixels, SInt16 hu = unit_pixels, SInt16 ru = resolution_per_inch) {
  ResizeFields f;
  start_resize_fields(&f, 600, 400, ru == resolution_per_cm ? 30.0 : 150.0, wu, hu, ru);
  return f;
}

TEST(ResizeFields, TheBoxOnKeepsThePixelsAndTradesResolution) {
  ResizeFields f = fields_for(unit_inches, unit_inches);
  EXPECT_DOUBLE_EQ(f.width, 4.0);  // 600 px at 150 per inch
  EXPECT_NEAR(f.height, 400.0 / 150.0, 1e-12);
  edit_resize_width(&f, 8.0);  // twice as wide on paper: half the resolution
  EXPECT_TRUE(f.keep_pixels);
  EXPECT_DOUBLE_EQ(f.resolution, 75.0);
  EXPECT_NEAR(f.height, 400.0 / 75.0, 1e-9);
  EXPECT_DOUBLE_EQ(resize_factor(f), 1.0);
  EXPECT_NEAR(resize_new_width_px(f), 600, 1e-9);
  // A new resolution with the box on: the sizes on paper follow, the pixels stay.
  edit_resize_resolution(&f, 300);
  EXPECT_DOUBLE_EQ(f.width, 2.0);
  EXPECT_NEAR(f.height, 400.0 / 300.0, 1e-12);
  EXPECT_DOUBLE_EQ(resize_factor(f), 1.0);
}

TEST(ResizeFields, WithTheBoxOffTheSidesKeepTheirProportions) {
  ResizeFields f = fields_for();
  set_resize_keep_pixels(&f, false);
  edit_resize_width(&f, 900);
  EXPECT_DOUBLE_EQ(f.height, 600);
  EXPECT_DOUBLE_EQ(f.resolution, 150);
  EXPECT_DOUBLE_EQ(resize_factor(f), 1.5);
  edit_resize_height(&f, 100);
  EXPECT_DOUBLE_EQ(f.width, 150);
  EXPECT_DOUBLE_EQ(resize_factor(f), 0.25);
  // 0 (or less) is the current size.
  edit_resize_width(&f, 0);
  EXPECT_DOUBLE_EQ(f.width, 600);
  EXPECT_DOUBLE_EQ(f.height, 400);
  EXPECT_DOUBLE_EQ(resize_factor(f), 1.0);
  // The factor is the square root of the area ratio.
  f.width = 1200;
  f.height = 400;
  EXPECT_DOUBLE_EQ(resize_factor(f), std::sqrt(2.0));
  // Turning the box on shows the current size again.
  set_resize_keep_pixels(&f, true);
  EXPECT_DOUBLE_EQ(f.width, 600);
  EXPECT_DOUBLE_EQ(f.height, 400);
  EXPECT_DOUBLE_EQ(f.resolution, 150);
}

TEST(ResizeFields, PercentUnitsAndResolutionUnits) {
  ResizeFields f = fields_for(unit_percent, unit_percent);
  EXPECT_DOUBLE_EQ(f.width, 100);
  edit_resize_width(&f, 50);  // any percent but 100 turns the box off
  EXPECT_FALSE(f.keep_pixels);
  EXPECT_DOUBLE_EQ(f.height, 50);
  EXPECT_DOUBLE_EQ(resize_new_width_px(f), 300);
  EXPECT_DOUBLE_EQ(resize_factor(f), 0.5);
  // Per inch to per centimetre divides by 2.54, and back.
  ResizeFields g = fields_for();
  change_resize_resolution_unit(&g, resolution_per_cm);
  EXPECT_DOUBLE_EQ(g.resolution, 150 / 2.54);
  EXPECT_DOUBLE_EQ(g.current_resolution, 150 / 2.54);
  EXPECT_NEAR(resize_resolution_ppi(g), 150, 1e-12);
  change_resize_resolution_unit(&g, resolution_per_inch);
  EXPECT_NEAR(g.resolution, 150, 1e-12);
  // A unit change shows the same length in the new unit.
  change_resize_width_unit(&g, unit_inches);
  EXPECT_NEAR(g.width, 4.0, 1e-12);
  change_resize_width_unit(&g, unit_centimetres);
  EXPECT_NEAR(g.width, 4.0 * 2.54, 1e-9);
}

TEST(ResizeFields, HugeTypedSizesStayExact) {
  ResizeFields f = fields_for(unit_inches, unit_inches);
  set_resize_keep_pixels(&f, false);
  edit_resize_width(&f, 10000);  // 1,500,000 pixels: far past a picture's size, no wrap
  EXPECT_DOUBLE_EQ(resize_new_width_px(f), 1500000);
  EXPECT_GT(resize_new_height_px(f), 32767);
}

class ResizePixels : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    clear_undo();
    DocumentTest::TearDown();
  }
  static void fill(PictureRecord* p, UInt32 c) {
    std::vector<UInt32> row(size_t(p->width), c);
    for (SInt32 y = 0; y < p->height; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, p->width, row.data());
  }
};

TEST_F(ResizePixels, AFlatPictureGrowsAndShrinksKeepingItsColour) {
  PictureRecord* p = open_doc(40, 60);
  ASSERT_NE(p, nullptr);
  fill(p, 0xFF4080C0u);
  ASSERT_TRUE(resize_picture_pixels(p, 1.5));
  EXPECT_EQ(p->height, 60);
  EXPECT_EQ(p->width, 90);
  std::vector<UInt32> row(90);
  for (SInt32 y : {0, 31, 59}) {
    ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, y, 0, 90, row.data()));
    for (UInt32 v : row) ASSERT_EQ(v, 0xFF4080C0u);
  }
  EXPECT_EQ(p->selection_rect.bottom, 60);
  EXPECT_EQ(p->selection_rect.right, 90);
  ASSERT_TRUE(resize_picture_pixels(p, 0.1));
  EXPECT_EQ(p->height, 6);
  EXPECT_EQ(p->width, 9);
}

TEST_F(ResizePixels, ASizePastTheLimitChangesNothing) {
  PictureRecord* p = open_doc(40, 60);
  ASSERT_NE(p, nullptr);
  fill(p, 0xFF102030u);
  EXPECT_FALSE(resize_picture_pixels(p, 1000.0));  // 60,000 wide
  EXPECT_FALSE(resize_picture_pixels(p, 0.001));   // no pixel left
  EXPECT_EQ(p->height, 40);
  EXPECT_EQ(p->width, 60);
  std::vector<UInt32> row(60);
  ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, 39, 0, 60, row.data()));
  for (UInt32 v : row) EXPECT_EQ(v, 0xFF102030u);
}

}  // namespace
