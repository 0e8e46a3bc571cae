// Playing back a session of 2,000 recorded strokes of 200 points each,
// against feeding the same points straight to the stroke engine (the bound
// playback cannot beat): reading the chunks, the records' checks and the
// packed points' rebuild are what playback adds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/dab_table.h"
#include "brush/expression_sources.h"
#include "brush/stroke_engine.h"
#include "color/model/density_tables.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_recorder.h"
#include "session/session_playback.h"
#include "shell/event_loop.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr Fixed kOne = 0x10000;
constexpr int kSide = 512;
constexpr int kStrokes = 2000;
constexpr int kPoints = 200;

int64_t dab_count = 0;
DabRoutine cover_routine = nullptr;
void counting_dab(Handle mask, SInt32 v, SInt32 h, PictureRecord* target) {
  ++dab_count;
  cover_routine(mask, v, h, target);
}

struct Setup {
  std::vector<SInt16> log = std::vector<SInt16>(kDensityLogEntries);
  std::vector<UInt8> exp = std::vector<UInt8>(kDensityExpEntries);
  PictureRecord* picture = nullptr;
  std::vector<std::vector<StrokePoint>> strokes;
  SInt16 session = 0;

  Setup() {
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
    current_picture = picture;

    BrushStrokeSettings& s = current_stroke_block;
    s = BrushStrokeSettings{};
    s.stroke_version = 3;
    s.method = 2;
    s.spacing = 0x4000;
    s.min_spacing = 0x8000;
    s.penetration = s.concentration = kOne;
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
    cover_routine = current_dab_routine;
    current_dab_routine = counting_dab;
    primary_color = 0x00304080;
    sync_painting_colour_forms();

    // Strokes of points about a pixel and a half apart, each its own curve.
    for (int k = 0; k < kStrokes; ++k) {
      std::vector<StrokePoint> pts;
      double x = 40 + (k * 37) % (kSide - 80), y = 40 + (k * 53) % (kSide - 80), a = k * 0.7;
      for (int i = 0; i < kPoints; ++i) {
        pts.push_back({Fixed(x * 65536), Fixed(y * 65536), SInt32(i), Fixed(kOne - (i % 50) * 0x300), 0, 0});
        a += 0.05;
        x = std::clamp(x + 1.5 * std::cos(a), 10.0, kSide - 10.0);
        y = std::clamp(y + 1.5 * std::sin(a), 10.0, kSide - 10.0);
      }
      strokes.push_back(std::move(pts));
    }
    record_session();
  }

  void paint_directly() {
    for (auto& pts : strokes) {
      StrokePoint p = pts[0];
      begin_stroke(&p);
      for (size_t i = 1; i < pts.size(); ++i) {
        p = pts[i];
        continue_stroke(&p);
      }
      end_stroke();
    }
  }

  // The strokes recorded as painting records them, into a scratch library.
  void record_session() {
    const std::string path = (std::filesystem::temp_directory_path() / "vx_playback_bench.ssk").string();
    std::filesystem::remove(path);
    SInt16 vol;
    SInt32 dir;
    Str255 name;
    vx_path_to_location(path, &vol, &dir, name);
    HCreateResFile(vol, dir, name);
    session_library_file = HOpenResFile(vol, dir, name, 3);
    set_session_stream_kind(kSessionStreamRecorded);
    find_next_session_chunk_id(kSessionStreamRecorded);
    new_session_chunk();
    session_recording = true;
    paint_directly();
    flush_session_chunk();
    session_recording = false;
    session = session_recorder.first_id;
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_PlaySession(benchmark::State& state) {
  Setup& s = setup();
  dab_count = 0;
  for (auto _ : state) play_session(s.session, kSessionStreamRecorded);
  state.counters["dabs/run"] = benchmark::Counter(double(dab_count), benchmark::Counter::kAvgIterations);
  state.counters["points/s"] = benchmark::Counter(double(kStrokes) * kPoints, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SamePointsToTheEngine(benchmark::State& state) {
  Setup& s = setup();
  dab_count = 0;
  for (auto _ : state) s.paint_directly();
  state.counters["dabs/run"] = benchmark::Counter(double(dab_count), benchmark::Counter::kAvgIterations);
  state.counters["points/s"] = benchmark::Counter(double(kStrokes) * kPoints, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_SamePointsToTheEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaySession)->Unit(benchmark::kMillisecond);

}  // namespace
