// Smoothing and growing a 20,000-point contour against a plain copy of its
// points (the reference), and an adjuster drag of a 1,250-point outline on
// a 2,000 x 2,000 picture with the mask rebuilt at its end (bound: 100 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"
#include "selection/mask_render.h"
#include "selection/model/outline_offset.h"
#include "selection/model/outline_reshape.h"
#include "selection/model/outline_transform.h"
#include "selection/outline_areas.h"

namespace {

constexpr SInt32 kPoints = 20000;
constexpr SInt16 kSide = 2000;

// A wavy ring of n points about (1000, 1000).
std::vector<OutlinePoint> ring(SInt32 n, double r0, double wave) {
  std::vector<OutlinePoint> v;
  for (SInt32 k = 0; k < n; ++k) {
    const double a = k * 2 * M_PI / n, r = r0 + wave * std::sin(a * 40);
    v.push_back({Fixed((1000 + r * std::cos(a)) * 65536), Fixed((1000 + r * std::sin(a)) * 65536)});
  }
  return v;
}

struct Contours {
  std::vector<OutlinePoint> points = ring(kPoints, 900, 20);
  OutlineRecord* work = nullptr;
  Contours() {
    vx_heap_set_budget(256u << 20);
    work = new_outline(kPoints);
  }
  // The work contour made the ring again: the reference's whole work.
  void reset() { set_outline_points(work, points.data(), kPoints); }
};

Contours& contours() {
  static Contours c;
  return c;
}

void BM_CopyContourPoints(benchmark::State& state) {
  Contours& c = contours();
  for (auto _ : state) {
    c.reset();
    benchmark::DoNotOptimize(outline_points(c.work));
  }
}
BENCHMARK(BM_CopyContourPoints)->Unit(benchmark::kMicrosecond);

void BM_SmoothOutline20000(benchmark::State& state) {
  Contours& c = contours();
  for (auto _ : state) {
    c.reset();
    smooth_outline_points(c.work);
    benchmark::DoNotOptimize(c.work->point_count);
  }
}
BENCHMARK(BM_SmoothOutline20000)->Unit(benchmark::kMicrosecond);

void BM_GrowShrinkOutline20000(benchmark::State& state) {
  Contours& c = contours();
  for (auto _ : state) {
    c.reset();
    orient_outline_tree(c.work, 1);
    benchmark::DoNotOptimize(grow_shrink_outline(c.work, 10 << 16));
  }
}
BENCHMARK(BM_GrowShrinkOutline20000)->Unit(benchmark::kMicrosecond);

struct Drag {
  PictureRecord* pic = nullptr;
  Drag() {
    vx_heap_set_budget(256u << 20);
    init_tile_pool(false);
    ensure_open_pictures_list();
    pic = new_picture_record(kSide, kSide, nullptr);
    std::vector<UInt32> row(kSide, 0xFF808080u);
    for (SInt32 y = 0; y < kSide; ++y) tile_grid_write_row(&pic->pixel_grid, y, 0, kSide, row.data());
    current_picture = pic;
    const std::vector<OutlinePoint> pts = ring(1250, 800, 30);
    OutlineRecord* o = new_outline(1250);
    set_outline_points(o, pts.data(), 1250);
    o->flags |= kOutlineSelected;
    append_outline(&pic->outlines, o);
    remake_outline_mask(pic);
  }
};

// Twenty steps of a drag (each moves the selected outline) and the mask made
// again from it at the mouse-up; back and forth so the outline stays put.
void BM_AdjusterDrag1250(benchmark::State& state) {
  static Drag d;
  Fixed sign = 1;
  for (auto _ : state) {
    for (int step = 0; step < 20; ++step) move_selected_outlines(&d.pic->outlines, sign * (2 << 16), sign * (1 << 16));
    remake_outline_mask(d.pic);
    sign = -sign;
  }
}
BENCHMARK(BM_AdjusterDrag1250)->Unit(benchmark::kMillisecond);

}  // namespace
