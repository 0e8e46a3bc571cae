// Surface texture on 3,000 x 2,000: the heights (image luminance) and the
// row shading, plain and shiny, against Magick++ shading the same picture
// (its shade, the relief lit from an angle).
#include <benchmark/benchmark.h>

#include "bench/color/bench_picture.h"

#include <utility>
#include <vector>

#include "color/height_sources.h"
#include "color/surface_texture.h"

#if __has_include(<Magick++.h>)
#include <Magick++.h>
#define VX_HAVE_MAGICKPP 1
#endif

namespace {

constexpr SInt32 kW = 3000, kH = 2000;

std::vector<UInt32> picture_pixels() { return bench_picture_pixels(kW, kH); }

// Argument 0 shades plain, 1 shiny.
void BM_SurfaceTexture3000x2000(benchmark::State& state) {
  const auto src = picture_pixels();
  std::vector<UInt32> img(src.size());
  std::vector<float> h(kW), p(kW);
  std::vector<UInt32> scratch(kW);
  const Boolean shiny = state.range(0) != 0;
  SurfaceLighting l;
  prepare_surface_lighting(&l, 1, shiny);
  // Set after prepare_surface_lighting, which fills the structure and could otherwise overwrite
  // it.
  l.relief = 0.01f;
  for (auto _ : state) {
    state.PauseTiming();
    // Shading changes the rows in place, so the picture is restored before each pass; otherwise
    // each pass would shade the result of the last.
    img = src;
    state.ResumeTiming();
    // The top row has no row above it, so its own heights stand in for the previous ones and it
    // shows no vertical slope.
    fill_height_row(kHeightImageLuminance, img.data(), 0, 0, kW, scratch.data(), p.data());
    for (SInt32 y = 0; y < kH; ++y) {
      UInt32* row = img.data() + size_t(y) * kW;
      // The heights come from the row's colours, so they must be read before shade_surface_row
      // overwrites them.
      fill_height_row(kHeightImageLuminance, row, y, 0, kW, scratch.data(), h.data());
      shade_surface_row(l, h.data(), p.data(), row, kW, shiny);
      // Only the buffers change places: this row's heights become the previous ones, and the older
      // buffer is filled next.
      std::swap(h, p);
    }
    benchmark::DoNotOptimize(img.data());
  }
}
BENCHMARK(BM_SurfaceTexture3000x2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_MAGICKPP
void BM_MagickShade3000x2000(benchmark::State& state) {
  Magick::InitializeMagick(nullptr);
  const auto px = picture_pixels();
  std::vector<UInt8> rgb(px.size() * 3);
  for (size_t i = 0; i < px.size(); ++i) {
    rgb[3 * i] = UInt8(px[i] >> 16), rgb[3 * i + 1] = UInt8(px[i] >> 8), rgb[3 * i + 2] = UInt8(px[i]);
  }
  const Magick::Image source(kW, kH, "RGB", Magick::CharPixel, rgb.data());
  for (auto _ : state) {
    state.PauseTiming();
    Magick::Image image = source;
    // A copied Magick image shares its pixels until it is changed. This forces the real copy now,
    // while the clock is stopped.
    image.modifyImage();
    state.ResumeTiming();
    image.shade(45, 45, true);
    benchmark::DoNotOptimize(image.constImageInfo());
  }
}
BENCHMARK(BM_MagickShade3000x2000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
