// Lighting with three lights and glass distortion on 3,000 x 2,000 (their
// bound, one pixman bilinear pass over as many pixels, is measured beside
// marbling's benchmarks); and one step of the lighting dialog's
// preview (its 204 x 204 pixmap lit with three lights).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "color/effect_frame.h"
#include "color/glass_distortion.h"
#include "color/height_sources.h"
#include "color/lights.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

namespace {

constexpr SInt16 kW = 3000, kH = 2000;

// The masks wrap each channel at 256. For x = 300, y = 2 the sums 2102, 302 and 600 become 54, 46
// and 88, so the pixel is 0x00362E58.
UInt32 pattern(SInt32 x, SInt32 y) {
  return (UInt32((x * 7 + y) & 0xFF) << 16) | (UInt32((x ^ y) & 0xFF) << 8) | UInt32((x * y) & 0xFF);
}

// The lights are shared by the program, so the list is emptied first; otherwise these three would
// be added to those already there. Both lighting benchmarks empty it again at their end.
void three_lights() {
  reset_lights();
  add_light(0.3f, 0.4f, 0.8f, 0.5f, 0.1f, 0.86f, 0.9f, 1.2f, 0x00FFE0C0);
  add_light(0.7f, 0.6f, 1.5f, -0.4f, 0.3f, 0.87f, 0.6f, 0.9f, 0x00C0D0FF);
  add_light(0.5f, 0.1f, 2.0f, 0.0f, -0.5f, 0.87f, 1.2f, 0.7f, 0x00FFFFFF);
}

// Runs the preview's row function on plain arrays of the full size, so the time holds no tile
// access and no undo. The height goes before the width in the call.
void BM_Lighting3Lights3000x2000(benchmark::State& state) {
  std::vector<UInt32> src(size_t(kW) * kH), dst(src.size());
  for (SInt32 y = 0; y < kH; ++y)
    for (SInt32 x = 0; x < kW; ++x) src[size_t(y) * kW + x] = pattern(x, y);
  three_lights();
  for (auto _ : state) {
    light_preview_rows(src.data(), dst.data(), kH, kW, false);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  reset_lights();
}
BENCHMARK(BM_Lighting3Lights3000x2000)->Unit(benchmark::kMillisecond);

void BM_LightingPreviewStep(benchmark::State& state) {
  // The square has 41,616 pixels, about 1/144 of the large picture, hence the report in
  // microseconds.
  constexpr SInt32 kSide = 204;
  std::vector<UInt32> src(size_t(kSide) * kSide), dst(src.size());
  for (SInt32 y = 0; y < kSide; ++y)
    for (SInt32 x = 0; x < kSide; ++x) src[size_t(y) * kSide + x] = pattern(x, y);
  three_lights();
  for (auto _ : state) {
    light_preview_rows(src.data(), dst.data(), kSide, kSide, false);
    benchmark::DoNotOptimize(dst.data());
  }
  reset_lights();
}
BENCHMARK(BM_LightingPreviewStep)->Unit(benchmark::kMicrosecond);

// The name is fixed, so a later run uses the same folder again; create_directories accepts one
// that already exists.
std::string bench_folder() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/vx_glass_bench";
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_GlassDistortion3000x2000(benchmark::State& state) {
  SInt16 vref = 0;
  SInt32 dir = 0;
  Str255 name;
  vx_path_to_location(bench_folder() + "/x", &vref, &dir, name);
  set_swap_file_location(vref, dir);
  const UInt32 tiles = 4000;
  // The budget starts from what the heap uses now and adds room for 4,000 tiles with 40 bytes each
  // beyond their block, plus 16,000,000 bytes for the rest, such as the picture record and the row
  // buffers.
  vx_heap_set_budget(vx_heap_used() + 16000000 + uint64_t(tiles) * (kTileBlockBytes + 32) + tiles * 8);
  init_tile_pool(false);
  ensure_open_pictures_list();
  PictureRecord* p = new_picture_record(kH, kW, nullptr);
  std::vector<UInt32> row(kW);
  for (SInt32 y = 0; y < kH; ++y) {
    for (SInt32 x = 0; x < kW; ++x) row[size_t(x)] = pattern(x, y);
    tile_grid_write_row(&p->pixel_grid, y, 0, kW, row.data());
  }
  EffectTarget t;
  t.document = t.record = p;
  t.rect = Rect{0, 0, kH, kW};
  // The normalisation a preview of the same picture measures: displacements
  // of a few pixels, as the dialog gives them.
  ReliefRows rows;
  // The rows are needed only while the slope is measured. They are as wide as the picture and are
  // freed at once, since only the resulting number is kept.
  alloc_relief_rows(&rows, kW);
  // Measured once before the loop and passed by address to each pass, so every pass is given the
  // same scale although earlier passes have worked on the picture.
  const float stored = measure_height_slope(t, kHeightImageLuminance, &rows, false, 0);
  free_relief_rows(&rows);
  for (auto _ : state) {
    state.PauseTiming();
    // Saving the undo copy is part of using the effect but not of the distortion itself, so it is
    // done with the clock stopped.
    save_rect_for_undo(p, &t.rect);
    state.ResumeTiming();
    benchmark::DoNotOptimize(apply_glass_distortion(t, 1.0f, kHeightImageLuminance, 1, false, &stored));
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  // The undo state and the picture are released before the pool shuts down, and the budget fitted
  // to this run is then replaced by 512 MB.
  clear_undo();
  dispose_picture_record(p);
  vx_tile_pool_shutdown();
  vx_heap_set_budget(512ull << 20);
}
BENCHMARK(BM_GlassDistortion3000x2000)->Unit(benchmark::kMillisecond);

// The bilinear bound, BM_PixmanBilinearPass3000x2000, lies beside marbling's benchmarks.

}  // namespace
