#include <gtest/gtest.h>

#include <cmath>

#include "selection/model/outline_boolean.h"
#include "tests/selection/outlines/outline_fixtures.h"

namespace {

struct List {
  ListHead head;
  List() { list_init(&head); }
  ~List() { free_outline_list(&head); }
};

// Runs combine_outlines of `added` against `existing` and judges the result by
// sampled area against the expected set (given as a predicate).
template <class Pred>
void expect_region(ListHead* result, Pred expected, double x0, double y0, double x1, double y1) {
  int wrong = 0, total = 0;
  for (double y = y0 + 0.37; y < y1; y += 1.0)
    for (double x = x0 + 0.29; x < x1; x += 1.0) {
      bool in = false;
      for (OutlineRecord* o : OutlineRange{result}) in = in || point_in_outline(fx(x), fx(y), o);
      if (in != expected(x, y)) ++wrong;
      ++total;
    }
  EXPECT_EQ(wrong, 0) << "of " << total << " samples";
}

bool in_rect(double x, double y, double l, double t, double r, double b) { return x > l && x < r && y > t && y < b; }

TEST(OutlineBoolean, UnionOfOverlappingSquaresIsOneContour) {
  List list, dst;
  append_outline(&list.head, make_rect(0, 0, 40, 40));
  OutlineRecord* added = make_rect(20, 20, 60, 60);
  ASSERT_TRUE(combine_outlines(&list.head, added, 1, &dst.head));
  ASSERT_EQ(list_count(&dst.head), 1);
  EXPECT_TRUE(outline_of(dst.head.next)->flags & kOutlineSelected);
  expect_region(&dst.head, [](double x, double y) { return in_rect(x, y, 0, 0, 40, 40) || in_rect(x, y, 20, 20, 60, 60); },
                -5, -5, 65, 65);
  // The inputs are left as they were.
  EXPECT_TRUE(list_is_empty(&added->work_list));
  EXPECT_EQ(added->flags & kOutlineBusy, 0);
  free_outline_tree(added);
}

TEST(OutlineBoolean, DisjointAndContainedSquaresAreKept) {
  for (bool contained : {false, true}) {
    List list, dst;
    append_outline(&list.head, make_rect(0, 0, 40, 40));
    OutlineRecord* added = contained ? make_rect(10, 10, 20, 20) : make_rect(100, 0, 120, 20);
    ASSERT_TRUE(combine_outlines(&list.head, added, 1, &dst.head));
    EXPECT_EQ(list_count(&dst.head), 2);
    free_outline_tree(added);
  }
}

TEST(OutlineBoolean, SubtractFromMiddleMakesAHole) {
  List list, dst;
  append_outline(&list.head, make_rect(0, 0, 100, 100));
  OutlineRecord* cut = make_rect(30, 30, 60, 60);
  ASSERT_TRUE(combine_outlines(&list.head, cut, 2, &dst.head));
  ASSERT_EQ(list_count(&dst.head), 1);
  EXPECT_EQ(list_count(&outline_of(dst.head.next)->holes), 1);
  expect_region(&dst.head, [](double x, double y) { return in_rect(x, y, 0, 0, 100, 100) && !in_rect(x, y, 30, 30, 60, 60); },
                -5, -5, 105, 105);
  free_outline_tree(cut);
}

TEST(OutlineBoolean, SubtractAcrossTheEdgeCutsANotch) {
  List list, dst;
  append_outline(&list.head, make_rect(0, 0, 100, 100));
  OutlineRecord* cut = make_rect(80, 30, 130, 60);
  ASSERT_TRUE(combine_outlines(&list.head, cut, 2, &dst.head));
  ASSERT_EQ(list_count(&dst.head), 1);
  EXPECT_TRUE(list_is_empty(&outline_of(dst.head.next)->holes));
  expect_region(&dst.head, [](double x, double y) { return in_rect(x, y, 0, 0, 100, 100) && !in_rect(x, y, 80, 30, 130, 60); },
                -5, -5, 135, 105);
  free_outline_tree(cut);
}

TEST(OutlineBoolean, SubtractCoveringEverythingRemovesIt) {
  List list, dst;
  append_outline(&list.head, make_rect(10, 10, 20, 20));
  OutlineRecord* cut = make_rect(0, 0, 100, 100);
  ASSERT_TRUE(combine_outlines(&list.head, cut, 2, &dst.head));
  EXPECT_TRUE(list_is_empty(&dst.head));
  free_outline_tree(cut);
}

TEST(OutlineBoolean, SharedEdgeUnionTracesOneContour) {
  List list, dst;
  append_outline(&list.head, make_rect(0, 0, 50, 50));
  OutlineRecord* added = make_rect(50, 10, 90, 40);  // shares part of the edge x = 50
  ASSERT_TRUE(combine_outlines(&list.head, added, 1, &dst.head));
  ASSERT_EQ(list_count(&dst.head), 1);
  expect_region(&dst.head, [](double x, double y) { return in_rect(x, y, 0, 0, 50, 50) || in_rect(x, y, 50, 10, 90, 40); },
                -5, -5, 95, 55);
  free_outline_tree(added);
}

TEST(OutlineBoolean, RepeatedVerticesDoNotBreakTheSearch) {
  List list, dst;
  append_outline(&list.head, make_contour({{0, 0}, {0, 40}, {0, 40}, {40, 40}, {40, 0}, {0, 0}}));
  OutlineRecord* added = make_rect(20, 20, 60, 60);
  ASSERT_TRUE(combine_outlines(&list.head, added, 1, &dst.head));
  ASSERT_EQ(list_count(&dst.head), 1);
  expect_region(&dst.head, [](double x, double y) { return in_rect(x, y, 0, 0, 40, 40) || in_rect(x, y, 20, 20, 60, 60); },
                -5, -5, 65, 65);
  free_outline_tree(added);
}

TEST(OutlineBoolean, NothingSelectedSubtractsToEmpty) {
  List list, dst;
  append_outline(&list.head, make_rect(0, 0, 10, 10));
  outline_of(list.head.next)->flags = 0;
  OutlineRecord* cut = make_rect(2, 2, 5, 5);
  ASSERT_TRUE(combine_outlines(&list.head, cut, 2, &dst.head));
  EXPECT_TRUE(list_is_empty(&dst.head));
  free_outline_tree(cut);
}

TEST(OutlineBoolean, DiagonalShapesUnion) {
  List list, dst;
  append_outline(&list.head, make_contour({{50, 0}, {0, 50}, {50, 100}, {100, 50}}));
  OutlineRecord* added = make_contour({{60, 10}, {60, 90}, {130, 90}, {130, 10}});
  ASSERT_TRUE(combine_outlines(&list.head, added, 1, &dst.head));
  ASSERT_EQ(list_count(&dst.head), 1);
  auto diamond = [](double x, double y) { return std::fabs(x - 50) + std::fabs(y - 50) < 50; };
  expect_region(&dst.head, [&](double x, double y) { return diamond(x, y) || in_rect(x, y, 60, 10, 130, 90); }, -5, -5,
                135, 105);
  free_outline_tree(added);
}

}  // namespace

#include "platform/memory/memory.h"

namespace {

TEST(OutlineBoolean, OutOfMemoryRollsEverythingBack) {
  OutlineRecord* a = make_rect(0, 0, 40, 40);
  OutlineRecord* b = make_rect(20, 20, 60, 60);
  std::vector<OutlinePoint> before(outline_points(a), outline_points(a) + 5);
  ListHead result;
  list_init(&result);
  uint64_t saved = vx_heap_budget();
  vx_heap_set_budget(vx_heap_used() + 20000);
  bool crossed = true;
  bool ok = outline_boolean(3, a, b, &result, &crossed);
  vx_heap_set_budget(saved);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(list_is_empty(&result));
  EXPECT_TRUE(list_is_empty(&a->work_list));
  EXPECT_TRUE(list_is_empty(&b->work_list));
  EXPECT_EQ(a->flags & kOutlineBusy, 0);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(outline_points(a)[k].x, before[size_t(k)].x);
    EXPECT_EQ(outline_points(a)[k].y, before[size_t(k)].y);
  }
  free_outline_tree(a);
  free_outline_tree(b);
}

TEST(OutlineBoolean, UnionLeavesBothInputsAsTheyWere) {
  OutlineRecord* a = make_rect(0, 0, 40, 40);
  OutlineRecord* b = make_contour({{20, 20}, {60, 20}, {60, 60}, {20, 60}});
  bool cwA = outline_is_clockwise(a), cwB = outline_is_clockwise(b);
  ListHead result;
  list_init(&result);
  bool crossed = false;
  ASSERT_TRUE(outline_boolean(3, a, b, &result, &crossed));
  EXPECT_TRUE(crossed);
  EXPECT_EQ(outline_is_clockwise(a), cwA);
  EXPECT_EQ(outline_is_clockwise(b), cwB);
  EXPECT_EQ(list_count(&result), 1);
  free_outline_list(&result);
  free_outline_tree(a);
  free_outline_tree(b);
}

}  // namespace
