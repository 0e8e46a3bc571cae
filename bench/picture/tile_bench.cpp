// Runs across tiles (row after row, as the program's row loops read) against
// memcpy of the same bytes from one contiguous raster, and the swap file
// against plain sequential file I/O of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

namespace {

std::string bench_folder() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/vx_picture_bench";
  std::filesystem::create_directories(dir);
  return dir;
}

// A pool of `tiles` tiles with the swap file in a temporary folder.
void start_pool(UInt32 tiles) {
  SInt16 vref = 0;
  SInt32 dir = 0;
  Str255 name;
  vx_path_to_location(bench_folder() + "/x", &vref, &dir, name);
  set_swap_file_location(vref, dir);
  vx_heap_set_budget(vx_heap_used() + 300000 + uint64_t(tiles) * (kTileBlockBytes + 32) + tiles * 8);
  init_tile_pool(false);
}

void stop_pool(PictureRecord* p) {
  dispose_picture_record(p);
  vx_tile_pool_shutdown();
  vx_heap_set_budget(512ull << 20);
}

constexpr SInt16 kSide = 1200;  // 10 x 10 tiles

void BM_RowReadAcrossTiles(benchmark::State& state) {
  start_pool(120);
  PictureRecord* p = new_picture_record(kSide, kSide, nullptr);
  std::vector<UInt32> row(kSide, 0x12345678);
  for (SInt32 y = 0; y < kSide; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, kSide, row.data());
  SInt32 y = 0;
  for (auto _ : state) {
    tile_grid_read_row(&p->pixel_grid, y, 0, kSide, row.data());
    benchmark::DoNotOptimize(row.data());
    y = (y + 1) % kSide;
  }
  state.SetBytesProcessed(state.iterations() * kSide * 4);
  stop_pool(p);
}
BENCHMARK(BM_RowReadAcrossTiles);

void BM_RowWriteAcrossTiles(benchmark::State& state) {
  start_pool(120);
  PictureRecord* p = new_picture_record(kSide, kSide, nullptr);
  std::vector<UInt32> row(kSide, 0x12345678);
  SInt32 y = 0;
  for (auto _ : state) {
    tile_grid_write_row(&p->pixel_grid, y, 0, kSide, row.data());
    benchmark::ClobberMemory();
    y = (y + 1) % kSide;
  }
  state.SetBytesProcessed(state.iterations() * kSide * 4);
  stop_pool(p);
}
BENCHMARK(BM_RowWriteAcrossTiles);

// The same bytes from one contiguous raster of the same size.
void BM_RowMemcpyBaseline(benchmark::State& state) {
  std::vector<UInt32> raster(size_t(kSide) * kSide, 0x12345678), row(kSide);
  SInt32 y = 0;
  for (auto _ : state) {
    std::memcpy(row.data(), raster.data() + size_t(y) * kSide, kSide * 4);
    benchmark::DoNotOptimize(row.data());
    y = (y + 1) % kSide;
  }
  state.SetBytesProcessed(state.iterations() * kSide * 4);
}
BENCHMARK(BM_RowMemcpyBaseline);

// Painting and reading back a picture four times the pool: every tile goes
// out to the swap file and back. Arguments: pool tiles, picture side in tiles.
void BM_SwapEvictAndReload(benchmark::State& state) {
  const UInt32 pool = UInt32(state.range(0));
  const SInt16 side = SInt16(state.range(1) * kTileSide);
  const int64_t tiles = state.range(1) * state.range(1);
  start_pool(pool);
  PictureRecord* p = new_picture_record(side, side, nullptr);
  std::vector<UInt32> row(side, 0x01020304);
  for (auto _ : state) {
    for (SInt32 y = 0; y < side; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, side, row.data());
    for (SInt32 y = 0; y < side; ++y) tile_grid_read_row(&p->pixel_grid, y, 0, side, row.data());
    benchmark::DoNotOptimize(row.data());
  }
  // Each pass writes and reads the picture's cells once through the file.
  state.SetBytesProcessed(state.iterations() * tiles * kTileCellBytes * 2);
  state.counters["io_errors"] = swap_io_error;
  stop_pool(p);
}
BENCHMARK(BM_SwapEvictAndReload)->Args({25, 10})->Args({300, 30})->Unit(benchmark::kMillisecond);

// Row walks over a picture a little below and a little above the pool's
// tile count (10 tiles wide, arguments: pool tiles, picture tiles). Below,
// every tile stays resident after the first walk; above, a walk in row order
// evicts each tile before it is needed again, so every walk goes through the
// swap file. The counters give the tiles the pool really holds.
void BM_SwapRowWalkAroundPool(benchmark::State& state) {
  const UInt32 pool = UInt32(state.range(0));
  const SInt16 width = SInt16(10 * kTileSide), height = SInt16(state.range(1) / 10 * kTileSide);
  start_pool(pool);
  PictureRecord* p = new_picture_record(height, width, nullptr);
  std::vector<UInt32> row(width, 0x00405060);
  for (SInt32 y = 0; y < height; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, width, row.data());
  for (auto _ : state) {
    for (SInt32 y = 0; y < height; ++y) tile_grid_read_row(&p->pixel_grid, y, 0, width, row.data());
    benchmark::DoNotOptimize(row.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(width) * height * 4);
  state.counters["pool_tiles"] = tiles_allocated;
  state.counters["picture_tiles"] = double(state.range(1));
  state.counters["io_errors"] = swap_io_error;
  stop_pool(p);
}
BENCHMARK(BM_SwapRowWalkAroundPool)->Args({100, 90})->Args({100, 110})->Unit(benchmark::kMillisecond);

// The same bytes written and read back in tile-sized blocks through one
// file opened once, as the swap file is: the lower bound. Argument: tiles.
void BM_SwapRawSequentialBaseline(benchmark::State& state) {
  std::string path = bench_folder() + "/raw.bin";
  std::vector<UInt8> block(kTileCellBytes, 7);
  const int64_t tiles = state.range(0);
  FILE* f = std::fopen(path.c_str(), "w+b");
  if (f == nullptr) return state.SkipWithError("no file");
  for (auto _ : state) {
    std::fseek(f, 0, SEEK_SET);
    for (int64_t i = 0; i < tiles; ++i) std::fwrite(block.data(), 1, block.size(), f);
    std::fflush(f);
    std::fseek(f, 0, SEEK_SET);
    for (int64_t i = 0; i < tiles; ++i) benchmark::DoNotOptimize(std::fread(block.data(), 1, block.size(), f));
  }
  std::fclose(f);
  std::remove(path.c_str());
  state.SetBytesProcessed(state.iterations() * tiles * kTileCellBytes * 2);
}
BENCHMARK(BM_SwapRawSequentialBaseline)->Arg(100)->Arg(900)->Unit(benchmark::kMillisecond);

// Painting and reading back every row of a picture two band rows high: a
// band row just within the pool against one a little wider than the pool
// (each row walk then goes through more tiles than the pool holds).
// Arguments: picture width in tiles, pool tiles as start_pool counts them.
// The time per tile is what compares.
void BM_BandRowWalk(benchmark::State& state) {
  const SInt16 width = SInt16(state.range(0) * kTileSide);
  const SInt16 height = 2 * kTileSide;
  start_pool(UInt32(state.range(1)));
  PictureRecord* p = new_picture_record(height, width, nullptr);
  std::vector<UInt32> row(width, 0x01020304);
  for (auto _ : state) {
    for (SInt32 y = 0; y < height; ++y) {
      tile_grid_write_row(&p->pixel_grid, y, 0, width, row.data());
      tile_grid_read_row(&p->pixel_grid, y, 0, width, row.data());
    }
    benchmark::DoNotOptimize(row.data());
  }
  state.counters["pool_tiles"] = tiles_allocated;
  state.counters["per_tile"] =
      benchmark::Counter(double(state.range(0) * 2), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["io_errors"] = swap_io_error;
  stop_pool(p);
}
BENCHMARK(BM_BandRowWalk)->Args({26, 25})->Args({28, 25})->Args({52, 50})->Unit(benchmark::kMillisecond);

// The same two band rows changed by the fill, whose rows are independent:
// it walks the bands tile by tile.
void BM_FillAcrossBands(benchmark::State& state) {
  const SInt16 width = SInt16(state.range(0) * kTileSide);
  const SInt16 height = 2 * kTileSide;
  start_pool(UInt32(state.range(1)));
  PictureRecord* p = new_picture_record(height, width, nullptr);
  const Rect all = {0, 0, height, width};
  UInt32 colour = 0x00102030;
  for (auto _ : state) {
    fill_image_rect(p, &all, colour, false, false);
    colour += 0x00010101;
  }
  state.counters["pool_tiles"] = tiles_allocated;
  state.counters["per_tile"] =
      benchmark::Counter(double(state.range(0) * 2), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["io_errors"] = swap_io_error;
  stop_pool(p);
}
BENCHMARK(BM_FillAcrossBands)->Args({26, 25})->Args({28, 25})->Args({52, 50})->Unit(benchmark::kMillisecond);

long resident_kilobytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

// A picture ten times the pool painted row by row: the heap stays within its
// budget and the resident set near it.
void BM_PaintTenTimesThePool(benchmark::State& state) {
  start_pool(40);
  long rss_before = resident_kilobytes();
  PictureRecord* p = new_picture_record(2400, 2040, nullptr);  // 17 x 20 = 340 tiles
  std::vector<UInt32> row(2040);
  long peak = 0;
  for (auto _ : state) {
    for (SInt32 y = 0; y < 2400; ++y) {
      for (SInt32 x = 0; x < 2040; ++x) row[x] = UInt32(x * 31 + y);
      tile_grid_write_row(&p->pixel_grid, y, 0, 2040, row.data());
    }
    peak = std::max(peak, resident_kilobytes());
  }
  state.counters["heap_budget_kb"] = double(vx_heap_budget()) / 1024;
  state.counters["heap_used_kb"] = double(vx_heap_used()) / 1024;
  state.counters["rss_growth_kb"] = double(peak - rss_before);
  state.counters["picture_kb"] = 340.0 * kTileCellBytes / 1024;
  stop_pool(p);
}
BENCHMARK(BM_PaintTenTimesThePool)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up of a pool over the whole heap budget and its end: what the budget
// costs before a single tile is used. Argument: budget in megabytes.
void BM_PoolStartUp(benchmark::State& state) {
  const uint64_t budget = uint64_t(state.range(0)) << 20;
  long grown = 0;
  UInt32 tiles = 0;
  for (auto _ : state) {
    vx_heap_set_budget(vx_heap_used() + budget);
    long before = resident_kilobytes();
    init_tile_pool(false);
    grown = std::max(grown, resident_kilobytes() - before);
    tiles = tiles_allocated;
    vx_tile_pool_shutdown();
  }
  vx_heap_set_budget(512ull << 20);
  state.counters["pool_tiles"] = tiles;
  state.counters["rss_growth_kb"] = double(grown);
}
BENCHMARK(BM_PoolStartUp)->Arg(32)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
