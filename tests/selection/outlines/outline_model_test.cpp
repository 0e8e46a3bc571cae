#include <gtest/gtest.h>

#include "platform/memory/memory.h"
#include "selection/model/outline.h"
#include "tests/selection/outlines/outline_fixtures.h"

namespace {

struct ListGuard {
  ListHead head;
  ListGuard() { list_init(&head); }
  ~ListGuard() { free_outline_list(&head); }
};

TEST(OutlineModel, HoleAndIslandContainment) {
  OutlineRecord* outer = make_rect(0, 0, 100, 100);
  OutlineRecord* hole = make_rect(20, 20, 80, 80);
  OutlineRecord* island = make_rect(40, 40, 60, 60);
  add_hole(hole, island);
  add_hole(outer, hole);
  EXPECT_TRUE(inside(outer, 10, 10));
  EXPECT_FALSE(inside(outer, 30, 30));   // in the hole
  EXPECT_TRUE(inside(outer, 50, 50));    // on the island
  EXPECT_FALSE(inside(outer, 150, 50));
  EXPECT_EQ(outer->flags & kOutlineBusy, 0);
  free_outline_tree(outer);
}

TEST(OutlineModel, HalfOpenRuleAtVerticesAndHorizontalEdges) {
  // A diamond: the test point level with the left vertex counts it once.
  OutlineRecord* d = make_contour({{10, 0}, {0, 10}, {10, 20}, {20, 10}});
  EXPECT_TRUE(inside(d, 5, 10));
  EXPECT_TRUE(inside(d, 10, 10));
  EXPECT_FALSE(inside(d, -1, 10));
  free_outline_tree(d);
  // A square's top edge (least y) is outside; its bottom edge row is inside.
  OutlineRecord* s = make_rect(0, 0, 10, 10);
  EXPECT_FALSE(inside(s, 5, 0));
  EXPECT_TRUE(inside(s, 5, 10));
  EXPECT_TRUE(inside(s, 5, 5));
  free_outline_tree(s);
}

TEST(OutlineModel, LargeContoursTestPointsNearTheirSlantedEdges) {
  // Hundreds of pixels across, the edge's cross products pass 32 bits: a
  // point just inside the upper right edge (y = x - 500) is inside.
  OutlineRecord* d = make_contour({{500, 0}, {1000, 500}, {500, 1000}, {0, 500}});
  EXPECT_TRUE(inside(d, 700, 220));
  EXPECT_FALSE(inside(d, 700, 180));
  EXPECT_TRUE(inside(d, 300, 780));
  EXPECT_FALSE(inside(d, 300, 820));
  free_outline_tree(d);
}

TEST(OutlineModel, OrientationNormalisesEveryLevel) {
  // Drawn clockwise on the y-down picture (x right, y down: left->right along the top).
  OutlineRecord* outer = make_contour({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  OutlineRecord* hole = make_contour({{20, 20}, {20, 80}, {80, 80}, {80, 20}});
  OutlineRecord* island = make_contour({{40, 40}, {60, 40}, {60, 60}, {40, 60}});
  add_hole(hole, island);
  add_hole(outer, hole);
  bool outerWasClockwise = outline_is_clockwise(outer);
  orient_outline_tree(outer, 0);
  EXPECT_FALSE(outline_is_clockwise(outer));
  EXPECT_TRUE(outline_is_clockwise(hole));
  EXPECT_FALSE(outline_is_clockwise(island));
  (void)outerWasClockwise;
  // Reversal keeps the closing point equal to the first.
  reverse_outline_points(outer);
  const OutlinePoint* p = outline_points(outer);
  EXPECT_EQ(p[0].x, p[outer->point_count].x);
  EXPECT_EQ(p[0].y, p[outer->point_count].y);
  free_outline_tree(outer);
}

TEST(OutlineModel, NestedMarkingLeavesOuterWalkersMark) {
  OutlineRecord* o = make_rect(0, 0, 10, 10);
  add_hole(o, make_rect(2, 2, 8, 8));
  ASSERT_TRUE(mark_outline_if_unmarked(o));
  bool inner = mark_outline_if_unmarked(o);
  EXPECT_FALSE(inner);
  restore_outline_mark(o, inner);
  EXPECT_TRUE(o->flags & kOutlineBusy);
  EXPECT_TRUE(outline_of(o->holes.next)->flags & kOutlineBusy);
  restore_outline_mark(o, true);
  EXPECT_FALSE(o->flags & kOutlineBusy);
  free_outline_tree(o);
}

TEST(OutlineModel, CopiesAreDeepAndDropTheBusyMark) {
  ListGuard src, dst;
  OutlineRecord* a = make_rect(0, 0, 10, 10);
  add_hole(a, make_rect(2, 2, 8, 8));
  append_outline(&src.head, a);
  OutlineRecord* b = make_rect(20, 0, 30, 10);
  b->flags &= UInt16(~kOutlineSelected);
  append_outline(&src.head, b);
  mark_outline_tree(a);
  ASSERT_TRUE(copy_selected_outlines(&dst.head, &src.head));
  ASSERT_EQ(list_count(&dst.head), 1);
  OutlineRecord* c = outline_of(dst.head.next);
  EXPECT_NE(c->points, a->points);
  EXPECT_EQ(c->flags & kOutlineBusy, 0);
  EXPECT_EQ(list_count(&c->holes), 1);
  EXPECT_EQ(c->right, fx(10));
  unmark_outline_tree(a);
  ASSERT_TRUE(copy_outline_list(&dst.head, &src.head));
  EXPECT_EQ(list_count(&dst.head), 2);
}

TEST(OutlineModel, FailedListCopyLeavesDestinationEmpty) {
  ListGuard src, dst;
  for (int i = 0; i < 3; ++i) append_outline(&src.head, make_rect(i * 10, 0, i * 10 + 5, 5));
  append_outline(&dst.head, make_rect(0, 0, 1, 1));
  // The third source outline is too large for what is left of the heap.
  OutlineRecord* third = outline_of(src.head.prev);
  uint64_t saved = vx_heap_budget();
  std::vector<OutlinePoint> many(200000, OutlinePoint{fx(1), fx(1)});
  ASSERT_TRUE(set_outline_points(third, many.data(), SInt32(many.size())));
  vx_heap_set_budget(vx_heap_used() + 1000000);
  bool ok = copy_outline_list(&dst.head, &src.head);
  vx_heap_set_budget(saved);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(list_is_empty(&dst.head));
  EXPECT_EQ(list_count(&src.head), 3);
}

TEST(OutlineModel, FindOutlineAtPointTakesFirstSelected) {
  ListGuard list;
  OutlineRecord* a = make_rect(0, 0, 10, 10);
  OutlineRecord* b = make_rect(0, 0, 20, 20);
  a->flags &= UInt16(~kOutlineSelected);
  append_outline(&list.head, a);
  append_outline(&list.head, b);
  EXPECT_EQ(find_outline_at_point(fx(5), fx(5), &list.head), b);
  EXPECT_EQ(find_outline_at_point(fx(50), fx(5), &list.head), nullptr);
}

}  // namespace
