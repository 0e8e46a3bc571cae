// The "S" mapping over 3,000 x 2,000 pixels through a set of 1,000 colours
// that most pixels do not match, against reading and writing the same tile
// rows (the bound).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "color/color_set_mapping.h"
#include "color/color_sets.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "shell/framework/text_tokenizer.h"

namespace {

constexpr SInt16 kW = 3000, kH = 2000;

// Holds the whole setup of one run: swap location, heap budget, tile pool, picture and colour set.
// These are shared by the program, so only one object may exist at a time. Both benchmarks create
// theirs before the loop, which keeps the setup out of the timing.
struct BigPicture {
  PictureRecord* picture = nullptr;
  BigPicture() {
    std::string dir = std::filesystem::temp_directory_path().string() + "/vx_color_set_bench";
    std::filesystem::create_directories(dir);
    SInt16 vref = 0;
    SInt32 dir_id = 0;
    Str255 name;
    vx_path_to_location(dir + "/x", &vref, &dir_id, name);
    set_swap_file_location(vref, dir_id);
    vx_heap_set_budget(1024ull << 20);
    init_tile_pool(false);
    picture = new_picture_record(kH, kW, nullptr);
    std::vector<UInt32> row(kW);
    for (SInt32 y = 0; y < kH; ++y) {
      // Smooth picture colours; every 50th pixel is one of the set's.
      for (SInt32 x = 0; x < kW; ++x)
        row[size_t(x)] = x % 50 == 0 ? UInt32(((x / 50) * 7 % 1000) * 4099) & 0x00FFFFFFu
                                    : 0xFF000000u | UInt32((x / 3) << 16 | (y / 8) << 8 | ((x + y) / 16 & 0xFF));
      tile_grid_write_row(&picture->pixel_grid, y, 0, kW, row.data());
    }
    init_token_classes();
    std::vector<std::string> lines;
    char line[64];
    for (int i = 0; i < 1000; ++i) {
      // The step must be the same 4099 as in the rows above, or the planted pixels would no longer
      // match. The largest value, 999 * 4099 = 4,094,901, fits in 24 bits, so the mask cuts
      // nothing and the 1,000 colours all differ.
      const UInt32 c = UInt32(i * 4099) & 0x00FFFFFFu;
      std::snprintf(line, sizeof line, "R:%d,G:%d,B:%d Colour %d", int(c >> 16 & 0xFF), int(c >> 8 & 0xFF),
                    int(c & 0xFF), i);
      lines.push_back(line);
    }
    build_color_set(lines);
  }
  // The picture is disposed of before the pool that holds its tiles is shut down.
  ~BigPicture() {
    free_color_set();
    dispose_picture_record(picture);
    vx_tile_pool_shutdown();
  }
};

void BM_ColorSetMapping3000x2000(benchmark::State& state) {
  BigPicture b;
  const Rect all{0, 0, kH, kW};
  for (auto _ : state) apply_color_set_mapping(b.picture, &all);
}
BENCHMARK(BM_ColorSetMapping3000x2000)->Unit(benchmark::kMillisecond);

void BM_ReadWriteRows3000x2000(benchmark::State& state) {
  BigPicture b;
  std::vector<UInt32> row(kW);
  for (auto _ : state)
    for (SInt32 y = 0; y < kH; ++y) {
      // Writes each row back just as it was read, so the time is that of tile access alone.
      tile_grid_read_row(&b.picture->pixel_grid, y, 0, kW, row.data());
      tile_grid_write_row(&b.picture->pixel_grid, y, 0, kW, row.data());
    }
}
BENCHMARK(BM_ReadWriteRows3000x2000)->Unit(benchmark::kMillisecond);

}  // namespace
