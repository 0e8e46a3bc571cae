// Moving pixels between a picture and a module: a pass-through filter over
// a 3,000 x 2,000 picture and the storing of TWAIN strips into a new
// picture, each against memcpy of the same bytes. The filter moves the
// picture's red, green and blue bytes three times (the input served, the
// output served pre-filled, the output written back); its undo copy comes
// on top, as in any run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fileio/plugin_callbacks.h"
#include "fileio/plugin_entries.h"
#include "fileio/plugin_filter_run.h"
#include "fileio/raster_import.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

namespace {

constexpr SInt16 kWidth = 3000, kHeight = 2000;
constexpr SInt32 kBand = 64;
constexpr int64_t kRgbBytes = int64_t(kWidth) * kHeight * 3;

PictureRecord* picture() {
  static PictureRecord* p = [] {
    const std::string dir = std::filesystem::temp_directory_path().string() + "/vx_plugin_bench";
    std::filesystem::create_directories(dir);
    SInt16 vref = 0;
    SInt32 id = 0;
    Str255 name;
    vx_path_to_location(dir + "/swap", &vref, &id, name);
    set_swap_file_location(vref, id);
    vx_heap_set_budget(1ull << 30);
    init_tile_pool(false);
    PictureRecord* r = new_picture_record(kHeight, kWidth, nullptr);
    std::vector<UInt32> row(kWidth);
    for (SInt32 y = 0; y < kHeight; ++y) {
      for (SInt32 x = 0; x < kWidth; ++x) row[size_t(x)] = 0xFF000000u | UInt32(x * 7 + y) << 8 | UInt32(x ^ y);
      tile_grid_write_row(&r->pixel_grid, y, 0, kWidth, row.data());
    }
    return r;
  }();
  return p;
}

// Asks for each band's input and output and changes nothing: the output
// comes pre-filled with the pixels as they are.
void pass_through(int16_t selector, void* record, int32_t*, int16_t* result) {
  auto* r = static_cast<FilterRecord*>(record);
  *result = 0;
  auto band = [r](int16_t top) {
    if (top >= r->filter_rect.bottom) {
      r->in_rect = r->out_rect = PluginRect{0, 0, 0, 0};
      return;
    }
    r->in_rect = r->out_rect = PluginRect{top, r->filter_rect.left,
                                          int16_t(std::min<int>(top + kBand, r->filter_rect.bottom)),
                                          r->filter_rect.right};
    r->in_lo_plane = r->out_lo_plane = 0;
    r->in_hi_plane = r->out_hi_plane = 2;
  };
  if (selector == kFilterStart) band(r->filter_rect.top);
  if (selector == kFilterContinue) {
    benchmark::DoNotOptimize(r->in_data);
    band(r->out_rect.bottom);
  }
}

void BM_PluginPassThroughFilter(benchmark::State& state) {
  PictureRecord* p = picture();
  if (!p) return state.SkipWithError("no picture");
  current_picture = p;
  p->marked = false;
  PluginEntry entry;
  Handle recorded = NewHandle(0);  // a replay: no parameters dialog, nothing recorded
  for (auto _ : state) {
    if (run_filter_plugin(pass_through, &entry, 60, 1, recorded) != 0) state.SkipWithError("the run failed");
    clear_undo();
  }
  DisposeHandle(recorded);
  current_picture = nullptr;
  state.SetBytesProcessed(state.iterations() * 3 * kRgbBytes);
}

// The three moves as plain copies of the picture's colour bytes.
void BM_PluginPassThroughMemcpy(benchmark::State& state) {
  std::vector<UInt8> a(size_t(kRgbBytes), 1), b(size_t(kRgbBytes), 0), c(size_t(kRgbBytes), 0);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    std::memcpy(c.data(), b.data(), b.size());
    std::memcpy(a.data(), c.data(), c.size());
    benchmark::DoNotOptimize(a.data());
  }
  state.SetBytesProcessed(state.iterations() * 3 * kRgbBytes);
}

void BM_TwainStripStoring(benchmark::State& state) {
  picture();  // the tile pool
  const SInt32 rowBytes = kWidth * 3, strip = 21;
  std::vector<UInt8> buffer(size_t(rowBytes) * size_t(strip));
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = UInt8(i * 13);
  if (!begin_raster_import(kWidth, kHeight, 72 << 16, nullptr)) return state.SkipWithError("no picture");
  for (auto _ : state)
    for (SInt32 top = 0; top < kHeight; top += strip)
      convert_rgb_rows(kWidth, 0, std::min<SInt32>(strip, kHeight - top), top, rowBytes, buffer.data());
  end_raster_import(false);
  state.SetBytesProcessed(state.iterations() * kRgbBytes);
}

void BM_TwainStripMemcpy(benchmark::State& state) {
  std::vector<UInt8> a(size_t(kRgbBytes), 1), b(size_t(kRgbBytes), 0);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(state.iterations() * kRgbBytes);
}

}  // namespace

BENCHMARK(BM_PluginPassThroughFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PluginPassThroughMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwainStripStoring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwainStripMemcpy)->Unit(benchmark::kMillisecond);
