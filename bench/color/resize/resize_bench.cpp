// The resize command's resampling of a 3,000 x 2,000 picture: cubic up
// 1.5 x and box down 10 x, row source to row sink in memory, against
// libvips' vips_resize of the same pixels (on one thread, as ours runs).
#include <benchmark/benchmark.h>

#include "bench/color/bench_picture.h"

#include <cstring>
#include <vector>

#include "color/model/cubic_weights.h"
#include "color/model/row_resampler.h"

#if __has_include(<vips/vips.h>)
#include <vips/vips.h>
#define VX_HAVE_VIPS 1
#endif

namespace {

constexpr SInt32 kW = 3000, kH = 2000;

std::vector<UInt32> picture_pixels() { return bench_picture_pixels(kW, kH); }

// A reading position that source_row moves on by one row per call. No row number is passed, so the
// rows must be asked for from top to bottom, each once.
struct Rows {
  const UInt32* next;
  SInt32 width;
};
void source_row(void* c, UInt32* buffer) {
  Rows& r = *static_cast<Rows*>(c);
  std::memcpy(buffer, r.next, size_t(r.width) * 4);
  r.next += r.width;
}
struct Out {
  UInt32* next;
  SInt32 width;
};
// Stores the finished rows one after another, so they must arrive in order. The result is always
// 0, since copying into memory cannot fail here.
SInt16 sink_row(void* c, const UInt32* buffer) {
  Out& o = *static_cast<Out*>(c);
  std::memcpy(o.next, buffer, size_t(o.width) * 4);
  o.next += o.width;
  return 0;
}

void resize(benchmark::State& state, SInt32 dw, SInt32 dh) {
  // The weights are built before the loop, so their cost is not part of the time.
  build_cubic_weights();
  const auto src = picture_pixels();
  std::vector<UInt32> dst(size_t(dw) * dh);
  for (auto _ : state) {
    // Both positions stand at the end of their arrays after a pass, so each iteration needs new
    // ones; a second pass would otherwise run past the memory.
    Rows in{src.data(), kW};
    Out out{dst.data(), dw};
    if (resample_rows(true, kH, kW, dh, dw, source_row, &in, sink_row, &out, false) != kResampleDone) {
      state.SkipWithError("resampling failed");
      break;
    }
    benchmark::DoNotOptimize(dst.data());
  }
}

// The target is 4500 x 3000, the same size that a scale of 1.5 gives vips below.
void BM_ResizeCubicUp(benchmark::State& state) { resize(state, kW * 3 / 2, kH * 3 / 2); }
BENCHMARK(BM_ResizeCubicUp)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ResizeBoxDown(benchmark::State& state) { resize(state, kW / 10, kH / 10); }
BENCHMARK(BM_ResizeBoxDown)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef VX_HAVE_VIPS
void vips_resize_by(benchmark::State& state, double scale, VipsKernel kernel) {
  // The static makes the setup run once, however often the benchmarks call this. With the cache at
  // 0, vips keeps no finished operations, so no iteration can be answered from an earlier one.
  static const bool started = [] {
    VIPS_INIT("bench");
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    return true;
  }();
  (void)started;
  const auto src = picture_pixels();
  for (auto _ : state) {
    // vips reads the pixels where they are, so src must outlive the image.
    VipsImage* in = vips_image_new_from_memory(src.data(), src.size() * 4, kW, kH, 4, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    if (vips_resize(in, &out, scale, "kernel", kernel, nullptr)) {
      g_object_unref(in);
      state.SkipWithError("vips_resize failed");
      break;
    }
    size_t size = 0;
    // vips_resize only sets up the work; the pixels are computed here, when the output is written
    // to memory. Without this call almost nothing would be timed. The caller owns the block and
    // releases it with g_free.
    void* mem = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(mem);
    g_free(mem);
    g_object_unref(out);
    g_object_unref(in);
  }
}
void BM_VipsResizeCubicUp(benchmark::State& state) { vips_resize_by(state, 1.5, VIPS_KERNEL_CUBIC); }
BENCHMARK(BM_VipsResizeCubicUp)->Unit(benchmark::kMillisecond)->UseRealTime();
// A whole factor shrinks by box averages.
void BM_VipsResizeBoxDown(benchmark::State& state) { vips_resize_by(state, 0.1, VIPS_KERNEL_LINEAR); }
BENCHMARK(BM_VipsResizeBoxDown)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
