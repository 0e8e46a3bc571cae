// The undo level's memory against stroke length: a stroke of 10, 100 or
// 1,000 dabs (40 x 40, 4 pixels apart, in bands across a 2,400 x 2,400
// picture) saves each tile it touches on first touch. The counters give the
// tiles and bytes the level holds after the stroke; the time is the level's
// start and the stroke.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

namespace {

constexpr SInt16 kSide = 2400;
constexpr SInt32 kDab = 40, kSpacing = 4, kBand = 60;

// The undo grid's entries that hold a saved copy (resident or swapped out).
SInt32 saved_tiles(const TileGrid* g) {
  SInt32 n = 0;
  for (SInt32 i = 0; i < grid_tile_count(g); ++i)
    if (!entry_is_blank(&g->entries[i])) ++n;
  return n;
}

void stroke(PictureRecord* p, SInt32 dabs, std::vector<UInt32>& row) {
  const SInt32 per_band = (kSide - kDab) / kSpacing;
  for (SInt32 i = 0; i < dabs; ++i) {
    const SInt32 x = (i % per_band) * kSpacing, y = 20 + (i / per_band) * kBand;
    for (SInt32 tr = y / kTileSide; tr <= (y + kDab - 1) / kTileSide; ++tr)
      for (SInt32 tc = x / kTileSide; tc <= (x + kDab - 1) / kTileSide; ++tc) touch_tile_for_undo(p, tc, tr);
    for (SInt32 r = y; r < y + kDab; ++r) tile_grid_write_row(&p->pixel_grid, r, x, kDab, row.data());
  }
}

void BM_UndoMemoryAfterStroke(benchmark::State& state) {
  const SInt32 dabs = SInt32(state.range(0));
  std::string dir = std::filesystem::temp_directory_path().string() + "/vx_undo_bench";
  std::filesystem::create_directories(dir);
  SInt16 vref = 0;
  SInt32 dir_id = 0;
  Str255 name;
  vx_path_to_location(dir + "/x", &vref, &dir_id, name);
  set_swap_file_location(vref, dir_id);
  vx_heap_set_budget(512ull << 20);
  init_tile_pool(false);
  PictureRecord* p = new_picture_record(kSide, kSide, nullptr);
  std::vector<UInt32> row(std::max<SInt32>(kSide, kDab), 0x00336699);
  for (SInt32 y = 0; y < kSide; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, kSide, row.data());
  SInt32 tiles = 0;
  for (auto _ : state) {
    begin_undo(p, false);
    stroke(p, dabs, row);
    state.PauseTiming();
    tiles = saved_tiles(&p->undo_grid);
    clear_undo();
    state.ResumeTiming();
  }
  state.counters["dabs"] = dabs;
  state.counters["undo_tiles"] = tiles;
  state.counters["undo_bytes"] = benchmark::Counter(double(tiles) * kTileBlockBytes, benchmark::Counter::kDefaults,
                                                    benchmark::Counter::kIs1024);
  dispose_picture_record(p);
  vx_tile_pool_shutdown();
}
BENCHMARK(BM_UndoMemoryAfterStroke)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
