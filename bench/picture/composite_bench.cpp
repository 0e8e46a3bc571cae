// The composite kernels per pixel, against pixman's nearest operation (OVER
// with an 8-bit mask) on buffers of the same size.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "picture/composite_kernels.h"
#include "color/model/density_tables.h"
#include "picture/wet_display.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "platform/win/module.h"

#if __has_include(<pixman.h>)
#include <pixman.h>
#define VX_HAVE_PIXMAN 1
#endif

namespace {

// Measures pixels per second for compositing rows of 4096 random pixels. run_kernel loads the
// tables, picks a row kernel from method, opacity and mask settings, then times the kernel alone;
// the short functions below it only supply those settings. The wet span and pixman are timed on
// rows from the same generator. Destinations are not refreshed between passes, so a pass starts
// from the previous one's result.
constexpr int kCount = 4096;

// The density tables come from the program's resource file, which the build
// lays out in Velmorix/ beside the benchmark programs.
void load_tables() {
  // The static initialiser makes one attempt per process, whichever benchmark comes first.
  static bool loaded = [] {
    SInt16 vref = 0;
    SInt32 dir = 0;
    Str255 leaf;
    if (vx_path_to_location(vx_program_dir() + "/Velmorix/VELMORIX.RSR", &vref, &dir, leaf) != noErr) return false;
    SInt16 ref = HOpenResFile(vref, dir, leaf, fsRdPerm);
    if (ref <= 0) return false;
    UseResFile(ref);
    return bool(load_blend_tables());
  }();
  (void)loaded;
}

struct Rows {
  std::vector<UInt32> src, dst, wet;
  Rows() : src(kCount), dst(kCount), wet(kCount) {
    // A fixed seed gives the same pixels in every benchmark and run.
    std::mt19937 rng(1);
    for (int i = 0; i < kCount; ++i) {
      src[i] = rng();
      dst[i] = rng();
      // Every third pixel, from index 0, is zero, so the span meets empty and filled pixels mixed.
      wet[i] = (i % 3) ? rng() : 0;
    }
  }
};

void run_kernel(benchmark::State& state, SInt16 method, UInt16 opacity, CompositeOwnMask own,
                CompositeBackground back) {
  load_tables();
  Rows r;
  CompositeRowKernel k = composite_kernel_for(method, opacity, own, back);
  for (auto _ : state) {
    k(r.dst.data(), r.src.data(), kCount);
    benchmark::DoNotOptimize(r.dst.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_NormalFullCopy(benchmark::State& s) { run_kernel(s, 0, 0xFFFF, kOwnNone, kBackNone); }
void BM_NormalFullOwnMask(benchmark::State& s) { run_kernel(s, 0, 0xFFFF, kOwnMask, kBackNone); }
// 0x9000 is 36864 of 65535, about 56% opacity. The other methods below keep this opacity and mask,
// so they differ from this case in the method only.
void BM_NormalPartialOwnMask(benchmark::State& s) { run_kernel(s, 0, 0x9000, kOwnMask, kBackNone); }
// Adds the background setting to the case above, so the gap between the two times is its cost.
void BM_NormalPartialBothMasks(benchmark::State& s) { run_kernel(s, 0, 0x9000, kOwnMask, kBackInside); }
void BM_Gel(benchmark::State& s) { run_kernel(s, 1, 0x9000, kOwnMask, kBackNone); }
void BM_Colorize(benchmark::State& s) { run_kernel(s, 2, 0x9000, kOwnMask, kBackNone); }
void BM_ReverseOut(benchmark::State& s) { run_kernel(s, 3, 0x9000, kOwnMask, kBackNone); }
void BM_Multiply(benchmark::State& s) { run_kernel(s, 4, 0x9000, kOwnMask, kBackNone); }
void BM_Lighter(benchmark::State& s) { run_kernel(s, 5, 0x9000, kOwnMask, kBackNone); }
BENCHMARK(BM_NormalFullCopy);
BENCHMARK(BM_NormalFullOwnMask);
BENCHMARK(BM_NormalPartialOwnMask);
BENCHMARK(BM_NormalPartialBothMasks);
BENCHMARK(BM_Gel);
BENCHMARK(BM_Colorize);
BENCHMARK(BM_ReverseOut);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_Lighter);

void BM_WetSpan(benchmark::State& state) {
  load_tables();
  Rows r;
  for (auto _ : state) {
    composite_wet_span(r.dst.data(), r.wet.data(), kCount, 1);
    benchmark::DoNotOptimize(r.dst.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_WetSpan);

#ifdef VX_HAVE_PIXMAN
// OVER of an ARGB source through an A8 mask onto an XRGB destination: the
// nearest equivalent of a floater composited with its own mask.
void BM_PixmanOverWithMask(benchmark::State& state) {
  Rows r;
  std::vector<UInt8> mask(kCount);
  // The mask is each source pixel's top byte: 0x9A123456 gives 0x9A. The source format carries
  // alpha too, so pixman applies the same byte twice.
  for (int i = 0; i < kCount; ++i) mask[i] = UInt8(r.src[i] >> 24);
  // Strides are in bytes: 16384 for the 32-bit rows, 4096 for the mask. pixman works on these
  // buffers without owning them, so the vectors must outlive the images.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kCount, 1, r.src.data(), kCount * 4);
  pixman_image_t* msk = pixman_image_create_bits(PIXMAN_a8, kCount, 1, reinterpret_cast<uint32_t*>(mask.data()), kCount);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kCount, 1, r.dst.data(), kCount * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, msk, dst, 0, 0, 0, 0, 0, 0, kCount, 1);
    benchmark::DoNotOptimize(r.dst.data());
  }
  pixman_image_unref(src);
  pixman_image_unref(msk);
  pixman_image_unref(dst);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PixmanOverWithMask);
#endif

}  // namespace
