// A band row wider than the pool, painted and read row after row: the pool
// must keep most of the band resident instead of reloading all of it on
// every row.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/picture/pool_fixture.h"

namespace {

class CyclicWalk : public PoolTest {};

struct WalkCase {
  SInt32 band_tiles;  // N: tiles across the picture
  UInt32 pool_tiles;  // P
};

// The most tile reads one walk along a row took, over the rows of each band
// after its first `settle` rows; and whether every pixel came back.
struct WalkResult {
  UInt32 worst_walk = 0;
  bool pixels_ok = true;
};

WalkResult paint_and_read_rows(PictureRecord* p, SInt32 settle) {
  WalkResult r;
  const SInt32 width = p->width;
  std::vector<UInt32> row(width), back(width);
  for (SInt32 y = 0; y < p->height; ++y) {
    for (SInt32 x = 0; x < width; ++x) row[x] = test_pixel(x, y, 9);
    UInt32 before = swap_tile_reads;
    EXPECT_TRUE(tile_grid_write_row(&p->pixel_grid, y, 0, width, row.data()));
    UInt32 after_write = swap_tile_reads;
    EXPECT_TRUE(tile_grid_read_row(&p->pixel_grid, y, 0, width, back.data()));
    if (back != row) r.pixels_ok = false;
    if (y % kTileSide >= settle)
      r.worst_walk = std::max({r.worst_walk, after_write - before, swap_tile_reads - after_write});
  }
  return r;
}

TEST_F(CyclicWalk, RowWalksReloadAtMostTheTilesThePoolLacksPlusOne) {
  const WalkCase cases[] = {{10, 8}, {28, 25}, {16, 12}, {52, 40}, {60, 50}};
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.band_tiles << " wide, pool " << c.pool_tiles);
    make_pool(c.pool_tiles);
    PictureRecord* p = open_picture(3 * kTileSide, SInt16(c.band_tiles * kTileSide));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(swap_file_open);
    swap_tile_reads = 0;
    WalkResult r = paint_and_read_rows(p, 4);
    EXPECT_LE(r.worst_walk, UInt32(c.band_tiles) - c.pool_tiles + 1);
    EXPECT_GT(swap_tile_reads, 0u);  // the band really did not fit
    EXPECT_TRUE(r.pixels_ok);
    // Read back after every band went out and came in again.
    EXPECT_EQ(check(&p->pixel_grid, p->width, p->height, 9), "");
    EXPECT_FALSE(swap_io_error);
    TearDown();
  }
}

// A fill, whose rows are independent, walks a band wider than the pool a
// stretch at a time: each tile is read back once per band, not once a row.
TEST_F(CyclicWalk, AFillOverBandsWiderThanThePoolReadsEachTileOnce) {
  const WalkCase cases[] = {{10, 8}, {28, 25}, {30, 12}};
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.band_tiles << " wide, pool " << c.pool_tiles);
    make_pool(c.pool_tiles);
    PictureRecord* p = open_picture(2 * kTileSide, SInt16(c.band_tiles * kTileSide));
    ASSERT_NE(p, nullptr);
    paint(&p->pixel_grid, p->width, p->height, 2);
    swap_tile_reads = 0;
    const Rect all = {0, 0, p->height, p->width};
    ASSERT_TRUE(fill_image_rect(p, &all, 0x00A0B0C0, false, false));
    EXPECT_LE(swap_tile_reads, UInt32(2 * c.band_tiles));
    // Every pixel keeps its mask byte and takes the colour.
    std::vector<UInt32> row(p->width);
    for (SInt32 y = 0; y < p->height; ++y) {
      ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, y, 0, p->width, row.data()));
      for (SInt32 x = 0; x < p->width; ++x)
        ASSERT_EQ(row[x], (test_pixel(x, y, 2) & 0xFF000000u) | 0x00A0B0C0u) << x << "," << y;
    }
    TearDown();
  }
}

// Bands that fit the pool, painted and then read band by band: every tile
// comes back long after its eviction, so none is held hot and each is read
// once, as least-recently-used order reads it.
TEST_F(CyclicWalk, APictureWalkedBandByBandReadsEachTileOnce) {
  make_pool(26);
  PictureRecord* p = open_picture(8 * kTileSide, 10 * kTileSide);
  ASSERT_NE(p, nullptr);
  for (int round = 0; round < 2; ++round) {
    paint(&p->pixel_grid, p->width, p->height, 5 + round);
    swap_tile_reads = 0;
    EXPECT_EQ(check(&p->pixel_grid, p->width, p->height, 5 + round), "");
    EXPECT_LE(swap_tile_reads, 80u) << round;
  }
}

// After the walk the hot tiles are stale; a small working set that fits the
// pool must settle in within a few passes and then cost no reads at all.
TEST_F(CyclicWalk, HotTilesMakeWayForANewWorkingSet) {
  make_pool(12);
  PictureRecord* p = open_picture(2 * kTileSide, 14 * kTileSide);
  ASSERT_NE(p, nullptr);
  paint(&p->pixel_grid, p->width, kTileSide, 4);  // band 0, 14 tiles through a pool of 12
  std::vector<UInt32> row(6 * kTileSide, 0x55AA55AA), back(row.size());
  // Six tiles of band 1, written then read pass after pass.
  UInt32 last_pass = 0;
  for (int pass = 0; pass < 6; ++pass) {
    UInt32 before = swap_tile_reads;
    for (SInt32 y = kTileSide; y < kTileSide + 8; ++y) {
      ASSERT_TRUE(tile_grid_write_row(&p->pixel_grid, y, 0, SInt32(row.size()), row.data()));
      ASSERT_TRUE(tile_grid_read_row(&p->pixel_grid, y, 0, SInt32(back.size()), back.data()));
      ASSERT_EQ(back, row);
    }
    last_pass = swap_tile_reads - before;
  }
  EXPECT_EQ(last_pass, 0u);
  // Plain least-recently-used order still holds when nothing comes back:
  // band 0 reads back intact.
  EXPECT_EQ(check(&p->pixel_grid, p->width, kTileSide, 4), "");
}

}  // namespace
