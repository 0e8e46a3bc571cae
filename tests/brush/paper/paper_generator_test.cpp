#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "brush/paper_generator.h"
#include "brush/paper_record.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
double degrees(double d) { return d * kPi / 180.0; }

struct Tile {
  SInt32 q = 0;
  std::vector<uint8_t> cells;
  uint8_t at(int64_t i, int64_t j) const {
    auto wrap = [this](int64_t x) { return size_t(((x % q) + q) % q); };
    return cells[wrap(i) * size_t(q) + wrap(j)];
  }
};

Tile tile_of(Handle h) {
  Tile t;
  if (!h) return t;
  PaperHeader head;
  EXPECT_TRUE(read_paper_header(reinterpret_cast<uint8_t*>(*h), GetHandleSize(h), false, &head));
  EXPECT_EQ(head.kind, 2);
  EXPECT_EQ(head.width, head.height);
  EXPECT_EQ(head.word6, 0);
  EXPECT_EQ(head.word8, 1);
  EXPECT_EQ(head.resolution, 0x00480000);
  EXPECT_EQ(head.grain_offset, kPaperHeaderSize);
  t.q = head.width;
  const uint8_t* c = reinterpret_cast<uint8_t*>(*h) + head.grain_offset;
  t.cells.assign(c, c + size_t(t.q) * size_t(t.q));
  DisposeHandle(h);
  return t;
}

uint8_t level(SInt32 k, SInt32 n) { return uint8_t((256 * (k + 1)) / (n + 1)); }

struct ScreenCase {
  double spacing, angle;
  SInt32 g, h, n, m, q;
};

TEST(GeneratorScreen, CellVectorRoundsHalfAwayAndTheTileIsNOverM) {
  const ScreenCase cases[] = {
      {5, 0, 5, 0, 25, 5, 5},
      {5, degrees(45), 4, 4, 32, 4, 8},     // 3.54 rounds to 4
      {1, kPi / 2, 0, 1, 1, 1, 1},           // cos is a hair above 0
      {2.5, 0, 3, 0, 9, 3, 3},               // 2.5 rounds away to 3
      {5, degrees(30), 4, 2, 20, 2, 10},     // 2.4999... stays 2
      {8, 0.52322, 7, 4, 65, 1, 65},         // the slider's 30 degrees
      {0.4, 0, 1, 0, 1, 1, 1},               // both 0: g = 1
      {5, degrees(135), -4, 4, 32, 4, 8},    // a negative g
      {2.5, kPi, -3, 0, 9, 3, 3},            // -2.5 rounds away to -3
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.spacing) + " at " + std::to_string(c.angle));
    const GeneratorScreen s = generator_screen(c.spacing, c.angle);
    EXPECT_EQ(s.g, c.g);
    EXPECT_EQ(s.h, c.h);
    EXPECT_EQ(s.n, c.n);
    EXPECT_EQ(s.m, c.m);
    EXPECT_EQ(s.q, c.q);
  }
}

TEST(GeneratedTexture, FiveAtZeroHoldsEachOfTheTwentyFiveLevelsOnce) {
  const Tile t = tile_of(build_generated_texture(5, 0, 6));
  ASSERT_EQ(t.q, 5);
  std::vector<uint8_t> sorted = t.cells;
  std::sort(sorted.begin(), sorted.end());
  for (SInt32 k = 0; k < 25; ++k) EXPECT_EQ(sorted[size_t(k)], level(k, 25)) << k;
  // Type 6 is a round dot: the cell's centre comes last (the highest level).
  EXPECT_EQ(t.at(2, 2), level(24, 25));
}

TEST(GeneratedTexture, OneAtNinetyDegreesIsOnePixelOf128) {
  const Tile t = tile_of(build_generated_texture(1, kPi / 2, 1));
  ASSERT_EQ(t.q, 1);
  EXPECT_EQ(t.cells[0], 128);
}

TEST(GeneratedTexture, FiveAtFortyFiveMakesAnEightPixelTile) {
  const Tile t = tile_of(build_generated_texture(5, degrees(45), 1));
  EXPECT_EQ(t.q, 8);
}

// For every type: every cell index occurs equally often (with at most 255
// positions the levels tell them apart), and the tile is the same shifted
// by the cell vector (g, h) or its normal (-h, g).
TEST(GeneratedTexture, EveryTypeUsesEachCellEquallyAndRepeatsAlongTheScreen) {
  const struct {
    double spacing, angle;
  } screens[] = {{5, 0}, {5, degrees(45)}, {5, degrees(30)}, {10, degrees(30)}, {7, degrees(120)}, {6, degrees(63)}};
  for (SInt16 type = 1; type <= kGeneratorCellTypes; ++type)
    for (const auto& sc : screens) {
      SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(sc.spacing) + " at " +
                   std::to_string(sc.angle));
      const GeneratorScreen s = generator_screen(sc.spacing, sc.angle);
      ASSERT_LE(s.n, 255);
      const Tile t = tile_of(build_generated_texture(sc.spacing, sc.angle, type));
      ASSERT_EQ(t.q, s.q);
      std::map<uint8_t, int> counts;
      for (uint8_t c : t.cells) ++counts[c];
      ASSERT_EQ(SInt32(counts.size()), s.n);
      SInt32 k = 0;
      for (const auto& [value, count] : counts) {
        EXPECT_EQ(value, level(k++, s.n));
        EXPECT_EQ(count, s.q * s.q / s.n);
      }
      bool same = true;
      for (SInt32 i = 0; i < t.q && same; ++i)
        for (SInt32 j = 0; j < t.q && same; ++j)
          same = t.at(i + s.g, j + s.h) == t.at(i, j) && t.at(i - s.h, j + s.g) == t.at(i, j);
      EXPECT_TRUE(same);
    }
}

TEST(GeneratedTexture, TiesWithinAThousandthGoByAngleSoDiagonalsAreOrderedTheSameEachTime) {
  // Type 8 (u + v) gives equal values along each anti-diagonal of the cell.
  const Tile a = tile_of(build_generated_texture(9, 0, 8));
  const Tile b = tile_of(build_generated_texture(9, 0, 8));
  ASSERT_EQ(a.q, 9);
  EXPECT_EQ(a.cells, b.cells);
  // Along the diagonal the levels rise; the two ends of an anti-diagonal
  // (equal u + v) differ, the one at the smaller angle coming first.
  EXPECT_LT(a.at(0, 0), a.at(8, 8));
  EXPECT_NE(a.at(0, 8), a.at(8, 0));
  // (u, v) of pixel (i, j) is (j, i) around the centre: row 8, column 0 is
  // at angle about 3/4 pi, row 0, column 8 at about -pi/4.
  EXPECT_LT(a.at(0, 8), a.at(8, 0));
}

TEST(GeneratedTexture, ShortMemoryFallsBackToSmallerTilesThenGivesMessage11) {
  const uint64_t budget = vx_heap_budget();
  vx_log_clear();
  // 100 at 30 degrees is a 10,069-pixel tile (500 MB); 45 degrees is 142.
  vx_heap_set_budget(vx_heap_used() + 8 * 1024 * 1024);
  EXPECT_EQ(build_generated_texture(100, degrees(30), 1), nullptr);
  const Tile t = tile_of(generate_paper_texture(100, degrees(30), 1));
  EXPECT_EQ(t.q, 142);
  // Nothing fits: no record, and the message.
  vx_heap_set_budget(vx_heap_used() + 64 * 1024);
  EXPECT_EQ(generate_paper_texture(20, degrees(30), 1), nullptr);
  EXPECT_TRUE(vx_log_contains("message", "11"));
  vx_heap_set_budget(budget);
}

TEST(GeneratedTexture, CellFunctionsAreTheTablesFormulas) {
  const struct {
    SInt16 type;
    float u, v, value;
  } cases[] = {
      {1, 0.5f, 0.5f, 1.0f},  {2, 0.0f, 0.0f, -1.0f}, {2, 1.0f, 1.0f, 1.1f}, {3, 0.3f, -0.5f, 0.5f},
      {4, 0.5f, -0.5f, 0.5f}, {5, 0.2f, -0.6f, 0.8f}, {6, 0.6f, 0.8f, 0.0f}, {7, 0.5f, 0.5f, 1.0f},
      {8, 0.25f, 0.5f, 0.75f},
  };
  for (const auto& c : cases) EXPECT_NEAR(generator_cell_value(c.type, c.u, c.v), c.value, 1e-6f) << c.type;
}

}  // namespace

namespace {

TEST(GeneratedTexture, APreviewSizedPartIsTheTilesTopLeft) {
  const double angle = 30 * 3.14159265358979323846 / 180.0;
  Handle whole = build_generated_texture(20, angle, 6);  // 389 x 389
  Handle part = build_generated_texture(20, angle, 6, 180, 160);
  ASSERT_TRUE(whole && part);
  PaperHeader w, p;
  ASSERT_TRUE(read_paper_header(reinterpret_cast<uint8_t*>(*whole), GetHandleSize(whole), false, &w));
  ASSERT_TRUE(read_paper_header(reinterpret_cast<uint8_t*>(*part), GetHandleSize(part), false, &p));
  EXPECT_EQ(w.width, 389);
  EXPECT_EQ(p.height, 180);
  EXPECT_EQ(p.width, 160);
  const uint8_t* a = reinterpret_cast<uint8_t*>(*whole) + w.grain_offset;
  const uint8_t* b = reinterpret_cast<uint8_t*>(*part) + p.grain_offset;
  bool same = true;
  for (int y = 0; y < 180 && same; ++y) same = std::memcmp(a + y * 389, b + y * 160, 160) == 0;
  EXPECT_TRUE(same);
  DisposeHandle(whole);
  DisposeHandle(part);
  // A tile smaller than the preview is made whole.
  Handle small = build_generated_texture(5, 0, 1, 180, 160);
  ASSERT_TRUE(read_paper_header(reinterpret_cast<uint8_t*>(*small), GetHandleSize(small), false, &p));
  EXPECT_EQ(p.width, 5);
  DisposeHandle(small);
}

}  // namespace
