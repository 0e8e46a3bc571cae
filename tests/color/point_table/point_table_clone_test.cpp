// The point-table clone: the stored table (its count held to the record),
// the circular kernel and blur, the Sobel test and the angle, the cell
// grid, and the command over a picture with a clone source (the mask put
// back exactly, colours painted, Undo, the wet brush's message, a selection
// ending it).
#include "color/point_table_clone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "color/effect_commands.h"
#include "picture/picture_globals.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/rects.h"
#include "shell/menu_commands.h"
#include "tests/brush/stroke/document_fixture.h"

namespace {

Handle point_record(SInt32 claimed, const std::vector<std::pair<UInt32, UInt32>>& points, SInt32 extra = 0) {
  const SInt32 size = 2 + 12 * SInt32(points.size()) + extra;
  Handle h = NewHandleClear(size);
  UInt8* b = reinterpret_cast<UInt8*>(*h);
  // Machine order, as the byte-order hook leaves the record.
  const UInt16 n = UInt16(claimed);
  std::memcpy(b, &n, 2);
  for (size_t k = 0; k < points.size(); ++k) {
    std::memcpy(b + 2 + 12 * k, &points[k].first, 4);
    std::memcpy(b + 6 + 12 * k, &points[k].second, 4);
  }
  return h;
}

TEST(PointTable, LoadsNoMorePointsThanTheRecordHolds) {
  TablePoint* t = nullptr;
  SInt32 n = 0;
  Handle h = point_record(5, {{0x80000000u, 0x40000000u}, {0xFFFFFFFFu, 0}}, 7);
  load_point_table(h, &t, &n);
  ASSERT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(t[0].x, 0.5);
  EXPECT_DOUBLE_EQ(t[0].y, 0.25);
  EXPECT_NEAR(t[1].x, 1.0, 1e-9);
  EXPECT_LT(t[1].x, 1.0);
  DisposeHandle(h);
  h = point_record(0, {{1, 1}});
  load_point_table(h, &t, &n);  // the old table freed, no new one
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(n, 0);
  DisposeHandle(h);
}

TEST(PointTable, CircularKernelOfRadiusFour) {
  SInt32 spans[9];
  EXPECT_EQ(circular_kernel_spans(4.0, spans), 49);
  const SInt32 want[9] = {0, 2, 3, 3, 4, 3, 3, 2, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(spans[k], want[k]) << k;
  SInt32 one[1];
  EXPECT_EQ(circular_kernel_spans(0.5, one), 1);
}

TEST(PointTable, AngleIsAHalfLessTheGradientsTurnModuloOne) {
  struct Case { SInt32 gx, gy; Fixed want; };
  for (const Case& c : {Case{1, 0, 0x8000}, Case{0, 1, 0}, Case{-1, 0, 0x8000}, Case{0, -1, 0}, Case{1, 1, 0x4000},
                        Case{1, -1, 0xC000}}) {
    EXPECT_EQ(point_dab_angle(c.gx, c.gy), c.want) << c.gx << "," << c.gy;
  }
}

TEST(PointTable, GridFollowsTheDabArea) {
  PointGrid g;
  // Size 10, thinness 1, type 2: r = 5, area 25 pi; 2 x 1000 x 1000 / area dabs over 256 points.
  ASSERT_TRUE(point_grid_for(2.0, 1000, 1000, 256, 10 << 16, 1 << 16, 2, &g));
  const double wanted = 2.0 * 1e6 / (25 * M_PI);
  EXPECT_NEAR(g.E, std::sqrt(wanted / 256), 1e-9);
  EXPECT_EQ(g.q, SInt64(std::ceil(g.E)));
  // Type 4 dabs count three quarters of the size as radius.
  ASSERT_TRUE(point_grid_for(2.0, 1000, 1000, 256, 10 << 16, 1 << 16, 4, &g));
  EXPECT_NEAR(g.E, std::sqrt(2.0 * 1e6 / (56.25 * M_PI) / 256), 1e-9);
  // A brush too big for the table: one cell larger than the picture.
  ASSERT_TRUE(point_grid_for(2.0, 100, 100, 256, 200 << 16, 1 << 16, 2, &g));
  EXPECT_LT(g.E, 1.0);
  EXPECT_EQ(g.q, 1);
  // A dab of no area paints nothing.
  EXPECT_FALSE(point_grid_for(2.0, 100, 100, 256, 0, 1 << 16, 2, &g));
  EXPECT_FALSE(point_grid_for(2.0, 100, 100, 256, 10 << 16, 0, 2, &g));
}

class PointTableClone : public DocumentStroke {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    clear_undo();
    clone_source_picture = nullptr;
    current_stroke_block.wet_paint = 0;
    DocumentStroke::TearDown();
  }
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> v(size_t(p->width) * p->height);
    for (SInt32 y = 0; y < p->height; ++y) tile_grid_read_row(&p->pixel_grid, y, 0, p->width, &v[size_t(y) * p->width]);
    return v;
  }
  static void set_masks(PictureRecord* p, UInt8 (*mask)(SInt32 x, SInt32 y)) {
    std::vector<UInt32> row(size_t(p->width));
    for (SInt32 y = 0; y < p->height; ++y) {
      tile_grid_read_row(&p->pixel_grid, y, 0, p->width, row.data());
      for (SInt32 x = 0; x < p->width; ++x) row[size_t(x)] = (row[size_t(x)] & 0xFFFFFF) | (UInt32(mask(x, y)) << 24);
      tile_grid_write_row(&p->pixel_grid, y, 0, p->width, row.data());
    }
  }
  static UInt8 mask_of(PictureRecord* p, SInt32 x, SInt32 y) { return UInt8(get_canvas_pixel(p, x, y) >> 24); }
};

TEST_F(PointTableClone, BlurSpreadsOnePixelOverTheKernelAndKeepsColours) {
  PictureRecord* p = open_white(40, 40);
  ASSERT_NE(p, nullptr);
  set_masks(p, [](SInt32 x, SInt32 y) { return UInt8(x == 20 && y == 20 ? 245 : 0); });
  ASSERT_TRUE(blur_mask_circular(p, Rect{0, 0, 40, 40}, 4.0, 0, 1));
  EXPECT_EQ(mask_of(p, 20, 20), (24 + 245) / 49);
  EXPECT_EQ(mask_of(p, 24, 20), (24 + 245) / 49);   // the middle row spans -4 .. 4
  EXPECT_EQ(mask_of(p, 16, 16), 0);                 // outside the circle
  EXPECT_EQ(mask_of(p, 22, 17), (24 + 245) / 49);   // the kernel row three below spans -2 .. 2
  EXPECT_EQ(mask_of(p, 20, 25), 0);
  EXPECT_EQ(get_canvas_pixel(p, 20, 20) & 0xFFFFFF, kWhite);
  // A flat mask stays flat, edges included.
  set_masks(p, [](SInt32, SInt32) { return UInt8(77); });
  ASSERT_TRUE(blur_mask_circular(p, Rect{0, 0, 40, 40}, 4.0, 0, 1));
  for (SInt32 y : {0, 19, 39})
    for (SInt32 x : {0, 5, 39}) EXPECT_EQ(mask_of(p, x, y), 77);
}

TEST_F(PointTableClone, SobelNeedsContrastAndGivesTheEdgesDirection) {
  PictureRecord* p = open_white(50, 50);
  ASSERT_NE(p, nullptr);
  set_masks(p, [](SInt32, SInt32) { return UInt8(90); });
  SInt32 gx = 0, gy = 0;
  EXPECT_FALSE(sample_clone_area(p, 0.5, 0.5, &gx, &gy, 2));
  // Brighter to the right: gx > 0, gy 0.
  set_masks(p, [](SInt32 x, SInt32) { return UInt8(x < 25 ? 0 : 100); });
  ASSERT_TRUE(sample_clone_area(p, 0.5, 0.5, &gx, &gy, 2));
  EXPECT_GT(gx, 0);
  EXPECT_EQ(gy, 0);
  EXPECT_EQ(point_dab_angle(gx, gy), 0x8000);
  // A step too small for the threshold of 15 (three neighbours of 4).
  set_masks(p, [](SInt32 x, SInt32) { return UInt8(x <= 25 ? 10 : 14); });
  EXPECT_FALSE(sample_clone_area(p, 0.5, 0.5, &gx, &gy, 2));
  // At the picture's far edge the point moves one in and the neighbours clamp.
  set_masks(p, [](SInt32, SInt32 y) { return UInt8(y < 48 ? 0 : 200); });
  ASSERT_TRUE(sample_clone_area(p, 0.5, 1.0, &gx, &gy, 3));
  EXPECT_EQ(gy, 800);  // the rows below repeat the last one
  EXPECT_EQ(gx, 0);
}

TEST_F(PointTableClone, RepaintsFromTheCloneSourceAndPutsTheMaskBackExactly) {
  PictureRecord* p = open_white(90, 120);
  ASSERT_NE(p, nullptr);
  set_masks(p, [](SInt32 x, SInt32 y) { return UInt8((x * 7 + y * 3) & 0xFF); });
  PictureRecord* source = open_doc(90, 120, 4);
  ASSERT_NE(source, nullptr);
  make_document_current(p);
  clone_source_picture = source;
  current_stroke_block.use_clone_color = 1;
  const auto before = all(p);
  Rect dirty;
  EXPECT_TRUE(run_point_table_clone(2.0, 4.0, 4, &dirty));
  EXPECT_FALSE(EmptyRect(&dirty));
  const auto after = all(p);
  int painted = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i] >> 24, before[i] >> 24) << "mask at " << i;
    painted += (after[i] & 0xFFFFFF) != kWhite;
  }
  EXPECT_GT(painted, int(after.size()) / 8);
  undo_swap();
  EXPECT_EQ(all(p), before);
}

TEST_F(PointTableClone, AWetBrushGetsItsMessageAndASelectionEndsItQuietly) {
  PictureRecord* p = open_white(40, 60);
  ASSERT_NE(p, nullptr);
  PictureRecord* source = open_doc(40, 60, 2);
  ASSERT_NE(source, nullptr);
  make_document_current(p);
  clone_source_picture = source;
  const auto before = all(p);
  Rect dirty;
  current_stroke_block.wet_paint = 1;
  ASSERT_TRUE(vx_drive_answer("1"));
  EXPECT_FALSE(run_point_table_clone(2.0, 4.0, 4, &dirty));
  EXPECT_TRUE(vx_log_contains("message", "215"));
  current_stroke_block.wet_paint = 0;
  p->selection_rect = Rect{5, 5, 20, 20};
  mark_selection_active();
  EXPECT_FALSE(run_point_table_clone(2.0, 4.0, 4, &dirty));
  EXPECT_TRUE(EmptyRect(&dirty));
  EXPECT_EQ(all(p), before);
  // Without a clone source nothing happens either.
  deselect_picture(p);
  clone_source_picture = nullptr;
  EXPECT_FALSE(run_point_table_clone(2.0, 4.0, 4, &dirty));
  EXPECT_EQ(all(p), before);
}

}  // namespace

namespace {

TEST_F(PointTableClone, ABlurWithoutMemoryStillPutsTheMaskBack) {
  PictureRecord* p = open_white(12, 3000);
  ASSERT_NE(p, nullptr);
  set_masks(p, [](SInt32 x, SInt32 y) { return UInt8((x * 5 + y * 11) & 0xFF); });
  PictureRecord* source = open_doc(12, 3000, 6);
  ASSERT_NE(source, nullptr);
  make_document_current(p);
  clone_source_picture = source;
  const auto before = all(p);
  const uint64_t budget = vx_heap_budget();
  ASSERT_TRUE(vx_drive_answer("1"));
  vx_log_clear();
  // Room for the two rows (24,000 bytes) and the table, not for the blur's ring of sums.
  vx_heap_set_budget(vx_heap_used() + 60000);
  Rect dirty;
  EXPECT_FALSE(run_point_table_clone(2.0, 4.0, 4, &dirty));
  vx_heap_set_budget(budget);
  EXPECT_TRUE(vx_log_contains("message", "11"));
  EXPECT_TRUE(undo_available);  // it got as far as the blur
  EXPECT_EQ(all(p), before);    // the luminance went into the mask and came back out
}

}  // namespace
