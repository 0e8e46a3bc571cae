// Auto clone of 100,000 dabs of a 6-pixel cover brush over a 6,000 x 4,000
// picture whose tile pool holds a quarter of its tiles (cut into cells
// that fit, so that the pool does not swap on every dab), beside the same
// number of dabs over a rectangle that fits in memory at once: dabs per
// second and tiles read back from the swap file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "brush/auto_painting.h"
#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/dab_table.h"
#include "brush/expression_sources.h"
#include "color/model/density_tables.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_types.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "shell/framework/random.h"

namespace {

constexpr Fixed kOne = 0x10000;
constexpr SInt16 kWidth = 6000, kHeight = 4000;
constexpr SInt32 kDabs = 100000;

std::vector<SInt16> density_log(kDensityLogEntries);
std::vector<UInt8> density_exp(kDensityExpEntries);

void set_brush() {
  generate_density_tables(density_log.data(), density_exp.data());
  density_log_table = density_log.data();
  density_exp_table = density_exp.data();
  BrushStrokeSettings& s = current_stroke_block;
  s = BrushStrokeSettings{};
  s.stroke_version = 3;
  s.method = 2;
  s.spacing = 0x4000;
  s.penetration = kOne;
  s.concentration = 0x8000;
  s.expression_size = s.expression_angle = s.expression_jitter = kExpressionNone;
  s.expression_penetration = s.expression_concentration = s.expression_color = kExpressionNone;
  s.expression_resaturation = s.expression_bleed = kExpressionNone;
  BrushDabSettings& b = current_dab_block;
  b = BrushDabSettings{};
  b.min_size = b.max_size = 3 * kOne;
  b.size_step = 0x1028F;
  b.thinness = kOne;
  b.dab_type = 2;
  b.inverse_matrix[0] = b.inverse_matrix[3] = kOne;
  build_dab_table(&current_dab_block);
  select_dab_method();
  primary_color = 0x00304080;
  sync_painting_colour_forms();
}

// A pool of `tiles` tiles with the swap file in a temporary folder.
void start_pool(UInt32 tiles) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/vx_auto_clone_bench";
  std::filesystem::create_directories(dir);
  SInt16 vref = 0;
  SInt32 dir_id = 0;
  Str255 name;
  vx_path_to_location(dir + "/x", &vref, &dir_id, name);
  set_swap_file_location(vref, dir_id);
  vx_heap_set_budget(vx_heap_used() + 2000000 + uint64_t(tiles) * (kTileBlockBytes + 32) + tiles * 8);
  init_tile_pool(false);
}

// The pool holds `quarters` quarters of the picture's tiles (8: room for
// the picture and a whole undo copy).
void run(benchmark::State& state, const Rect& area, SInt32 quarters = 1, bool undo = true) {
  const SInt32 columns = (kWidth + kTileSide - 1) / kTileSide, rows = (kHeight + kTileSide - 1) / kTileSide;
  start_pool(UInt32(columns * rows * quarters / 4 + 20));
  set_brush();
  ensure_open_pictures_list();
  PictureRecord* p = new_picture_record(kHeight, kWidth, nullptr);
  current_picture = p;
  p->undo_disabled = !undo;
  random_seed = 1234;
  random_seeded = true;
  swap_tile_reads = 0;
  SInt64 dabs = 0;
  for (auto _ : state) {
    Rect dirty;
    dabs += auto_paint(area, &dirty, 1, kDabs);
  }
  state.counters["dabs/s"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
  state.counters["swap reads/run"] = double(swap_tile_reads) / double(state.iterations());
  state.counters["pool tiles"] = double(tiles_allocated);
  free_live_dab_table();
  current_picture = nullptr;
  dispose_picture_record(p);
  vx_tile_pool_shutdown();
  vx_heap_set_budget(512ull << 20);
}

void BM_AutoCloneWholePicture(benchmark::State& s) { run(s, Rect{0, 0, kHeight, kWidth}); }
// The same over a pool that holds every tile: what touching 1,700 tiles
// costs without any swapping.
void BM_AutoCloneWholePictureAllInMemory(benchmark::State& s) { run(s, Rect{0, 0, kHeight, kWidth}, 4); }
// The two costs apart: a pool with room for the undo copy as well, and the
// picture's tiles alone with undo off.
void BM_AutoCloneWholePictureRoomForUndo(benchmark::State& s) { run(s, Rect{0, 0, kHeight, kWidth}, 8); }
void BM_AutoCloneWholePictureAllInMemoryNoUndo(benchmark::State& s) {
  run(s, Rect{0, 0, kHeight, kWidth}, 4, false);
}
// 600 x 600: 25 tiles, well inside the pool.
void BM_AutoCloneRectangleThatFits(benchmark::State& s) { run(s, Rect{1000, 1000, 1600, 1600}); }

BENCHMARK(BM_AutoCloneWholePicture)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AutoCloneWholePictureAllInMemory)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AutoCloneWholePictureRoomForUndo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AutoCloneWholePictureAllInMemoryNoUndo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AutoCloneRectangleThatFits)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
