// The seed fill on 3,000 x 2,000 pixels (an open field and a serpentine
// maze), against OpenCV's 4-connected floodFill on the same image, and the
// colour-range tables remade per slider step.
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"
#include "selection/colour_range_tables.h"
#include "selection/seed_fill.h"

namespace {

constexpr SInt16 kWidth = 3000, kHeight = 2000;
constexpr UInt32 kField = 0xFF808080u, kWall = 0xFF202020u;

bool is_wall(bool maze, SInt32 x, SInt32 y) {
  if (!maze || y % 2 == 0) return false;
  return x != ((y / 2) % 2 ? 0 : kWidth - 1);  // one gap per wall, alternating ends
}

struct Scene {
  PictureRecord* pic = nullptr;
  cv::Mat image;
  explicit Scene(bool maze) {
    vx_heap_set_budget(512u << 20);
    init_tile_pool(false);
    ensure_open_pictures_list();
    pic = new_picture_record(kHeight, kWidth, nullptr);
    image = cv::Mat(kHeight, kWidth, CV_8UC1);
    std::vector<UInt32> row(kWidth);
    for (SInt32 y = 0; y < kHeight; ++y) {
      for (SInt32 x = 0; x < kWidth; ++x) {
        const bool w = is_wall(maze, x, y);
        row[size_t(x)] = w ? kWall : kField;
        image.at<uchar>(y, x) = w ? 0 : 128;
      }
      tile_grid_write_row(&pic->pixel_grid, y, 0, kWidth, row.data());
    }
    current_picture = pic;
  }
  ~Scene() {
    dispose_picture_record(pic);
    current_picture = nullptr;
    vx_tile_pool_shutdown();
  }
};

void run_seed_fill(benchmark::State& state, bool maze) {
  Scene scene(maze);
  for (auto _ : state) {
    alloc_fill_mask(scene.pic);
    seed_fill.search = Rect{0, 0, kHeight, kWidth};
    seed_fill.test = kTestExactColour;
    seed_fill_from(0, 0);
    benchmark::DoNotOptimize(seed_fill.mask.bounds);
    free_fill_mask();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void run_opencv(benchmark::State& state, bool maze) {
  Scene scene(maze);
  for (auto _ : state) {
    // A mask (one pixel wider each side) records what was filled, as ours does.
    cv::Mat mask = cv::Mat::zeros(kHeight + 2, kWidth + 2, CV_8UC1);
    cv::floodFill(scene.image, mask, cv::Point(0, 0), cv::Scalar(255), nullptr, cv::Scalar(0), cv::Scalar(0),
                  4 | cv::FLOODFILL_MASK_ONLY | (1 << 8));
    benchmark::DoNotOptimize(mask.data);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_SeedFillField(benchmark::State& s) { run_seed_fill(s, false); }
void BM_SeedFillMaze(benchmark::State& s) { run_seed_fill(s, true); }
void BM_OpenCvFloodFillField(benchmark::State& s) { run_opencv(s, false); }
void BM_OpenCvFloodFillMaze(benchmark::State& s) { run_opencv(s, true); }

// One slider step of the colour-range dialog: the tables remade and the
// colour test run over every pixel of the picture.
void BM_ColourRangeMaskPerStep(benchmark::State& state) {
  Scene scene(true);
  alloc_colour_range_tables();
  set_colour_ranges_to(0x00808080u);
  SInt16 step = 0;
  for (auto _ : state) {
    colour_range.value_max = SInt16(128 + (step++ & 63));
    fill_colour_range_tables();
    alloc_fill_mask(scene.pic);
    prepare_region_search();
    seed_fill_from(0, 0);
    benchmark::DoNotOptimize(seed_fill.mask.bounds);
    free_fill_mask();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

}  // namespace

BENCHMARK(BM_SeedFillField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvFloodFillField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeedFillMaze)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvFloodFillMaze)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourRangeMaskPerStep)->Unit(benchmark::kMillisecond);
