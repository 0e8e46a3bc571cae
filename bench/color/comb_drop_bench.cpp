// Marbling (quality 1 and 4), blobs and the point-table clone's mask blur
// over a 3,000 x 2,000 picture, each against the bound: one bilinear pass
// of pixman over a picture of the same size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "color/blobs.h"
#include "color/effect_frame.h"
#include "color/marbling.h"
#include "color/point_table_clone.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "shell/framework/random.h"

#if __has_include(<pixman.h>)
#include <pixman.h>
// Without pixman's header the macro stays undefined and the benchmark of the bound is left out,
// while the rest still builds.
#define VX_HAVE_PIXMAN 1
#endif

namespace {

constexpr SInt16 kW = 3000, kH = 2000;

// Each channel wraps at 256 and the top byte stays 0. For x = 10, y = 3 the channels are 73, 9 and
// 30, which gives 0x0049091E.
UInt32 pattern(SInt32 x, SInt32 y) {
  return (UInt32((x * 7 + y) & 0xFF) << 16) | (UInt32((x ^ y) & 0xFF) << 8) | UInt32((x * y) & 0xFF);
}

// Prepares the swap file and tile pool for one benchmark; stop_pool must follow once the picture
// is gone.
void start_pool(UInt32 tiles) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/vx_comb_drop_bench";
  std::filesystem::create_directories(dir);
  SInt16 vref = 0;
  SInt32 folder = 0;
  Str255 name;
  vx_path_to_location(dir + "/x", &vref, &folder, name);
  set_swap_file_location(vref, folder);
  // Counted on top of what the heap already uses, so memory still held from earlier work does not
  // shrink the share meant for the tiles. Each tile is allowed its block and 40 bytes more, and
  // 40,000,000 bytes are left for everything else.
  vx_heap_set_budget(vx_heap_used() + 40000000 + uint64_t(tiles) * (kTileBlockBytes + 32) + tiles * 8);
  init_tile_pool(false);
  ensure_open_pictures_list();
}

// Puts a fixed budget of 512 MB in place of the one start_pool worked out, so the next benchmark
// does not inherit a limit fitted to this one.
void stop_pool() {
  vx_tile_pool_shutdown();
  vx_heap_set_budget(512ull << 20);
}

PictureRecord* painted_picture() {
  PictureRecord* p = new_picture_record(kH, kW, nullptr);
  std::vector<UInt32> row(kW);
  for (SInt32 y = 0; y < kH; ++y) {
    for (SInt32 x = 0; x < kW; ++x) row[size_t(x)] = pattern(x, y);
    tile_grid_write_row(&p->pixel_grid, y, 0, kW, row.data());
  }
  return p;
}

// Names the same picture as document and record, with a rectangle that covers all of it. The
// picture is only pointed to, so it must outlive the target.
EffectTarget whole(PictureRecord* p) {
  EffectTarget t;
  t.document = t.record = p;
  t.rect = Rect{0, 0, kH, kW};
  t.whole = true;
  return t;
}

void BM_Marbling3000x2000(benchmark::State& state) {
  start_pool(1100);
  PictureRecord* p = painted_picture();
  p->selection_rect = Rect{0, 0, kH, kW};
  const EffectTarget t = whole(p);
  const SInt16 quality = SInt16(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // The old undo is dropped before the new one is saved, so saved states do not pile up over the
    // iterations. This and the buffers are handled with the clock stopped, which leaves only the
    // displacement in the time.
    clear_undo();
    save_effect_undo(t);
    MarbleBuffers b;
    // The three numbers are given again to apply_marble_displacement below; change them in both
    // places.
    alloc_marble_buffers(&b, t.rect, true, 0x2AAB, 0x8000, 0x4000);
    state.ResumeTiming();
    apply_marble_displacement(t, &b, 0x2AAB, 0, true, 0x8000, 0x8000, 0x4000, 0, quality);
    state.PauseTiming();
    free_marble_buffers(&b);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  // Undo goes first, then the picture, and the pool last, because the first two may still hold
  // tiles of it.
  clear_undo();
  dispose_picture_record(p);
  stop_pool();
}
BENCHMARK(BM_Marbling3000x2000)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Blobs3000x2000(benchmark::State& state) {
  start_pool(1100);
  PictureRecord* p = painted_picture();
  p->selection_rect = Rect{0, 0, kH, kW};
  const EffectTarget t = whole(p);
  // This is a global, so it is cleared to keep the run from depending on an earlier floater.
  clipboard_floater = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    clear_undo();
    save_effect_undo(t);
    // Flag and seed are set again in each iteration, so each one starts at the same point of the
    // random sequence and the times can be compared.
    random_seeded = true;
    random_seed = 12345;
    BlobWork w;
    alloc_blob_work(&w, 40, kW);
    state.ResumeTiming();
    apply_blobs(t, &w, 50, 70, 4);
    state.PauseTiming();
    free_blob_work(&w);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  clear_undo();
  dispose_picture_record(p);
  stop_pool();
}
BENCHMARK(BM_Blobs3000x2000)->Unit(benchmark::kMillisecond);

// One of the four passes of the clone luminance's circular blur (radius 4).
void BM_PointTableBlurPass3000x2000(benchmark::State& state) {
  start_pool(1100);
  PictureRecord* p = painted_picture();
  for (auto _ : state) blur_mask_circular(p, Rect{0, 0, kH, kW}, 4.0, 1, 4);
  state.SetItemsProcessed(state.iterations() * kW * kH);
  dispose_picture_record(p);
  stop_pool();
}
BENCHMARK(BM_PointTableBlurPass3000x2000)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_PIXMAN
// The bound: every pixel bilinear from a source displaced by a fraction of a pixel.
void BM_PixmanBilinearPass3000x2000(benchmark::State& state) {
  std::vector<UInt32> src(size_t(kW) * kH), dst(size_t(kW) * kH);
  for (SInt32 y = 0; y < kH; ++y)
    for (SInt32 x = 0; x < kW; ++x) src[size_t(y) * kW + x] = 0xFF000000u | pattern(x, y);
  // pixman works directly in the vectors' memory and does not copy it, so src and dst must live
  // until both images are released. The last argument is the row length in bytes, 3000 * 4 =
  // 12,000.
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, src.data(), kW * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, dst.data(), kW * 4);
  pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_transform_t t;
  // Both shifts are fractions, so an output pixel blends four source pixels. A whole-number shift
  // would need no blending and make the bound too low.
  pixman_transform_init_translate(&t, pixman_double_to_fixed(0.37), pixman_double_to_fixed(0.61));
  pixman_image_set_transform(s, &t);
  for (auto _ : state) {
    // The SRC operator replaces the target without reading it, so each iteration does the same
    // work.
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  pixman_image_unref(s);
  pixman_image_unref(d);
}
BENCHMARK(BM_PixmanBilinearPass3000x2000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
