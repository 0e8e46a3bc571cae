// One stroke of 2,000 dabs of a size-30 soft round brush, end to end: the
// points through begin, continue and end stroke (dab placement, the cover
// method's application, tiles touched for undo, the live redraw of the
// dirty tiles into a document window every 8 dabs, the redraw at the end),
// beside libmypaint's brush engine painting the same path with the same
// spacing on its fixed tiled surface, and libmypaint laying our 2,000 dab
// centres directly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

extern "C" {
#include <libmypaint/mypaint-brush.h>
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <libmypaint/mypaint-surface.h>
}

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/dab_state.h"
#include "brush/dab_table.h"
#include "brush/expression_sources.h"
#include "brush/stroke_engine.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "color/model/density_tables.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "picture/undo_level.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr Fixed kOne = 0x10000;
constexpr int kSide = 1024;
constexpr double kSize = 30.0;
constexpr double kStep = kSize / 4;  // spacing 0.25 of the size, libmypaint's 4 dabs per radius
constexpr int kDabs = 2000;

// Pointer positions 4 pixels apart, one per tick, on a gently turning path
// kept inside the picture, long enough for kDabs dabs.
std::vector<std::pair<double, double>> stroke_path() {
  std::vector<std::pair<double, double>> out;
  double x = kSide / 2.0, y = kSide / 2.0, a = 0.3;
  const double lo = kSize + 2, hi = kSide - kSize - 2;
  uint32_t s = 12345;
  const size_t points = size_t(kDabs * kStep / 4.0) + 1;
  while (out.size() < points) {
    out.push_back({x, y});
    s = s * 1664525u + 1013904223u;
    a += ((s >> 8) % 1000 / 1000.0 - 0.5) * 0.2;
    x += 4 * std::cos(a);
    y += 4 * std::sin(a);
    if (x < lo || x > hi) a = 3.14159265 - a, x = std::clamp(x, lo, hi);
    if (y < lo || y > hi) a = -a, y = std::clamp(y, lo, hi);
  }
  return out;
}

int64_t dab_count = 0;
DabRoutine cover_routine = nullptr;
std::vector<std::pair<float, float>> dab_centres;
void counting_dab(Handle mask, SInt32 v, SInt32 h, PictureRecord* target) {
  ++dab_count;
  if (dab_centres.size() < size_t(kDabs) + 8) dab_centres.push_back({float(h), float(v)});
  cover_routine(mask, v, h, target);
}

struct Engine {
  std::vector<SInt16> log = std::vector<SInt16>(kDensityLogEntries);
  std::vector<UInt8> exp = std::vector<UInt8>(kDensityExpEntries);
  PictureRecord* picture = nullptr;
  std::vector<std::pair<double, double>> path = stroke_path();

  Engine() {
    vx_drive_start_headless(1024, 768);
    InitGraf(&qd.thePort);
    InitWindows();
    init_window_object_list();
    wait_mouse_region = NewRgn();
    mouse_region_work = NewRgn();
    vx_heap_set_budget(512ull << 20);
    init_tile_pool(false);
    generate_density_tables(log.data(), exp.data());
    density_log_table = log.data();
    density_exp_table = exp.data();
    ensure_open_pictures_list();
    picture = new_picture_record(kSide, kSide, nullptr);
    const Rect all = {0, 0, kSide, kSide};
    fill_image_rect(picture, &all, 0x00FFFFFF, true, false);
    open_document_window(picture);

    BrushStrokeSettings& s = current_stroke_block;
    s = BrushStrokeSettings{};
    s.stroke_version = 3;
    s.method = 2;
    s.spacing = 0x4000;
    s.min_spacing = 0x8000;
    s.penetration = kOne;
    s.concentration = 0x8000;  // half opacity, as libmypaint's below
    s.expression_size = s.expression_angle = s.expression_jitter = kExpressionNone;
    s.expression_penetration = s.expression_concentration = s.expression_color = kExpressionNone;
    s.expression_resaturation = s.expression_bleed = kExpressionNone;
    BrushDabSettings& b = current_dab_block;
    b = BrushDabSettings{};
    b.min_size = b.max_size = Fixed(kSize * 65536);
    b.size_step = 0x1028F;
    b.thinness = kOne;
    b.dab_type = 2;
    b.inverse_matrix[0] = b.inverse_matrix[3] = kOne;
    build_dab_table(&current_dab_block);
    select_dab_method();
    cover_routine = current_dab_routine;
    current_dab_routine = counting_dab;
    primary_color = 0x00304080;
    sync_painting_colour_forms();
  }

  void stroke() {
    SInt32 t = 1;
    StrokePoint p = {Fixed(path[0].first * 65536), Fixed(path[0].second * 65536), t, kOne, 0, 0};
    begin_stroke(&p);
    for (size_t i = 1; i < path.size(); ++i) {
      p = {Fixed(path[i].first * 65536), Fixed(path[i].second * 65536), ++t, kOne, 0, 0};
      continue_stroke(&p);
    }
    end_stroke();
  }
};

Engine& engine() {
  static Engine e;
  return e;
}

void run_ours(benchmark::State& state, bool in_window) {
  Engine& e = engine();
  current_picture = e.picture;
  WindowPtr saved_window = e.picture->window;
  if (!in_window) e.picture->window = nullptr;  // no redraw: painting and undo only
  dab_count = 0;
  int64_t strokes = 0;
  for (auto _ : state) {
    e.stroke();
    ++strokes;
  }
  e.picture->window = saved_window;
  state.counters["dabs/stroke"] = double(dab_count) / double(strokes);
  state.counters["dabs/s"] = benchmark::Counter(double(dab_count), benchmark::Counter::kIsRate);
}

void BM_OurStroke(benchmark::State& s) { run_ours(s, true); }
void BM_OurStrokeNoRedraw(benchmark::State& s) { run_ours(s, false); }

int64_t mypaint_dabs = 0;
MyPaintSurfaceDrawDabFunction mypaint_draw = nullptr;
int counting_mypaint_dab(MyPaintSurface* self, float x, float y, float radius, float r, float g, float b,
                         float opaque, float hardness, float alpha_eraser, float aspect_ratio, float angle,
                         float lock_alpha, float colorize) {
  ++mypaint_dabs;
  return mypaint_draw(self, x, y, radius, r, g, b, opaque, hardness, alpha_eraser, aspect_ratio, angle,
                      lock_alpha, colorize);
}

// libmypaint's own engine along the same points: radius 30, 4 dabs per
// radius, no speed or time dabs, no tracking delay, half opacity.
void BM_MyPaintStroke(benchmark::State& state) {
  const auto& path = engine().path;
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  mypaint_draw = surface->draw_dab;
  surface->draw_dab = counting_mypaint_dab;
  MyPaintBrush* brush = mypaint_brush_new();
  mypaint_brush_from_defaults(brush);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, float(std::log(kSize)));
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS, 4.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS, 0.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_SLOW_TRACKING, 0.0f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_HARDNESS, 0.5f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_OPAQUE, 0.5f);
  mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_OPAQUE_MULTIPLY, 1.0f);
  mypaint_brush_set_mapping_n(brush, MYPAINT_BRUSH_SETTING_OPAQUE_MULTIPLY, MYPAINT_BRUSH_INPUT_PRESSURE, 0);
  mypaint_dabs = 0;
  int64_t strokes = 0;
  for (auto _ : state) {
    mypaint_brush_reset(brush);
    mypaint_brush_new_stroke(brush);
    mypaint_surface_begin_atomic(surface);
    mypaint_brush_stroke_to(brush, surface, float(path[0].first), float(path[0].second), 0.0f, 0, 0, 1.0);
    for (const auto& p : path)
      mypaint_brush_stroke_to(brush, surface, float(p.first), float(p.second), 1.0f, 0, 0, 1.0 / 60);
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(surface, &roi);
    ++strokes;
  }
  state.counters["dabs/stroke"] = double(mypaint_dabs) / double(strokes);
  state.counters["dabs/s"] = benchmark::Counter(double(mypaint_dabs), benchmark::Counter::kIsRate);
  mypaint_brush_unref(brush);
  surface->draw_dab = mypaint_draw;
  mypaint_surface_unref(surface);
}

// libmypaint's surface laying exactly the dab centres our engine placed.
void BM_MyPaintSameDabs(benchmark::State& state) {
  Engine& e = engine();
  if (dab_centres.empty()) {
    current_picture = e.picture;
    e.stroke();
  }
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  int64_t dabs = 0;
  for (auto _ : state) {
    mypaint_surface_begin_atomic(surface);
    for (int i = 0; i < kDabs && i < int(dab_centres.size()); ++i) {
      const auto& c = dab_centres[size_t(i)];
      mypaint_surface_draw_dab(surface, c.first, c.second, float(kSize), 0.19f, 0.25f, 0.5f, 0.5f, 0.5f, 1.0f,
                               1.0f, 0.0f, 0.0f, 0.0f);
      ++dabs;
    }
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(surface, &roi);
  }
  state.counters["dabs/s"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
  mypaint_surface_unref(surface);
}

BENCHMARK(BM_OurStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurStrokeNoRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MyPaintStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MyPaintSameDabs)->Unit(benchmark::kMillisecond);

}  // namespace
