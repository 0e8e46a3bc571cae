// One diffusion step over a 400 x 400 rectangle of wet paint, and drying it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brush/wet_paint.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_grid.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

namespace {

// The temporary folder of the swap file, removed when the program ends.
struct BenchFolder {
  std::string path;
  ~BenchFolder() {
    // The overload with an error code keeps remove_all from throwing, and an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};
BenchFolder bench_folder;

// Builds the picture at the first call and hands the same one to both benchmarks. The swap file
// location and the heap budget (256 MB) are set before the tile pool starts, and the picture needs
// the pool.
PictureRecord* wet_picture() {
  static PictureRecord* p = nullptr;
  if (p) return p;
  std::string pattern = std::filesystem::temp_directory_path().string() + "/vx-wet-bench-XXXXXX";
  // mkdtemp writes the final name over the six X's, so it needs a writable copy ending in a zero
  // byte.
  std::vector<char> dir(pattern.begin(), pattern.end());
  dir.push_back(0);
  if (!mkdtemp(dir.data())) return nullptr;
  bench_folder.path = dir.data();
  SInt16 vref = 0;
  SInt32 dir_id = 0;
  Str255 name;
  if (vx_path_to_location(bench_folder.path + "/swap", &vref, &dir_id, name) != noErr) return nullptr;
  set_swap_file_location(vref, dir_id);
  vx_heap_set_budget(256ull << 20);
  if (!init_tile_pool(false)) return nullptr;
  p = new_picture_record(480, 480, nullptr);
  if (!p || !create_tile_grid(&p->wet_grid, p, 480, 480, kGridEntriesOnly)) return nullptr;
  p->wet_layer_on = true;
  return p;
}

// Restarts from seed 7 at each call, so each call writes the same pixels, over rows and columns 40
// to 439.
void paint(PictureRecord* p) {
  std::vector<UInt32> row(400);
  UInt32 seed = 7;
  for (int y = 40; y < 440; ++y) {
    for (UInt32& v : row) {
      seed = seed * 1103515245 + 12345;
      // The top three bits are zero for about one value in eight, which leaves that pixel empty.
      // The others get 0x80 as their top byte, and the mask holds each lower byte to 0..127.
      v = (seed >> 29) ? 0x80000000u | ((seed >> 4) & 0x7F7F7F) : 0;
    }
    wet_layer_write_row(&p->wet_grid, y, 40, 400, row.data());
  }
  p->wet_layer_painted = true;
}

void BM_DiffuseStep400(benchmark::State& state) {
  PictureRecord* p = wet_picture();
  if (!p) {
    state.SkipWithError("no tile pool");
    return;
  }
  // Fresh paint for every step: paint that has settled over many steps
  // diffuses faster than a stroke's.
  for (auto _ : state) {
    state.PauseTiming();
    paint(p);
    state.ResumeTiming();
    // The rectangle is 396 wide; two more pixels on each side make it 40..440, exactly the painted
    // square.
    Rect r{42, 42, 438, 438};  // 400 x 400 once grown by one step
    diffuse_wet_layer(p, &r, 1);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * 400 * 400);
}
BENCHMARK(BM_DiffuseStep400)->Unit(benchmark::kMillisecond);

void BM_DryLayer(benchmark::State& state) {
  PictureRecord* p = wet_picture();
  if (!p) {
    state.SkipWithError("no tile pool");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Painting again with the clock stopped gives each timed call a full wet layer to dry.
    paint(p);
    state.ResumeTiming();
    dry_wet_layer(p);
  }
  state.SetItemsProcessed(state.iterations() * 400 * 400);
}
BENCHMARK(BM_DryLayer)->Unit(benchmark::kMillisecond);

}  // namespace
