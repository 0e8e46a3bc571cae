// Undo brings back a picture's outlines and the mask is made again from
// them: the picture model's undo through the selection's mask rendering.
#include <gtest/gtest.h>

#include "picture/pixel_sampling.h"
#include "picture/tile_grid.h"
#include "picture/undo_level.h"
#include "selection/mask_render.h"
#include "selection/model/outline.h"
#include "selection/selection_clients.h"
#include "tests/picture/pool_fixture.h"
#include "tests/selection/outlines/outline_fixtures.h"

namespace {

// A selected square of `size` pixels with its top left corner at (left, top).
OutlineRecord* square(double left, double top, double size) {
  return make_rect(left, top, left + size, top + size);
}

class UndoOutlines : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    register_selection_clients();
  }
};

TEST_F(UndoOutlines, KeptOutlinesComeBackAndRebuildTheMask) {
  make_pool(12);
  PictureRecord* p = open_picture(120, 120);
  ASSERT_NE(p, nullptr);
  Rect all{0, 0, 120, 120};
  ASSERT_TRUE(fill_image_rect(p, &all, 0xFF808080, true, false));
  OutlineRecord* a = square(10, 10, 20);
  ASSERT_NE(a, nullptr);
  append_outline(&p->outlines, a);
  rasterize_selected_outlines(&p->outlines);
  ASSERT_EQ(get_canvas_pixel(p, 20, 20) >> 24, 0u);
  // The operation saves the mask and the outlines, then replaces the
  // outline with another one far away and renders it.
  ASSERT_TRUE(save_rect_for_undo_with_mode(p, &all, true));
  save_friskets_for_undo(p);
  ASSERT_NE(undo_saved_outlines.next, nullptr);
  free_outline_list(&p->outlines);
  append_outline(&p->outlines, square(80, 80, 20));
  refill_mask_rect(p, &all, false);
  rasterize_selected_outlines(&p->outlines);
  ASSERT_EQ(get_canvas_pixel(p, 20, 20) >> 24, 255u);
  undo_swap();
  ASSERT_EQ(list_count(&p->outlines), 1);
  OutlineRecord* back = outline_of(p->outlines.next);
  EXPECT_EQ(outline_points(back)[0].x, 10 << 16);
  // The mask was rebuilt from the outline that came back.
  EXPECT_EQ(get_canvas_pixel(p, 20, 20) >> 24, 0u);
  EXPECT_EQ(get_canvas_pixel(p, 90, 90) >> 24, 255u);
  undo_swap();
  EXPECT_EQ(outline_points(outline_of(p->outlines.next))[0].x, 80 << 16);
  EXPECT_EQ(get_canvas_pixel(p, 90, 90) >> 24, 0u);
  EXPECT_EQ(get_canvas_pixel(p, 20, 20) >> 24, 255u);
}

}  // namespace
