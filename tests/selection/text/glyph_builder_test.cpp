// The glyph outline builder: the glyph form of the flattening, contours that
// fail to grow, and the nesting of a glyph's contours whatever their order.
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "selection/bezier_flatten.h"
#include "selection/glyph_outline_builder.h"
#include "tests/selection/outlines/outline_fixtures.h"
#include "tests/selection/text/glyph_fixture.h"

namespace {

OutlinePoint at(double x, double y) { return {fx(x), fx(y)}; }

class GlyphBuilder : public GlyphTest {
 protected:
  void SetUp() override {
    GlyphTest::SetUp();
    ASSERT_TRUE(prepare_flattening());
    set_plain_transform(0, 0, 0x10000, 0x10000);
  }
  void TearDown() override {
    free_flattening();
    GlyphTest::TearDown();
  }
  // A closed square contour from (l, t) to (r, b), in the order given.
  void square(double l, double t, double r, double b, bool clockwise) {
    begin_glyph_outline();
    add_glyph_point(at(l, t));
    if (clockwise) {
      add_glyph_point(at(r, t));
      add_glyph_point(at(r, b));
      add_glyph_point(at(l, b));
    } else {
      add_glyph_point(at(l, b));
      add_glyph_point(at(r, b));
      add_glyph_point(at(r, t));
    }
    close_glyph_contour(&list_, &list_);
  }
};

TEST_F(GlyphBuilder, GlyphCurvesGoOneHalvingDeeperThanExportedOnes) {
  // Ends that coincide, no tolerance met: every frame is used.
  flatten_bezier(at(0, 0), at(300, 900), at(-300, 900), at(0, 0), 1, kFlattenFrames);
  EXPECT_EQ(flatten_count, 513);
  flatten_bezier(at(0, 0), at(300, 900), at(-300, 900), at(0, 0), 1, kGlyphFlattenFrames);
  EXPECT_EQ(flatten_count, 1025);
  // The builder's curves flatten to 1/16 pixel with the deeper stack: a
  // large loop takes more points than nine frames could give.
  begin_glyph_outline();
  add_glyph_point(at(0, 0));
  glyph_curve_to(at(3000, 9000), at(-3000, 9000), at(0, 0));
  OutlineRecord* o = end_glyph_outline();
  ASSERT_NE(o, nullptr);
  EXPECT_GT(o->point_count, 512);
  EXPECT_LE(o->point_count, 1024);
  free_outline_tree(o);
  // The straight form adds its end only.
  begin_glyph_outline();
  add_glyph_point(at(0, 0));
  glyph_curve_to(at(0, 0), at(10, 10), at(10, 10));
  add_glyph_point(at(0, 10));
  o = end_glyph_outline();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->point_count, 3);
  free_outline_tree(o);
}

TEST_F(GlyphBuilder, ContoursNestWhicheverComesFirst) {
  // Outer ring first, then its hole, then an island in the hole.
  square(0, 0, 100, 100, true);
  square(20, 20, 80, 80, true);
  square(40, 40, 60, 60, true);
  std::vector<Contour> order;
  collect_contours(&list_, 0, &order);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].depth, 0);
  EXPECT_EQ(order[1].depth, 1);
  EXPECT_EQ(order[2].depth, 0) << "an island in a hole stands on its own";
  free_outline_list(&list_);
  list_init(&list_);
  // The hole first: the ring drawn after it takes it in, and turns it against itself.
  square(20, 20, 80, 80, false);
  square(0, 0, 100, 100, false);
  ASSERT_EQ(list_.next->next, &list_);
  OutlineRecord* ring = outline_of(list_.next);
  ASSERT_FALSE(list_is_empty(&ring->holes));
  EXPECT_NE(outline_is_clockwise(ring), outline_is_clockwise(outline_of(ring->holes.next)));
  EXPECT_EQ(ring->left, 0);
}

TEST_F(GlyphBuilder, AContourThatCannotGrowShowsMessage11AndAddsNothing) {
  const uint64_t budget = vx_heap_budget();
  begin_glyph_outline();
  for (int i = 0; i < 40; ++i) add_glyph_point(at(i, i % 2));
  vx_heap_set_budget(vx_heap_used());  // no room for the next 50 points
  for (int i = 40; i < 200; ++i) add_glyph_point(at(i, i % 2));
  vx_heap_set_budget(budget);
  vx_log_clear();
  close_glyph_contour(&list_, &list_);
  EXPECT_TRUE(list_is_empty(&list_));
  EXPECT_TRUE(vx_log_contains("dialogs", "There is not enough memory")) << "message 11";
}

}  // namespace
