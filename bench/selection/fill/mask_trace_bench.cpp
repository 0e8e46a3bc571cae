// Tracing a 3,000 x 2,000 mask of scattered blobs with holes into outline
// trees, against OpenCV's findContours with the two-level hierarchy and
// simple chains (corner points only) on the same mask.
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"
#include "selection/colour_range_trace.h"
#include "selection/model/outline.h"

namespace {

constexpr SInt16 kWidth = 3000, kHeight = 2000;

struct MaskScene {
  PictureRecord* pic = nullptr;
  cv::Mat image;
  MaskScene() {
    vx_heap_set_budget(1024u << 20);
    init_tile_pool(false);
    ensure_open_pictures_list();
    pic = new_picture_record(kHeight, kWidth, nullptr);
    image = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
    // Rings: filled disks with a disk-shaped hole, a blob in every other hole.
    std::mt19937 rng(3);
    for (int k = 0; k < 1500; ++k) {
      const int cx = int(rng() % kWidth), cy = int(rng() % kHeight), r = 8 + int(rng() % 30);
      cv::circle(image, cv::Point(cx, cy), r, cv::Scalar(255), cv::FILLED);
      cv::circle(image, cv::Point(cx, cy), r / 2, cv::Scalar(0), cv::FILLED);
      if (k % 2) cv::circle(image, cv::Point(cx, cy), r / 5, cv::Scalar(255), cv::FILLED);
    }
    std::vector<UInt32> row(kWidth);
    for (SInt32 y = 0; y < kHeight; ++y) {
      for (SInt32 x = 0; x < kWidth; ++x) row[size_t(x)] = (image.at<uchar>(y, x) ? 0x00u : 0xFFu) << 24 | 0x808080u;
      tile_grid_write_row(&pic->pixel_grid, y, 0, kWidth, row.data());
    }
    current_picture = pic;
  }
  ~MaskScene() {
    dispose_picture_record(pic);
    current_picture = nullptr;
    vx_tile_pool_shutdown();
  }
};

void BM_TraceMask(benchmark::State& state) {
  MaskScene scene;
  for (auto _ : state) {
    ListHead list;
    list_init(&list);
    trace_mask_into_list(scene.pic, Rect{0, 0, kHeight, kWidth}, &list);
    benchmark::DoNotOptimize(list.next);
    free_outline_list(&list);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_OpenCvFindContours(benchmark::State& state) {
  MaskScene scene;
  for (auto _ : state) {
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::Mat work = scene.image.clone();  // older versions write into their input
    cv::findContours(work, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    benchmark::DoNotOptimize(contours.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

}  // namespace

BENCHMARK(BM_TraceMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvFindContours)->Unit(benchmark::kMillisecond);
