// Fixed-point bounds: empty, union, containment with edges included.
#include "shell/framework/fixed_bounds.h"

#include <gtest/gtest.h>

namespace {

// Converts whole numbers to 16.16 fixed point, so F(1) is 65536. Multiplying keeps negative values
// right: F(-3) is -196608.
constexpr Fixed F(int v) { return Fixed(v * 65536); }

// An empty bounds must not pull any side towards itself. The second union moves sides one by one:
// min2 drops from 2 to -5, while max2 stays at 7.
TEST(FixedBounds, TheFirstUnionGivesTheRectangleAdded) {
  FixedBounds b;
  empty_bounds(&b);
  FixedBounds r{F(-3), F(2), F(10), F(7)};
  union_bounds(&r, &b);
  EXPECT_EQ(b.min1, r.min1);
  EXPECT_EQ(b.min2, r.min2);
  EXPECT_EQ(b.max1, r.max1);
  EXPECT_EQ(b.max2, r.max2);
  FixedBounds s{F(0), F(-5), F(20), F(1)};
  union_bounds(&s, &b);
  EXPECT_EQ(b.min1, F(-3));
  EXPECT_EQ(b.min2, F(-5));
  EXPECT_EQ(b.max1, F(20));
  EXPECT_EQ(b.max2, F(7));
  // Nothing lies in an empty bounds.
  FixedBounds e;
  // Edges count as inside, so a bounds merely set to zeros would contain the origin and fail here.
  empty_bounds(&e);
  FixedPoint2 origin{0, 0};
  EXPECT_FALSE(rect_contains_point(&origin, &e));
}

TEST(FixedBounds, ContainmentIncludesTheEdges) {
  const FixedBounds b{F(0), F(0), F(10), F(5)};
  struct Row {
    Fixed c1, c2;
    // F(10) + 1 lies just 1/65536 past the edge, the smallest step outside.
    bool in;
  } points[] = {{F(0), F(0), true},  {F(10), F(5), true}, {F(10) + 1, F(5), false},
                {F(5), F(-1), false}, {F(5), F(3), true}, {F(-1), F(3), false}};
  for (const Row& r : points) {
    FixedPoint2 p{r.c1, r.c2};
    EXPECT_EQ(rect_contains_point(&p, &b), r.in);
  }
  FixedBounds same = b, inside{F(1), F(1), F(9), F(4)}, over{F(1), F(1), F(11), F(4)};
  EXPECT_TRUE(rect_contains_rect(&same, &b));
  EXPECT_TRUE(rect_contains_rect(&inside, &b));
  EXPECT_FALSE(rect_contains_rect(&over, &b));
}

}  // namespace
