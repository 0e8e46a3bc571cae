#include "selection/seed_fill.h"

#include <queue>
#include <random>

#include "tests/selection/mask/picture_fixture.h"

namespace {

class SeedFill : public PictureTest {
 protected:
  // Paints the picture from rows of characters: '#' colour A, else B.
  void paint(const std::vector<std::string>& rows, UInt32 a = 0xFF102030u, UInt32 b = 0xFFE0E0E0u) {
    make_picture(SInt16(rows[0].size()), SInt16(rows.size()), b);
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x)
        if (rows[y][x] == '#') set(SInt32(x), SInt32(y), a);
  }
  void set(SInt32 x, SInt32 y, UInt32 v) { tile_grid_write_row(&pic_->pixel_grid, y, x, 1, &v); }
  void fill(SInt32 x, SInt32 y, RegionTest test = kTestExactColour) {
    ASSERT_TRUE(alloc_fill_mask(pic_));
    seed_fill.search = Rect{0, 0, pic_->height, pic_->width};
    seed_fill.test = test;
    seed_fill_from(x, y);
  }
  void TearDown() override {
    free_fill_mask();
    PictureTest::TearDown();
  }
  // The 4-connected region of equal colour, found the plain way.
  std::vector<UInt8> reference(SInt32 x0, SInt32 y0) {
    const SInt32 w = pic_->width, h = pic_->height;
    std::vector<UInt8> in(size_t(w * h), 0);
    const UInt32 seed = pixel_at(x0, y0) & 0xFFFFFF;
    std::queue<std::pair<SInt32, SInt32>> q;
    q.push({x0, y0});
    in[size_t(y0 * w + x0)] = 1;
    while (!q.empty()) {
      auto [x, y] = q.front();
      q.pop();
      const SInt32 dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        const SInt32 nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || in[size_t(ny * w + nx)]) continue;
        if ((pixel_at(nx, ny) & 0xFFFFFF) != seed) continue;
        in[size_t(ny * w + nx)] = 1;
        q.push({nx, ny});
      }
    }
    return in;
  }
  void expect_matches_reference(SInt32 x, SInt32 y) {
    const std::vector<UInt8> want = reference(x, y);
    for (SInt32 yy = 0; yy < pic_->height; ++yy)
      for (SInt32 xx = 0; xx < pic_->width; ++xx)
        ASSERT_EQ(seed_fill.mask.marked(xx, yy), want[size_t(yy * pic_->width + xx)] != 0) << xx << "," << yy;
  }
};

TEST_F(SeedFill, UShapeFillsBothArmsFromEither) {
  const std::vector<std::string> u = {
      "..........", ".#......#.", ".#......#.", ".#..##..#.", ".#..##..#.", ".########.", "..........",
  };
  for (SInt32 seed_x : {1, 8}) {
    paint(u);
    fill(seed_x, 1);
    expect_matches_reference(seed_x, 1);
    EXPECT_TRUE(seed_fill.mask.marked(8, 1) && seed_fill.mask.marked(1, 1));
    EXPECT_EQ(seed_fill.mask.bounds.left, 1);
    EXPECT_EQ(seed_fill.mask.bounds.right, 9);
    EXPECT_EQ(seed_fill.mask.bounds.bottom, 6);
    free_fill_mask();
    dispose_picture_record(pic_);
    pic_ = nullptr;
  }
}

TEST_F(SeedFill, CheckerboardFillsOnePixel) {
  std::vector<std::string> rows(8, std::string(8, '.'));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x + y) & 1) rows[size_t(y)][size_t(x)] = '#';
  paint(rows);
  fill(3, 3);
  int count = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) count += seed_fill.mask.marked(x, y);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(seed_fill.mask.marked(3, 3));
}

// A serpentine corridor one pixel wide needs far more pending spans than a
// fixed stack would hold; it must fill whole.
TEST_F(SeedFill, MazeAcrossTilesFillsWhole) {
  const int w = 301, h = 301;
  std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
  for (int y = 1; y < h; y += 2) {
    for (int x = 0; x < w; ++x) rows[size_t(y)][size_t(x)] = '#';
    rows[size_t(y)][size_t((y / 2) % 2 ? 0 : w - 1)] = '.';  // the gap alternates ends
  }
  paint(rows);
  fill(0, 0);
  expect_matches_reference(0, 0);
  EXPECT_FALSE(seed_fill.overflow);
}

TEST_F(SeedFill, RandomPicturesMatchThePlainFill) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 6; ++trial) {
    const int w = 40 + trial * 37, h = 30 + trial * 23;
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
    std::bernoulli_distribution wall(0.3 + 0.05 * trial);
    for (auto& r : rows)
      for (auto& c : r) c = wall(rng) ? '#' : '.';
    paint(rows);
    const SInt32 x = w / 2, y = h / 2;
    fill(x, y);
    expect_matches_reference(x, y);
    free_fill_mask();
    dispose_picture_record(pic_);
    pic_ = nullptr;
  }
}

TEST_F(SeedFill, SearchBoundsLimitTheRegion) {
  paint(std::vector<std::string>(20, std::string(30, '.')));
  ASSERT_TRUE(alloc_fill_mask(pic_));
  seed_fill.search = Rect{5, 5, 10, 12};
  seed_fill.test = kTestExactColour;
  seed_fill_from(6, 6);
  const Rect b = seed_fill.mask.bounds;
  EXPECT_EQ(b.top, 5);
  EXPECT_EQ(b.left, 5);
  EXPECT_EQ(b.bottom, 10);
  EXPECT_EQ(b.right, 12);
  EXPECT_FALSE(seed_fill.mask.marked(4, 6));
  EXPECT_FALSE(seed_fill.mask.marked(6, 10));
}

TEST_F(SeedFill, MaskAboveThreshold) {
  make_picture(10, 1, 0x00808080u);
  const UInt8 masks[10] = {200, 200, 100, 101, 255, 255, 50, 200, 200, 200};
  for (SInt32 x = 0; x < 10; ++x) set(x, 0, (UInt32(masks[x]) << 24) | 0x808080u);
  ASSERT_TRUE(alloc_fill_mask(pic_));
  seed_fill.search = Rect{0, 0, 1, 10};
  seed_fill.test = kTestMaskAbove;
  seed_fill.threshold = 100;
  seed_fill_from(4, 0);
  for (SInt32 x = 0; x < 10; ++x) EXPECT_EQ(seed_fill.mask.marked(x, 0), x >= 3 && x <= 5) << x;
}

TEST_F(SeedFill, RegionToFrisketKeepsColour) {
  paint({"##..", "#...", "...."});
  fill(0, 0);
  mask_region_to_frisket();
  EXPECT_EQ(pixel_at(0, 0), 0x00102030u);
  EXPECT_EQ(pixel_at(0, 1), 0x00102030u);
  EXPECT_EQ(pixel_at(2, 0), 0xFFE0E0E0u);
}

}  // namespace
