#include "color/model/colour_maths.h"
#include "tests/brush/wet/wet_fixture.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

TEST_F(WetTest, ADarkCellGivesThreeEighthsOfItsDensityUpwards) {
  PictureRecord* p = wet_picture(50, 50);
  set(p, 20, 20, 0x80000000);  // black
  auto before = layer(p);
  Rect r{20, 20, 21, 21};
  diffuse_wet_layer(p, &r, 1);
  EXPECT_EQ(r.top, 18);
  EXPECT_EQ(r.left, 18);
  EXPECT_EQ(r.bottom, 23);
  EXPECT_EQ(r.right, 23);
  EXPECT_EQ(p->wet_rect.top, 18);
  EXPECT_EQ(p->wet_rect.right, 23);
  auto after = layer(p);
  EXPECT_EQ(changes(before, after, 50), (Cells{{20, 18}, {20, 20}}));
  int e = (D(0) - D(255)) * 6 / 16;
  EXPECT_EQ(after[18 * 50 + 20], grey(E(D(255) + e), 0x41000000));
  EXPECT_EQ(after[20 * 50 + 20], grey(E(D(0) - e), 0x41000000));
  // Each channel moves on its own.
  set(p, 20, 20, 0);
  set(p, 20, 18, 0);
  set(p, 30, 30, 0x80FF8000);
  Rect s{30, 30, 31, 31};
  diffuse_wet_layer(p, &s, 1);
  UInt32 got = get(p, 30, 28);
  EXPECT_EQ(got >> 24, 0x41u);
  EXPECT_EQ((got >> 16) & 0xFF, 255u);
  EXPECT_EQ((got >> 8) & 0xFF, E((D(0x80) - D(255)) * 6 / 16));
  EXPECT_EQ(got & 0xFF, E((D(0) - D(255)) * 6 / 16));
}

// Centre black at (20, 20); the axis candidates fixed grey `axis`, the rest empty.
struct DiagonalCase {
  int axis;
  std::pair<int, int> target;
};
class DiagonalRule : public WetTest, public ::testing::WithParamInterface<DiagonalCase> {};

TEST_P(DiagonalRule, ADiagonalWinsOnlyAboveOneAndAQuarterTimesTheAxis) {
  PictureRecord* p = wet_picture(50, 50);
  set(p, 20, 20, 0x80000000);
  for (auto [dx, dy] : {std::pair{0, -2}, {2, 0}, {0, 2}, {-2, 0}})
    set(p, 20 + dx, 20 + dy, grey(GetParam().axis) | kWetFixedMark);
  auto before = layer(p);
  Rect r{20, 20, 21, 21};
  diffuse_wet_layer(p, &r, 1);
  Cells want{GetParam().target, {20, 20}};
  std::sort(want.begin(), want.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
  EXPECT_EQ(changes(before, layer(p), 50), want);
}
// Empty diagonals score 255: 4 x 255 beats 5 x 203 but not 5 x 204. The
// up-left diagonal comes first and, on flat grain, sends to (-1, -2).
INSTANTIATE_TEST_SUITE_P(Scores, DiagonalRule,
                         ::testing::Values(DiagonalCase{203, {19, 18}}, DiagonalCase{204, {20, 18}}));

TEST_F(WetTest, GrainCountsOnlyOnceTheColourDifferenceIsAboveFour) {
  struct Case {
    int centre;  // grey value; empty neighbours score 255 - centre
    std::pair<int, int> target;
  };
  // The cell right of the centre lies on high grain.
  for (Case c : {Case{251, {20, 18}}, Case{250, {22, 20}}, Case{0, {22, 20}}}) {
    PictureRecord* p = wet_picture(50, 50);
    use_grain(64, 64, [](int x, int y) { return x == 22 && y == 20 ? 20 : 0; });
    set(p, 20, 20, grey(c.centre));
    auto before = layer(p);
    Rect r{20, 20, 21, 21};
    diffuse_wet_layer(p, &r, 1);
    Cells ch = changes(before, layer(p), 50);
    ASSERT_EQ(ch.size(), 2u) << c.centre;
    EXPECT_TRUE(ch[0] == c.target || ch[1] == c.target) << c.centre;
    TearDown();
  }
}

TEST_F(WetTest, TheKnightCellOnHigherGrainTakesDiagonalPaint) {
  PictureRecord* p = wet_picture(50, 50);
  // Grain is taken at the picture cell plus the dab's grain offset.
  dab_grain_h = 5;
  dab_grain_v = 3;
  use_grain(64, 64, [](int x, int y) { return x == 18 + 5 && y == 19 + 3 ? 9 : 0; });
  set(p, 20, 20, 0x80000000);
  for (auto [dx, dy] : {std::pair{0, -2}, {2, 0}, {0, 2}, {-2, 0}}) set(p, 20 + dx, 20 + dy, grey(150) | kWetFixedMark);
  auto before = layer(p);
  Rect r{20, 20, 21, 21};
  diffuse_wet_layer(p, &r, 1);
  // Up-left diagonal; (-2, -1) lies on grain 9, so it beats (-1, -2).
  EXPECT_EQ(changes(before, layer(p), 50), (Cells{{18, 19}, {20, 20}}));
}

TEST_F(WetTest, FixedCellsGiveNothingButTakePaintAndAreFreedByIt) {
  PictureRecord* p = wet_picture(50, 50);
  set(p, 10, 10, 0x80000000 | kWetFixedMark);
  auto before = layer(p);
  Rect r{10, 10, 11, 11};
  diffuse_wet_layer(p, &r, 3);
  EXPECT_TRUE(changes(before, layer(p), 50).empty());
  // Every candidate fixed grey 200: up comes first and receives.
  set(p, 30, 30, 0x80000000);
  for (int dy = -2; dy <= 2; dy += 2)
    for (int dx = -2; dx <= 2; dx += 2)
      if (dx || dy) set(p, 30 + dx, 30 + dy, grey(200) | kWetFixedMark);
  Rect s{30, 30, 31, 31};
  diffuse_wet_layer(p, &s, 1);
  UInt32 up = get(p, 30, 28);
  EXPECT_EQ(up >> 24, 0x41u);
  EXPECT_LT(up & 0xFF, 200u);
}

TEST_F(WetTest, CellsNearThePictureEdgeAreNeverCentres) {
  PictureRecord* p = wet_picture(40, 40);
  for (auto [x, y] : {std::pair{0, 0}, {1, 20}, {20, 1}, {38, 20}, {20, 39}}) set(p, x, y, 0x80000000);
  auto before = layer(p);
  Rect all{0, 0, 40, 40};
  diffuse_wet_layer(p, &all, 2);
  EXPECT_TRUE(changes(before, layer(p), 40).empty());
  // Two cells in, a cell is a centre and may push paint to the edge row.
  set(p, 20, 2, 0x80000000);
  diffuse_wet_layer(p, &all, 1);
  EXPECT_NE(get(p, 20, 0), 0u);
}

TEST_F(WetTest, ZeroStepsOnlyGrowTheWetRectangle) {
  PictureRecord* p = wet_picture(50, 60);
  set(p, 20, 20, 0x80000000);
  auto before = layer(p);
  Rect r{-5, 50, 10, 70};
  diffuse_wet_layer(p, &r, 0);
  EXPECT_TRUE(changes(before, layer(p), 60).empty());
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 60);
  EXPECT_EQ(p->wet_rect.left, 50);
  EXPECT_EQ(p->wet_rect.bottom, 10);
  // Without painted paint, or with an empty work area, nothing at all.
  Rect outside{100, 100, 120, 120};
  diffuse_wet_layer(p, &outside, 1);
  EXPECT_EQ(outside.top, 100);
  p->wet_layer_painted = false;
  Rect q{20, 20, 21, 21};
  diffuse_wet_layer(p, &q, 4);
  EXPECT_EQ(q.bottom, 21);
  EXPECT_TRUE(changes(before, layer(p), 60).empty());
}

TEST_F(WetTest, PaintMovedInTheLastRowsOfTheWindowIsKept) {
  PictureRecord* p = wet_picture(60, 40);
  set(p, 20, 57, 0x80000000);  // the last centre row
  Rect r{57, 20, 58, 21};
  diffuse_wet_layer(p, &r, 1);
  int e = (D(0) - D(255)) * 6 / 16;
  EXPECT_EQ(get(p, 20, 55), grey(E(e), 0x41000000));
  EXPECT_EQ(get(p, 20, 57), grey(E(D(0) - e), 0x41000000));  // lost what it gave, not duplicated
}

double total_density(const std::vector<UInt32>& cells) {
  double sum = 0;
  for (UInt32 v : cells)
    if (v != 0 && v != kWetEmpty)
      for (int k = 0; k < 3; ++k) sum += density_log_table[(v >> (16 - 8 * k)) & 0xFF];
  return sum;
}

TEST_F(WetTest, DensityIsConservedUpToRoundingAndStaysInTheWorkArea) {
  PictureRecord* p = wet_picture(130, 140);
  use_grain(37, 23, [](int x, int y) { return (x * 7 + y * 13) % 64; });
  UInt32 seed = 1;
  for (int y = 50; y < 70; ++y)
    for (int x = 60; x < 80; ++x) {
      seed = seed * 1103515245 + 12345;
      if (seed >> 30) set(p, x, y, 0x80000000 | ((seed >> 8) & 0x3F3F3F) | 0x606060);
    }
  auto before = layer(p);
  Rect r{50, 60, 70, 80};
  diffuse_wet_layer(p, &r, 4);
  auto after = layer(p);
  double b = total_density(before), a = total_density(after);
  EXPECT_NEAR(a / b, 1.0, 0.02);
  for (auto [x, y] : changes(before, after, 140)) {
    EXPECT_GE(x, r.left);
    EXPECT_LT(x, r.right);
    EXPECT_GE(y, r.top);
    EXPECT_LT(y, r.bottom);
  }
  EXPECT_EQ(r.top, 42);
  EXPECT_EQ(r.right, 88);
}

TEST_F(WetTest, DiffusionUndoesBitExactlyWithTheStroke) {
  PictureRecord* p = wet_picture(200, 250, 30);
  // Paint from before the level, resident and not blank, and the stroke's own.
  for (int x = 100; x < 140; ++x) set(p, x, 118, 0x80203040);
  auto before = layer(p);
  ASSERT_TRUE(begin_undo(p, false));
  undo_of_wet_layer = true;
  for (int x = 100; x < 110; ++x) set(p, x, 130, 0x80000000);
  Rect r{110, 95, 135, 145};
  diffuse_wet_layer(p, &r, 3);
  ASSERT_FALSE(changes(before, layer(p), 250).empty());
  undo_swap();
  EXPECT_TRUE(changes(before, layer(p), 250).empty());
}

TEST_F(WetTest, TheMaskWeighsEachCellsShare) {
  struct Case {
    UInt8 centre_mask, target_mask;
    bool outside;
  };
  for (Case c : {Case{255, 255, false}, Case{0, 255, false}, Case{255, 0, true}, Case{128, 255, false},
                 Case{255, 0, false}, Case{255, 128, false}}) {
    PictureRecord* p = wet_picture(50, 50);
    // Mask bytes of the pixels: the centre's at (20, 20), its target's at (20, 18).
    std::vector<UInt32> row(50, 0x00FFFFFF);
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 50; ++x) row[x] = (y == 20 && x == 20 ? UInt32(c.centre_mask) : y == 18 && x == 20 ? c.target_mask : 0xFF) << 24 | 0xFFFFFF;
      if (c.outside)
        for (int x = 0; x < 50; ++x) row[x] ^= 0xFF000000;
      ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, y, 0, 50, row.data()));
    }
    p->mask_limit_on = true;
    p->mask_limit_outside = c.outside;
    set(p, 20, 20, 0x80000000);
    Rect r{20, 20, 21, 21};
    diffuse_wet_layer(p, &r, 1);
    EXPECT_EQ(r.top, 18);
    int e = (D(0) - D(255)) * 6 / 16;
    UInt32 full_t = grey(E(e), 0x41000000), full_c = grey(E(D(0) - e), 0x41000000);
    UInt32 t = get(p, 20, 18), m = get(p, 20, 20);
    int wc = c.outside ? 255 - (c.centre_mask ^ 0xFF) : c.centre_mask;
    int wt = c.outside ? 255 - (c.target_mask ^ 0xFF) : c.target_mask;
    if (wc == 0) {
      EXPECT_EQ(m, 0x80000000u);
      EXPECT_EQ(t, 0u);
      TearDown();
      continue;
    }
    if (wc == 255) EXPECT_EQ(m, full_c);
    else EXPECT_EQ(m, (blend_pixels(0x80000000, full_c, UInt16(wc * 257)) & 0xFFFFFF) | 0x41000000);
    if (wt == 0) EXPECT_EQ(t, 0u);
    else if (wt == 255) EXPECT_EQ(t, full_t);
    else EXPECT_EQ(t, (blend_pixels(kWetEmpty, full_t, UInt16(wt * 257)) & 0xFFFFFF) | 0x41000000);
    TearDown();
  }
}

TEST_F(WetTest, NoMemoryForTheRowsChangesNothing) {
  PictureRecord* p = wet_picture(50, 50);
  set(p, 20, 20, 0x80000000);
  auto before = layer(p);
  vx_heap_set_budget(vx_heap_used() + 100);
  Rect r{20, 20, 21, 21};
  diffuse_wet_layer(p, &r, 1);
  vx_heap_set_budget(512ull << 20);
  EXPECT_EQ(r.top, 20);
  EXPECT_TRUE(changes(before, layer(p), 50).empty());
  EXPECT_TRUE(vx_log_contains("message", "11"));
}

}  // namespace
