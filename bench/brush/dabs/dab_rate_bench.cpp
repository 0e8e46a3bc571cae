// Dabs per second: round dabs of radius 2, 10, 30 and 80 pixels laid along
// strokes into a
// tiled picture by a cover method and by a grainy method, beside libmypaint
// laying dabs of the same radius, hardness and opacity on its fixed tiled
// surface.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

extern "C" {
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <libmypaint/mypaint-surface.h>
}

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/dab_apply.h"
#include "brush/dab_state.h"
#include "brush/dab_table.h"
#include "brush/paper_grain.h"
#include "color/model/painting_colours.h"
#include "color/model/density_tables.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"

namespace {

constexpr Fixed kOne = 0x10000;
constexpr int kSide = 1024;
constexpr float kHardness = 0.5f;  // libmypaint's; our dab type 2 (1 - 3r^2 + 2r^3) falls off alike
constexpr float kOpacity = 0.5f;

// Dab centres along strokes, a quarter of the radius apart (as a brush lays
// them), the strokes wandering over the whole picture.
std::vector<std::pair<int, int>> dab_places(int radius) {
  std::vector<std::pair<int, int>> out;
  const double step = std::max(1.0, radius / 4.0), lo = radius + 1.0, hi = kSide - radius - 2.0;
  double x = kSide / 2.0, y = kSide / 2.0, a = 0.3;
  uint32_t s = 12345;
  while (out.size() < 4096) {
    s = s * 1664525u + 1013904223u;
    a += ((s >> 8) % 1000 / 1000.0 - 0.5) * 0.3;  // a gently turning direction
    x += step * std::cos(a);
    y += step * std::sin(a);
    if (x < lo || x > hi) a = 3.14159265 - a, x = std::clamp(x, lo, hi);
    if (y < lo || y > hi) a = -a, y = std::clamp(y, lo, hi);
    out.push_back({int(y), int(x)});
  }
  return out;
}

struct Engine {
  std::vector<SInt16> log = std::vector<SInt16>(kDensityLogEntries);
  std::vector<UInt8> exp = std::vector<UInt8>(kDensityExpEntries);
  std::vector<uint8_t> grain;
  std::vector<uint8_t*> grain_rows;
  PictureRecord* picture = nullptr;

  Engine() {
    vx_heap_set_budget(512ull << 20);
    init_tile_pool(false);
    generate_density_tables(log.data(), exp.data());
    density_log_table = log.data();
    density_exp_table = exp.data();
    // A noisy 128 x 128 paper with rows extended as the loader makes them.
    const int n = 128, len = 300;
    grain.resize(size_t(len) * n);
    uint32_t s = 99;
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        s = s * 1664525u + 1013904223u;
        grain[size_t(r) * len + c] = uint8_t(s >> 24);
      }
      for (int c = n; c < len; ++c) grain[size_t(r) * len + c] = grain[size_t(r) * len + c % n];
      grain_rows.push_back(grain.data() + size_t(r) * len);
    }
    grain_data = grain.data();
    grain_row_table = grain_rows.data();
    grain_width = grain_height = SInt16(n);
    grain_row_length = len;
    ensure_open_pictures_list();
    picture = new_picture_record(kSide, kSide, nullptr);
    std::vector<UInt32> row(kSide, 0xFFFFFFFFu);
    for (int y = 0; y < kSide; ++y) tile_grid_write_row(&picture->pixel_grid, y, 0, kSide, row.data());
    current_picture = nullptr;
  }
};

Engine& engine() {
  static Engine e;
  return e;
}

Handle round_mask(int radius) {
  BrushDabSettings b;
  b.min_size = b.max_size = radius * kOne;
  b.size_step = 0x1028F;
  b.thinness = kOne;
  b.dab_type = 2;
  return build_dab_mask(radius * kOne, 0, 0, 0, b, nullptr);
}

void ours(benchmark::State& state, SInt16 method) {
  Engine& e = engine();
  const int radius = int(state.range(0));
  Handle mask = round_mask(radius);
  current_stroke_block = BrushStrokeSettings{};
  current_stroke_block.stroke_version = 3;
  current_stroke_block.method = method;
  select_dab_method();
  primary_color = 0x00304080;
  set_dab_span_params(kOne, Fixed(kOpacity * 65536));
  const auto places = dab_places(radius);
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = places[i++ & 4095];
    current_dab_routine(mask, p.first, p.second, e.picture);
  }
  state.counters["dabs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  DisposeHandle(mask);
}

void BM_CoverDab(benchmark::State& s) { ours(s, 2); }
void BM_GrainyCoverDab(benchmark::State& s) { ours(s, 5); }

// libmypaint: the same dabs, 16 per atomic operation (its tiled surface
// renders queued dabs when the operation ends).
void BM_MyPaintDab(benchmark::State& state) {
  const int radius = int(state.range(0));
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  const auto places = dab_places(radius);
  size_t i = 0;
  int64_t dabs = 0;
  for (auto _ : state) {
    mypaint_surface_begin_atomic(surface);
    for (int k = 0; k < 16; ++k) {
      const auto& p = places[i++ & 4095];
      mypaint_surface_draw_dab(surface, float(p.second), float(p.first), float(radius), 0.19f, 0.25f, 0.5f,
                               kOpacity, kHardness, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    }
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(surface, &roi);
    dabs += 16;
  }
  state.counters["dabs/s"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
  mypaint_surface_unref(surface);
}

BENCHMARK(BM_CoverDab)->Arg(2)->Arg(10)->Arg(30)->Arg(80);
BENCHMARK(BM_GrainyCoverDab)->Arg(2)->Arg(10)->Arg(30)->Arg(80);
BENCHMARK(BM_MyPaintDab)->Arg(2)->Arg(10)->Arg(30)->Arg(80);

}  // namespace
