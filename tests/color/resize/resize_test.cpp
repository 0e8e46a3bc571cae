// Resize: the dialog's field interlock as a model, and the pixels, floaters
// and outlines resampled to the new size (or everything kept as it was).
#include "color/model/resize_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color/model/annotations.h"
#include "color/resize_pixels.h"
#include "platform/memory/memory.h"
#include "selection/model/outline.h"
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

TEST_F(ResizePixels, OutlinesFloatersAndAnnotationsFollowTheNewSize) {
  PictureRecord* p = open_doc(40, 60);
  ASSERT_NE(p, nullptr);
  fill(p, 0xFFFFFFFFu);
  // A selected square outline whose mask the resize must make again.
  if (!p->outlines.next) list_init(&p->outlines);
  OutlineRecord* o = new_outline(4);
  const OutlinePoint pts[4] = {{10 << 16, 8 << 16}, {30 << 16, 8 << 16}, {30 << 16, 20 << 16}, {10 << 16, 20 << 16}};
  ASSERT_TRUE(set_outline_points(o, pts, 4));
  o->flags |= kOutlineSelected;
  update_outline_bounds(o);
  append_outline(&p->outlines, o);
  p->mask_from_outlines = true;
  // A floater of a flat colour at (5, 12), and an annotation.
  PictureRecord* f = new_floater_record(10, 16);
  ASSERT_NE(f, nullptr);
  list_init(&f->outlines);
  std::vector<UInt32> row(16, 0x00C08040u);
  for (SInt32 y = 0; y < 10; ++y) tile_grid_write_row(&f->pixel_grid, y, 0, 16, row.data());
  f->selection_rect = Rect{5, 12, 15, 28};
  if (!p->floaters.next) list_init(&p->floaters);
  list_insert_after(p->floaters.prev, &f->link);
  if (!p->annotations.next) list_init(&p->annotations);
  auto* a = reinterpret_cast<ColorAnnotation*>(NewPtrClear(sizeof(ColorAnnotation)));
  a->a = Point{10, 20};
  a->b = Point{15, 27};
  list_insert_after(p->annotations.prev, &a->link);

  ASSERT_TRUE(resize_picture_pixels(p, 2.0));
  EXPECT_EQ(p->width, 120);
  EXPECT_EQ(p->height, 80);
  EXPECT_EQ(o->left, 20 << 16);
  EXPECT_EQ(o->top, 16 << 16);
  EXPECT_EQ(o->right, 60 << 16);
  EXPECT_EQ(o->bottom, 40 << 16);
  // The mask was made again from the scaled outline: inside 0, outside 255.
  EXPECT_EQ(get_canvas_pixel(p, 40, 28) >> 24, 0u);
  EXPECT_EQ(get_canvas_pixel(p, 15, 28) >> 24, 255u);
  EXPECT_EQ(get_canvas_pixel(p, 100, 60) >> 24, 255u);
  EXPECT_EQ(f->width, 32);
  EXPECT_EQ(f->height, 20);
  EXPECT_EQ(f->selection_rect.top, 10);
  EXPECT_EQ(f->selection_rect.left, 24);
  EXPECT_EQ(f->selection_rect.bottom, 30);
  EXPECT_EQ(f->selection_rect.right, 56);
  std::vector<UInt32> frow(32);
  ASSERT_TRUE(tile_grid_read_row(&f->pixel_grid, 19, 0, 32, frow.data()));
  for (UInt32 v : frow) EXPECT_EQ(v, 0x00C08040u);
  EXPECT_EQ(a->a.v, 20);
  EXPECT_EQ(a->a.h, 40);
  EXPECT_EQ(a->b.v, 30);
  EXPECT_EQ(a->b.h, 54);
}

}  // namespace
