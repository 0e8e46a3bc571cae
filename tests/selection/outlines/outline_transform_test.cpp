/*
 * Moves outline trees by a plain offset and by a matrix, taken either from the shared
 * current_outline_matrix or from arguments, and checks the resulting bounds.
 */
#include <gtest/gtest.h>

#include "selection/model/outline_transform.h"
#include "tests/selection/outlines/outline_fixtures.h"

namespace {

TEST(OutlineTransform, OffsetMovesHolesAndKeepsBounds) {
  OutlineRecord* o = make_rect(0, 0, 10, 10);
  add_hole(o, make_rect(2, 2, 8, 8));
  offset_outline(o, fx(5), fx(-3));
  OutlineRecord* h = outline_of(o->holes.next);
  EXPECT_EQ(o->left, fx(5));
  EXPECT_EQ(o->top, fx(-3));
  // The hole's bounds after the move must equal those recomputed from its points.
  Fixed l = h->left, t = h->top, r = h->right, b = h->bottom;
  update_outline_bounds(h);
  EXPECT_EQ(h->left, l);
  EXPECT_EQ(h->top, t);
  EXPECT_EQ(h->right, r);
  EXPECT_EQ(h->bottom, b);
  EXPECT_EQ(h->left, fx(7));
  free_outline_tree(o);
}

TEST(OutlineTransform, QuarterTurnAboutPivotAndScale) {
  ListHead list;
  list_init(&list);
  append_outline(&list, make_rect(10, 0, 20, 10));
  current_outline_matrix = {0, -FIXED_ONE, FIXED_ONE, 0, fx(10), fx(0), fx(100), fx(100)};
  transform_outline_list(&list);
  OutlineRecord* o = outline_of(list.next);
  // (x, y) -> (-(y - 0), x - 10) + (100, 100)
  EXPECT_EQ(o->left, fx(90));
  EXPECT_EQ(o->right, fx(100));
  EXPECT_EQ(o->top, fx(100));
  EXPECT_EQ(o->bottom, fx(110));
  // Scaling works about (90, 100): right goes to (100 - 90) * 2 = 20 and bottom to (110 - 100) / 2
  // = 5.
  apply_outline_matrix(&list, fx(90), fx(100), 2 * FIXED_ONE, FIXED_ONE / 2, 0, 0);
  EXPECT_EQ(o->left, 0);
  EXPECT_EQ(o->right, fx(20));
  EXPECT_EQ(o->bottom, fx(5));
  // The matrix outlives the test, so it goes back to its default.
  current_outline_matrix = OutlineMatrix{};
  free_outline_list(&list);
}

}  // namespace
