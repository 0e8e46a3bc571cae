// Reshaping and smoothing: the nearest boundary point, lengths along a
// contour, which stretch a stroke replaces, the splice and the smoothing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/osutils/fixmath.h"
#include "selection/model/outline_reshape.h"
#include "tests/selection/outlines/outline_fixtures.h"

namespace {

struct Reshape : ::testing::Test {
  ListHead list;
  void SetUp() override { list_init(&list); }
  void TearDown() override { free_outline_list(&list); }
  // A 100-pixel square running (0,0) (100,0) (100,100) (0,100).
  OutlineRecord* square() {
    OutlineRecord* o = make_contour({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    append_outline(&list, o);
    return o;
  }
};

OutlinePoint pt(double x, double y) { return {fx(x), fx(y)}; }

TEST_F(Reshape, TheNearestBoundaryPointIsAFootAVertexOrNothingBeyondTheTolerance) {
  OutlineRecord* o = square();
  struct Case {
    double x, y, tol;
    bool found;
    SInt32 segment;
    double t, dist;
  } cases[] = {
      {30, -4, 16, true, 0, 0.3, 4},     // over the top edge
      {104, 50, 16, true, 1, 0.5, 4},    // beside the right edge
      {-3, -4, 16, true, 0, 0, 5},       // beyond the corner: the vertex
      {50, 30, 16, false, 0, 0, 0},      // too far inside
      {30, -4, 4, false, 0, 0, 0},       // no nearer than the tolerance
  };
  for (const Case& c : cases) {
    // The tolerance is input and output at once, so each case needs its own copy. Only a strictly
    // nearer point counts: (30, -4) lies exactly 4 from the top edge and is refused at tolerance
    // 4, while (-3, -4) falls to the corner at distance 5, the root of 9 + 16.
    Fixed tol = fx(c.tol);
    OutlineRecord* found = nullptr;
    OutlinePosition at{-1, 0};
    EXPECT_EQ(find_nearest_outline_point(pt(c.x, c.y), &tol, o, &found, &at), c.found) << c.x << "," << c.y;
    if (!c.found) continue;
    EXPECT_EQ(found, o);
    EXPECT_EQ(at.segment, c.segment) << c.x << "," << c.y;
    EXPECT_NEAR(at.t / 65536.0, c.t, 1e-4);
    EXPECT_NEAR(tol / 65536.0, c.dist, 1e-4);  // the tolerance falls to the hit's distance
  }
}

TEST_F(Reshape, AHoleNearerThanItsOutlineIsTheContourFound) {
  OutlineRecord* o = square();
  OutlineRecord* hole = make_rect(40, 40, 60, 60);
  add_hole(o, hole);
  // (50, 37) is 3 from the hole's top edge at y = 40 but 37 from the outline's nearest side,
  // beyond the tolerance, so only the hole can match.
  Fixed tol = fx(16);
  OutlineRecord* found = nullptr;
  OutlinePosition at{};
  ASSERT_TRUE(find_nearest_outline_point(pt(50, 37), &tol, o, &found, &at));
  EXPECT_EQ(found, hole);
}

TEST_F(Reshape, LengthsAlongTheContour) {
  OutlineRecord* o = square();
  EXPECT_EQ(outline_arc_length(o), fx(400));
  EXPECT_EQ(outline_span_length(o, {0, fx(0.25)}, {0, fx(0.75)}), fx(50));
  // Half of side 0, all of side 1 and half of side 2 make 50 + 100 + 50 = 200.
  EXPECT_EQ(outline_span_length(o, {0, fx(0.5)}, {2, fx(0.5)}), fx(200));
}

TEST_F(Reshape, RotatingTheStartKeepsTheCountAndClosesOnTheNewFirstPoint) {
  OutlineRecord* o = square();
  rotate_outline_start(o, 2);
  const OutlinePoint* p = outline_points(o);
  EXPECT_EQ(o->point_count, 4);
  EXPECT_EQ(p[0].x, fx(100));
  EXPECT_EQ(p[0].y, fx(100));
  EXPECT_EQ(p[4].x, p[0].x);
  EXPECT_EQ(p[2].x, fx(0));
  EXPECT_EQ(p[2].y, fx(0));
}

// The ends at x = 20 and x = 80 on the top edge are 60 apart directly and 340 the other way, yet
// three interior points on the other sides outvote the length. From (0, 20) to (20, 0) the way
// through point 0 is 40 against 360. From (50, 100) to (100, 50) going back takes 100 against 300
// and does not pass point 0, hence no wrap.
TEST_F(Reshape, TheStretchIsTheShorterWayUnlessMostInteriorPointsVoteForTheOther) {
  OutlineRecord* o = square();
  struct Case {
    OutlinePosition s, e;
    std::vector<OutlinePosition> interior;
    bool forward, wraps;
  } cases[] = {
      // Start before end, a short span: forward, no wrap.
      {{0, fx(0.2)}, {0, fx(0.8)}, {{0, fx(0.5)}}, true, false},
      // The same ends, the interior points round the long way: reversed, wraps.
      {{0, fx(0.2)}, {0, fx(0.8)}, {{2, fx(0.5)}, {1, fx(0.5)}, {3, fx(0.5)}}, false, true},
      // Start after end straddling point 0, short through point 0: forward, wraps.
      {{3, fx(0.8)}, {0, fx(0.2)}, {{0, 0}}, true, true},
      // Start after end, the long way back: not forward, no wrap.
      {{2, fx(0.5)}, {1, fx(0.5)}, {{2, fx(0.1)}}, false, false},
  };
  for (const Case& c : cases) {
    ReshapeStretch r{};
    ASSERT_TRUE(choose_reshape_stretch(o, c.s, c.e, c.interior, &r));
    EXPECT_EQ(r.forward, c.forward) << c.s.segment << " " << c.e.segment;
    EXPECT_EQ(r.wraps, c.wraps) << c.s.segment << " " << c.e.segment;
  }
  ReshapeStretch r{};
  EXPECT_FALSE(choose_reshape_stretch(o, {1, fx(0.5)}, {1, fx(0.5)}, {}, &r));
}

TEST_F(Reshape, EndWeightsRiseOverFivePoints) {
  // The weights follow (1 - cos(36 degrees * i)) / 2: i = 1 gives (1 - 0.809) / 2 = 0.0955, and i
  // = 5 would reach 1.
  const double want[] = {0, 0.0955, 0.3455, 0.6545, 0.9045};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(reshape_end_weight(i) / 65536.0, want[i], 0.001) << i;
}

TEST_F(Reshape, ALightStrokePullsTheMiddleHalfWayAndLeavesTheEnds) {
  OutlineRecord* o = square();
  std::vector<OutlinePoint> stroke;
  for (int x = 20; x <= 80; x += 2) stroke.push_back(pt(x, -10));
  std::vector<Fixed> w(stroke.size(), fx(0.5));
  // The ends are projected before the splice because their segment numbers refer to the untouched
  // outline.
  const OutlinePosition s = project_on_outline(stroke.front(), o), e = project_on_outline(stroke.back(), o);
  const std::vector<OutlinePoint> added = blend_reshape_ends(o, stroke, w, s, e);
  ASSERT_GE(added.size(), 3u);
  EXPECT_EQ(added.front().y, 0);
  EXPECT_EQ(added.back().y, 0);
  ASSERT_TRUE(splice_outline_points(o, s.segment, e.segment, added));
  // Weight 0.5 lifts the edge halfway from y = 0 to -10, so the middle sits at -5, between the two
  // probes.
  EXPECT_TRUE(inside(o, 50, -4));
  EXPECT_FALSE(inside(o, 50, -6));
  EXPECT_FALSE(inside(o, 21, -1));  // no pull at the ends
  EXPECT_TRUE(inside(o, 50, 50));
  const double area = sampled_area(&list, -20, -20, 120, 120, 0.5);
  // Stroke points are 2 pixels apart, so each five-point ramp takes 10 of the 60 pixels: at least
  // 40 pixels get the full lift of 5, and at most 60.
  EXPECT_GT(area, 10000 + 40 * 5);
  EXPECT_LT(area, 10000 + 60 * 5);
}

TEST_F(Reshape, AStrokeOfOneRepeatedPointSplicesOnlyTheOutlinePoint) {
  OutlineRecord* o = square();
  std::vector<OutlinePoint> stroke(4, pt(50, -3));
  std::vector<Fixed> w(4, fx(1));
  // Even at full weight the stroke's y = -3 must not show: both ends are the same position, so the
  // result stays on the top edge.
  const std::vector<OutlinePoint> added = blend_reshape_ends(o, stroke, w, {0, fx(0.5)}, {0, fx(0.5)});
  ASSERT_FALSE(added.empty());
  for (const OutlinePoint& p : added) EXPECT_EQ(p.y, 0);
}

TEST_F(Reshape, SmoothModeAveragesOnlyTheStretchWithNeighboursRoundTheContour) {
  OutlineRecord* o = make_contour({{0, 0}, {10, 0}, {20, 0}, {30, 10}, {40, 0}, {50, 0}, {50, 50}, {0, 50}});
  append_outline(&list, o);
  const std::vector<OutlinePoint> before(outline_points(o), outline_points(o) + 8);
  smooth_outline_stretch(o, 0, 4);  // point 0 is left, the stretch starts at 1
  const OutlinePoint* p = outline_points(o);
  // Point 1 averages points 7, 0, 1, 2, 3: never anything before point 0.
  EXPECT_EQ(p[1].x, Fixed((SInt64(before[7].x) + before[0].x + before[1].x + before[2].x + before[3].x) / 5));
  EXPECT_EQ(p[1].y, Fixed((SInt64(before[7].y) + before[0].y + before[1].y + before[2].y + before[3].y) / 5));
  // At the far end point 5 also stands in for point 6: (0 + 10 + 0 + 2 * 0) / 5 = 2, where point 6
  // at y = 50 would make it 12.
  EXPECT_EQ(p[4].y, Fixed((SInt64(before[2].y) + before[3].y + before[4].y + 2 * SInt64(before[5].y)) / 5));
  for (int i : {0, 5, 6, 7}) EXPECT_EQ(p[i].x, before[size_t(i)].x) << i;
  EXPECT_EQ(p[8].x, p[0].x);
}

TEST_F(Reshape, SmoothingTableCutsLongSidesIntoNinePieces) {
  struct Case {
    double length;
    SInt32 pieces;
  } cases[] = {{100, 9}, {20.5, 9}, {20, 8}, {17.6, 8}, {15.1, 7}, {12.6, 6}, {10.1, 5}, {7.6, 4}, {5.1, 3}, {2.6, 2},
               {2.5, 1}};
  // Each 2.5 pixels exceeded adds a piece, up to 9: 17.6 is past 7 * 2.5 and gives 8, and exactly
  // 20 still gives 8 because a limit must be passed, not met.
  for (const Case& c : cases) EXPECT_EQ(smoothing_pieces(fx(c.length)), c.pieces) << c.length;
  OutlineRecord* o = square();
  std::vector<OutlinePoint> dense(64);
  ASSERT_EQ(densify_outline(o, dense.data()), 36);  // 8 new points on each side
  // The cuts crowd towards the corners, with four 2.5-pixel pieces at each end of a side and one
  // of 80 between them.
  const double xs[] = {0, 2.5, 5, 7.5, 10, 90, 92.5, 95, 97.5};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(dense[size_t(i)].x / 65536.0, xs[i], 1e-3) << i;
}

TEST_F(Reshape, SmoothingASquareRoundsItsCornersAndKeepsItsSides) {
  OutlineRecord* o = square();
  ASSERT_TRUE(smooth_outline_points(o));
  EXPECT_GT(o->point_count, 4);
  EXPECT_TRUE(inside(o, 50, 0.5));
  EXPECT_FALSE(inside(o, 50, -0.5));
  EXPECT_FALSE(inside(o, 0.5, 0.5));  // the corner is rounded off
  EXPECT_TRUE(inside(o, 10, 10));  // but within about 10 pixels of it
  const double area = sampled_area(&list, -5, -5, 105, 105, 0.5);
  // Rounding must take something off, yet at most a 10 by 10 square at each corner.
  EXPECT_LT(area, 10000 - 20);
  EXPECT_GT(area, 10000 - 4 * 100);
}

}  // namespace
