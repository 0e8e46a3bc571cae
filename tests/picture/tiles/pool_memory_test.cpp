// The pool holds its budget from start-up but makes a tile's memory only
// when the tile is first used.
#include <gtest/gtest.h>

#include <cstdio>

#include "picture/tile_lending.h"
#include "tests/picture/pool_fixture.h"

namespace {

class PoolMemory : public PoolTest {};

long resident_bytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4096;
}

TEST_F(PoolMemory, AGigabytePoolStartsWithoutTouchingItsTiles) {
  constexpr uint64_t kGigabyte = 1ull << 30;
  vx_heap_set_budget(vx_heap_used() + kGigabyte);
  long before = resident_bytes();
  ASSERT_TRUE(init_tile_pool(false));
  long grown = resident_bytes() - before;
  EXPECT_LT(grown, 10l << 20);
  // The whole budget is the pool's all the same: the heap has only its floor left.
  EXPECT_GE(tiles_allocated, UInt32(kGigabyte / (kTileBlockBytes + 32)) - 20);
  EXPECT_EQ(count_free_tiles(), SInt32(tiles_allocated));
  EXPECT_LT(FreeMem(), 2 * free_heap_floor);
  EXPECT_GE(FreeMem(), free_heap_floor);

  // Tiles are made as a picture uses them, and only those.
  PictureRecord* p = open_picture(240, 360);  // 6 tiles
  ASSERT_NE(p, nullptr);
  paint(&p->pixel_grid, 360, 240, 3);
  EXPECT_EQ(check(&p->pixel_grid, 360, 240, 3), "");
  int made = 0;
  for_each_pool_tile([&](Handle) { ++made; });
  EXPECT_EQ(made, 6);
  EXPECT_EQ(count_free_tiles(), SInt32(tiles_allocated) - 6);
  EXPECT_LT(resident_bytes() - before, 12l << 20);

  // Lending gives back unmade tiles first and the heap sees the memory.
  SInt32 free_before = FreeMem();
  UInt32 pool_before = tiles_allocated;
  EXPECT_EQ(release_tile_memory(100 * kTileBlockBytes), 100 * kTileBlockBytes);
  EXPECT_EQ(tiles_allocated, pool_before - 100);
  EXPECT_EQ(FreeMem() - free_before, SInt32(100 * (kTileBlockBytes + 32)));
  made = 0;
  for_each_pool_tile([&](Handle) { ++made; });
  EXPECT_EQ(made, 6);
  refill_tile_pool();
  EXPECT_EQ(tiles_allocated, pool_before);
  EXPECT_EQ(check(&p->pixel_grid, 360, 240, 3), "");
}

// A pool of 8 made tiles with one unmade left: the unmade one is taken
// before any made tile is evicted, and all-locked is only reported when no
// tile can be had at all.
TEST_F(PoolMemory, AnUnmadeTileIsTakenBeforeAnyEviction) {
  make_pool(9);
  PictureRecord* p = open_picture(480, 600);  // 20 tiles: swap mode
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 8; ++i) ASSERT_NE(load_tile(&p->pixel_grid, i % 5, i / 5), nullptr);
  EXPECT_EQ(count_free_tiles(), 1);
  for_each_pool_tile([](Handle h) { tile_header(h)->flags |= kTileLocked; });
  vx_log_clear();
  Handle t = load_tile(&p->pixel_grid, 4, 3);
  ASSERT_NE(t, nullptr);
  tile_header(t)->flags |= kTileLocked;
  EXPECT_FALSE(vx_log_contains("debugstr", "all tiles locked"));
  for (int i = 0; i < 8; ++i) EXPECT_NE(grid_entry(&p->pixel_grid, i % 5, i / 5)->tile, nullptr) << i;
  EXPECT_EQ(count_free_tiles(), 0);
  EXPECT_EQ(load_tile(&p->pixel_grid, 3, 3), nullptr);
  EXPECT_TRUE(vx_log_contains("debugstr", "all tiles locked"));
  for_each_pool_tile([](Handle h) { tile_header(h)->flags &= ~kTileLocked; });
}

}  // namespace
