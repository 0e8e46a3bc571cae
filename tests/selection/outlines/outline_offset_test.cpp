// Growing and shrinking outlines: mitred corners, turned-back edges cut
// out, vanished contours and holes.
#include <gtest/gtest.h>

#include "selection/model/outline_offset.h"
#include "tests/selection/outlines/outline_fixtures.h"

namespace {

struct Offset : ::testing::Test {
  ListHead list;
  void SetUp() override { list_init(&list); }
  void TearDown() override { free_outline_list(&list); }
  OutlineRecord* add(OutlineRecord* o) {
    orient_outline_tree(o, 1);
    append_outline(&list, o);
    return o;
  }
};

TEST_F(Offset, ASquareGrowsIntoALargerSquareWithSharpCorners) {
  OutlineRecord* o = add(make_rect(0, 0, 20, 20));
  ASSERT_EQ(grow_shrink_outline(o, fx(10)), kOffsetDone);
  EXPECT_EQ(o->point_count, 4);
  EXPECT_EQ(o->left, fx(-10));
  EXPECT_EQ(o->top, fx(-10));
  EXPECT_EQ(o->right, fx(30));
  EXPECT_EQ(o->bottom, fx(30));
  EXPECT_NEAR(sampled_area(&list, -20, -20, 40, 40, 0.5), 1600, 1);
}

TEST_F(Offset, ShrinkingPastHalfTheWidthMakesTheSquareVanish) {
  OutlineRecord* o = add(make_rect(0, 0, 20, 20));
  EXPECT_EQ(grow_shrink_outline(o, fx(-15)), kOffsetVanished);
  EXPECT_EQ(o->point_count, 4);  // left as it was
  EXPECT_EQ(o->right, fx(20));
}

TEST_F(Offset, ANarrowArmThatTurnsInsideOutIsCutAwayLeavingOneContour) {
  // A 60 x 40 body with an 8-pixel arm reaching right to x = 100.
  OutlineRecord* o = add(make_contour({{0, 0}, {60, 0}, {60, 10}, {100, 10}, {100, 18}, {60, 18}, {60, 40}, {0, 40}}));
  ASSERT_EQ(grow_shrink_outline(o, fx(-5)), kOffsetDone);
  EXPECT_TRUE(list_is_empty(&o->holes));
  EXPECT_EQ(o->point_count, 7);  // the arm's turned-back end is gone
  EXPECT_LE(o->right, fx(55.01));
  EXPECT_NEAR(sampled_area(&list, -10, -10, 110, 50, 0.5), 50 * 30, 10);
  EXPECT_TRUE(inside(o, 30, 20));
  EXPECT_FALSE(inside(o, 80, 14));
}

TEST_F(Offset, ASharpSpikeGrowsALongMitreWithoutALimit) {
  OutlineRecord* o = add(make_contour({{0, 0}, {100, 1}, {0, 2}}));
  ASSERT_EQ(grow_shrink_outline(o, fx(1)), kOffsetDone);
  EXPECT_GT(o->right, fx(190));  // the tip moves out by 1 / sin(half the angle)
}

TEST_F(Offset, GrowingShrinksAHoleAndAHoleThatVanishesIsRemoved) {
  OutlineRecord* o = make_rect(0, 0, 100, 100);
  add_hole(o, make_rect(40, 40, 60, 60));
  add(o);
  ASSERT_EQ(grow_shrink_outline(o, fx(5)), kOffsetDone);
  ASSERT_FALSE(list_is_empty(&o->holes));
  OutlineRecord* hole = outline_of(o->holes.next);
  EXPECT_EQ(hole->left, fx(45));
  EXPECT_EQ(hole->right, fx(55));
  EXPECT_EQ(o->left, fx(-5));
  ASSERT_EQ(grow_shrink_outline(o, fx(10)), kOffsetDone);
  EXPECT_TRUE(list_is_empty(&o->holes));
  EXPECT_EQ(o->right, fx(115));
}

TEST_F(Offset, ARepeatedPointMakesNoSpike) {
  // The last sample repeated, as a quick mouse-up leaves it.
  OutlineRecord* o = add(make_contour({{0, 0}, {0, 20}, {20, 20}, {20, 20}, {20, 0}}));
  ASSERT_EQ(grow_shrink_outline(o, fx(10)), kOffsetDone);
  EXPECT_EQ(o->point_count, 4);
  EXPECT_EQ(o->left, fx(-10));
  EXPECT_EQ(o->right, fx(30));
  EXPECT_EQ(o->bottom, fx(30));
}

}  // namespace
