// Soften of 3,000 x 2,000 at radius 3, 20 and 100 against OpenCV's
// filter2D with the same kernel (its spans as ones, divided by their
// count) and repeated edges. Ours should grow with the radius, not its square.
#include <benchmark/benchmark.h>

#include "bench/color/bench_picture.h"

#include <vector>

#include "color/model/kernel_filter.h"
#include "color/model/kernel_shape.h"

#if __has_include(<opencv2/imgproc.hpp>)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#define VX_HAVE_OPENCV 1
#endif

namespace {

constexpr SInt32 kW = 3000, kH = 2000;

struct Source {
  std::vector<UInt32> px = bench_picture_pixels(kW, kH);
};

// The pixels are made at the first call and then shared by both filters, so the two work on
// identical input.
const Source& source() {
  static const Source s;
  return s;
}

// Hands the filter part of a row, which may lie partly or wholly outside the picture near its
// edges. Rows and columns are clamped to the nearest valid one: row -3 reads row 0, and column
// 3002 reads column 2999.
void read_source(void* c, SInt32 row, SInt32 first, SInt32 count, UInt32* out) {
  const Source& s = *static_cast<const Source*>(c);
  row = row < 0 ? 0 : row >= kH ? kH - 1 : row;
  const UInt32* r = s.px.data() + size_t(row) * kW;
  for (SInt32 i = 0; i < count; ++i) {
    const SInt32 x = first + i;
    out[i] = r[x < 0 ? 0 : x >= kW ? kW - 1 : x];
  }
}

void BM_Soften3000x2000(benchmark::State& state) {
  const float radius = float(state.range(0));
  std::vector<UInt32> out(size_t(kW) * kH);
  for (auto _ : state) {
    KernelFilter f;
    // The callback's context is a plain void pointer, hence the const_cast; read_source only reads
    // through it.
    if (!kernel_filter_start(&f, kKernelSoften, radius, 0, 1, 0, kH, 0, kW, read_source,
                             const_cast<Source*>(&source()))) {
      state.SkipWithError("no memory");
      break;
    }
    // No row number is passed: the filter keeps its own position, so the rows must be asked for in
    // order after each start.
    for (SInt32 y = 0; y < kH; ++y) kernel_filter_row(&f, out.data() + size_t(y) * kW);
    kernel_filter_end(&f);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Soften3000x2000)->Arg(3)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_OPENCV
void BM_OpenCvFilter2D3000x2000(benchmark::State& state) {
  const float radius = float(state.range(0));
  KernelShape k;
  build_kernel_shape(&k, radius, 0, 1);
  // The side is odd so that the kernel has a centre. A reach of 3 to one side and 2 to the other
  // gives 2 * 3 + 1 = 7, with the centre at 3.
  const int size = 2 * (k.rightmost > -k.leftmost ? k.rightmost : -k.leftmost) + 1;
  const int half = size / 2;
  cv::Mat kernel = cv::Mat::zeros(size, size, CV_32F);
  // Each covered cell gets the same weight, one over the number of cells, so the weights add up to
  // 1 and the brightness is kept.
  for (int i = 0; i < k.row_count; ++i)
    for (int j = 0; j < k.rows[i].count; ++j)
      kernel.at<float>(half + k.rows[i].dy, half + k.rows[i].left + j) =
          1.0f / float(k.pixel_count);
  cv::Mat image(kH, kW, CV_8UC4, const_cast<UInt32*>(source().px.data()));
  cv::Mat result;
  for (auto _ : state) {
    // BORDER_REPLICATE repeats the edge pixels just as read_source does; another border mode would
    // compare different work.
    cv::filter2D(image, result, -1, kernel, cv::Point(half, half), 0, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(result.data);
  }
}
BENCHMARK(BM_OpenCvFilter2D3000x2000)->Arg(3)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
