// The sample pad's repaint of a kept stroke of 180 points with a cover
// brush 20 pixels across (clear to the background, replay through the
// stroke engine, redraw into the pad's window): one stroke, 30 multiple
// strokes and 30 bristles; beside libmypaint's surface laying the same dab
// centres with the same radius on a pad-sized surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

extern "C" {
#include <libmypaint/mypaint-fixed-tiled-surface.h>
#include <libmypaint/mypaint-surface.h>
}

#include "brush/bristles.h"
#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/dab_state.h"
#include "brush/dab_table.h"
#include "brush/expression_sources.h"
#include "brush/sample_stroke_pad.h"
#include "brush/sample_stroke_redraw.h"
#include "color/model/density_tables.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "shell/event_loop.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr Fixed kOne = 0x10000;
constexpr double kRadius = 10.0;  // 20 pixels across
constexpr int kPoints = 180;

DabRoutine cover_routine = nullptr;
std::vector<std::pair<float, float>> centres;
bool collecting = false;
void counting_dab(Handle mask, SInt32 v, SInt32 h, PictureRecord* target) {
  if (collecting) centres.push_back({float(h), float(v)});
  cover_routine(mask, v, h, target);
}

struct Pad {
  std::vector<SInt16> log = std::vector<SInt16>(kDensityLogEntries);
  std::vector<UInt8> exp = std::vector<UInt8>(kDensityExpEntries);
  std::vector<StrokePoint> points = std::vector<StrokePoint>(sample_stroke_capacity);

  Pad() {
    vx_drive_start_headless(1024, 768);
    InitGraf(&qd.thePort);
    InitWindows();
    init_window_object_list();
    wait_mouse_region = NewRgn();
    mouse_region_work = NewRgn();
    vx_heap_set_budget(256ull << 20);
    init_tile_pool(false);
    generate_density_tables(log.data(), exp.data());
    density_log_table = log.data();
    density_exp_table = exp.data();
    alloc_bristles();

    // The pad as start-up makes it: its own picture in a window 3 pixels in.
    const Rect bounds = {100, 100, 100 + 250, 100 + 201};
    static const unsigned char kTitle[] = "\x06Sample";
    WindowPtr w = NewCWindow(nullptr, &bounds, kTitle, true, 0, reinterpret_cast<WindowPtr>(-1), false, 0);
    PictureRecord* p = new_floater_record(sample_pad_height, sample_pad_width);
    p->zoom_level = 0;
    p->undo_disabled = true;
    p->picture_paper_color = 0x00FFFFFF;
    p->window = w;
    p->content_rect = {3, 3, SInt16(3 + sample_pad_height), SInt16(3 + sample_pad_width)};
    update_visible_image_rect(p);
    sample_stroke_picture = p;
    sample_stroke_window = w;
    sample_pad_area_rect = p->content_rect;
    sample_pad_buttons_rect = {200, 3, 222, 113};
    sample_pad_background = 1;

    // A loop across the pad, one point a tick.
    for (int i = 0; i < kPoints; ++i) {
      const double t = double(i) / (kPoints - 1);
      const double x = 20 + 155 * t, y = 96 + 60 * std::sin(t * 6.283);
      points[size_t(i)] = {Fixed(x * 65536), Fixed(y * 65536), i + 1, kOne, 0, 0};
    }
    sample_stroke_points = points.data();
    sample_stroke_count = kPoints;

    BrushStrokeSettings& s = current_stroke_block;
    s = BrushStrokeSettings{};
    s.stroke_version = 3;
    s.method = 2;
    s.spacing = 0x4000;
    s.min_spacing = 0x8000;
    s.penetration = kOne;
    s.concentration = 0x8000;
    s.expression_size = s.expression_angle = s.expression_jitter = kExpressionNone;
    s.expression_penetration = s.expression_concentration = s.expression_color = kExpressionNone;
    s.expression_resaturation = s.expression_bleed = kExpressionNone;
    s.jitter = kOne;
    s.contact_angle = 0x19220;
    s.bristle_scale = kOne / 2;
    s.turn_angle = kOne;
    BrushDabSettings& b = current_dab_block;
    b = BrushDabSettings{};
    b.min_size = b.max_size = Fixed(kRadius * 65536);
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
};

Pad& pad() {
  static Pad p;
  return p;
}

enum Form { kSingle, kCopies, kBristles };

void set_form(Form f) {
  BrushStrokeSettings& s = current_stroke_block;
  s.multiple_bristles = f == kCopies ? 1 : 0;
  s.multi_stroke_count = f == kSingle ? 2 : 30;
  if (f == kBristles) s.stroke_flags |= kStrokeNewBrushModel;
  else s.stroke_flags &= UInt16(~kStrokeNewBrushModel);
}

void run_pad(benchmark::State& state, Form f) {
  pad();
  set_form(f);
  centres.clear();
  collecting = true;
  redraw_sample_stroke();
  collecting = false;
  for (auto _ : state) redraw_sample_stroke();
  state.counters["dabs/repaint"] = double(centres.size());
  state.counters["dabs/s"] =
      benchmark::Counter(double(centres.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
  set_form(kSingle);
}

void BM_PadRepaintSingle(benchmark::State& s) { run_pad(s, kSingle); }
void BM_PadRepaint30Copies(benchmark::State& s) { run_pad(s, kCopies); }
void BM_PadRepaint30Bristles(benchmark::State& s) { run_pad(s, kBristles); }

// libmypaint laying the dab centres the form's repaint placed, same radius,
// half opacity, on a surface the size of the pad.
void run_mypaint(benchmark::State& state, Form f) {
  pad();
  set_form(f);
  centres.clear();
  collecting = true;
  redraw_sample_stroke();
  collecting = false;
  set_form(kSingle);
  MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(sample_pad_width, sample_pad_height);
  MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
  for (auto _ : state) {
    mypaint_surface_begin_atomic(surface);
    for (const auto& c : centres)
      mypaint_surface_draw_dab(surface, c.first, c.second, float(kRadius), 0.19f, 0.25f, 0.5f, 0.5f, 0.5f, 1.0f,
                               1.0f, 0.0f, 0.0f, 0.0f);
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(surface, &roi);
  }
  state.counters["dabs/repaint"] = double(centres.size());
  mypaint_surface_unref(surface);
}

void BM_MyPaintSameDabsSingle(benchmark::State& s) { run_mypaint(s, kSingle); }
void BM_MyPaintSameDabs30Copies(benchmark::State& s) { run_mypaint(s, kCopies); }
void BM_MyPaintSameDabs30Bristles(benchmark::State& s) { run_mypaint(s, kBristles); }

BENCHMARK(BM_PadRepaintSingle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadRepaint30Copies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadRepaint30Bristles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MyPaintSameDabsSingle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MyPaintSameDabs30Copies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MyPaintSameDabs30Bristles)->Unit(benchmark::kMillisecond);

}  // namespace
