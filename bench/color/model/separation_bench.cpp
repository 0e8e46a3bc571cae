// The separation conversions over 3,000 x 2,000 pixels of varied colours,
// row by row as printing and EPS export run them, with the shipped setup:
// RGB to packed inks, one plate, and RGB to inks and back (how it prints).
// The reference is Little CMS running a colour transform of the same
// pixels through a precalculated 3D table (its RGB-to-Lab transform forced
// into a grid lookup), the same kind of per-pixel work.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "color/model/separation_engine.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "shell/framework/program_env.h"
#include "shell/framework/resource_byte_order.h"

#if __has_include(<lcms2.h>)
#include <lcms2.h>
#define VX_HAVE_LCMS2 1
#endif

namespace {

constexpr SInt32 kW = 3000, kH = 2000;

const std::vector<UInt32>& pixels() {
  static const std::vector<UInt32> v = [] {
    std::vector<UInt32> p(size_t(kW) * kH);
    UInt32 noise = 12345;
    for (SInt32 y = 0; y < kH; ++y)
      for (SInt32 x = 0; x < kW; ++x) {
        noise = noise * 1664525u + 1013904223u;
        // Smooth gradients with a little noise: few runs of equal colours.
        const UInt32 r = UInt32((x * 255 / kW + (noise >> 29)) & 0xFF);
        const UInt32 g = UInt32((y * 255 / kH + ((noise >> 26) & 7)) & 0xFF);
        const UInt32 b = UInt32(((x + y) / 20 + ((noise >> 23) & 7)) & 0xFF);
        p[size_t(y) * kW + x] = 0xFF000000u | r << 16 | g << 8 | b;
      }
    return p;
  }();
  return v;
}

bool load_shipped_setup() {
  static const bool loaded = [] {
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    const std::string dir = VX_PROGRAM_DIR;
    const SInt16 program = vx_open_res_path(dir + "/VELMORIX.RSR", fsRdPerm);
    separation_resource_file = vx_open_res_path(dir + "/SEPARATE.SEP", fsRdPerm);
    if (program <= 0 || separation_resource_file <= 0) return false;
    UseResFile(program);
    Str255 name;
    separation_setup_name(name);
    return bool(load_separation_setup(name));
  }();
  return loaded;
}

void BM_RgbToInks(benchmark::State& state) {
  if (!load_shipped_setup()) return state.SkipWithError("no separation setup");
  const auto& src = pixels();
  std::vector<UInt32> row(kW);
  for (auto _ : state) {
    for (SInt32 y = 0; y < kH; ++y) rgb_to_inks(src.data() + size_t(y) * kW, row.data(), kW);
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_RgbToInks)->Unit(benchmark::kMillisecond);

void BM_RgbToInkPlane(benchmark::State& state) {
  if (!load_shipped_setup()) return state.SkipWithError("no separation setup");
  const auto& src = pixels();
  std::vector<UInt8> row(kW);
  for (auto _ : state) {
    for (SInt32 y = 0; y < kH; ++y) rgb_to_ink_plane(src.data() + size_t(y) * kW, row.data(), kW, 1);
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_RgbToInkPlane)->Unit(benchmark::kMillisecond);

void BM_PrintedColours(benchmark::State& state) {
  if (!load_shipped_setup()) return state.SkipWithError("no separation setup");
  const auto& src = pixels();
  std::vector<UInt32> row(kW);
  for (auto _ : state) {
    for (SInt32 y = 0; y < kH; ++y) {
      rgb_to_inks(src.data() + size_t(y) * kW, row.data(), kW);
      inks_to_rgb(row.data(), row.data(), kW);
    }
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_PrintedColours)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_LCMS2
void BM_Lcms2GridTransform(benchmark::State& state) {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_BGRA_8, lab, TYPE_Lab_8, INTENT_PERCEPTUAL,
                                       cmsFLAGS_FORCE_CLUT | cmsFLAGS_NOCACHE);
  const auto& src = pixels();
  std::vector<UInt8> row(size_t(kW) * 3);
  for (auto _ : state) {
    for (SInt32 y = 0; y < kH; ++y) cmsDoTransform(t, src.data() + size_t(y) * kW, row.data(), kW);
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  cmsDeleteTransform(t);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
}
BENCHMARK(BM_Lcms2GridTransform)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
