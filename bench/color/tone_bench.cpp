// Tone mapping and the video-legal limiter per megapixel against memcpy of
// the same bytes; brightness/contrast on 3,000 x 2,000 against Magick++
// applying a lookup table (its colour lookup, clut); and one slider step of
// the live preview: the table built and a 1024 x 768 canvas redrawn.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "color/tone_curves.h"
#include "color/tone_table.h"
#include "color/video_legal.h"
#include "picture/canvas_redraw.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"

#if __has_include(<Magick++.h>)
#include <Magick++.h>
#define VX_HAVE_MAGICKPP 1
#endif

namespace {

constexpr SInt32 kMegapixel = 1 << 20;

// Multiplying by a large odd number scatters neighbouring indices, and the shift keeps the upper
// 24 bits as the colour. Index 1 gives 0x9E3779B1 and so the pixel 0xFF9E3779. The result is the
// same in every run.
std::vector<UInt32> pixels(SInt32 n) {
  std::vector<UInt32> v(static_cast<size_t>(n));
  for (SInt32 i = 0; i < n; ++i) v[size_t(i)] = 0xFF000000u | ((UInt32(i) * 2654435761u) >> 8);
  return v;
}

void BM_MemcpyMegapixel(benchmark::State& state) {
  auto src = pixels(kMegapixel);
  std::vector<UInt32> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size() * 4);
    benchmark::DoNotOptimize(dst.data());
  }
  // The count is widened before it is multiplied: at 4 MB per iteration, 512 iterations already
  // exceed a signed 32-bit number.
  state.SetBytesProcessed(int64_t(state.iterations()) * kMegapixel * 4);
}
BENCHMARK(BM_MemcpyMegapixel)->Unit(benchmark::kMicrosecond);

// A picture's smooth colours: neighbours differ by a level or two.
std::vector<UInt32> smooth_pixels(SInt32 n, SInt32 width) {
  std::vector<UInt32> v(static_cast<size_t>(n));
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 x = UInt32(i % width), y = UInt32(i / width);
    // Red steps every 4 columns, green every 3 rows and blue every 8 pixels along either axis. At
    // x = 8, y = 3 that gives 2, 1 and 1, or 0xFF020101.
    v[size_t(i)] = 0xFF000000u | (((x / 4) & 0xFF) << 16) | (((y / 3) & 0xFF) << 8) | (((x + y) / 8) & 0xFF);
  }
  return v;
}

// Range 0: smooth picture colours; 1: every pixel a random colour (the worst case).
void BM_ToneMapMegapixel(benchmark::State& state) {
  // Both inputs have the same number of pixels, so the two results differ only by how the colours
  // vary.
  auto src = state.range(0) ? pixels(kMegapixel) : smooth_pixels(kMegapixel, 1024);
  std::vector<UInt32> dst(src.size());
  // The table is shared by the program and filled once before the loop, so only the mapping is
  // timed here.
  fill_brightness_contrast_table(30000, 20000, tone_table);
  for (auto _ : state) {
    map_row_through_tone_table(src.data(), dst.data(), kMegapixel);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kMegapixel * 4);
}
BENCHMARK(BM_ToneMapMegapixel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_VideoLegalMegapixel(benchmark::State& state) {
  auto src = pixels(kMegapixel);
  std::vector<UInt32> dst(src.size());
  // The tables depend on the benchmark's argument, so they are built for each run and freed after
  // the loop. Neither step is timed.
  build_video_legal_tables(SInt16(state.range(0)));
  for (auto _ : state) {
    limit_to_video_legal(src.data(), dst.data(), kMegapixel);
    benchmark::DoNotOptimize(dst.data());
  }
  free_video_legal_tables();
  state.SetBytesProcessed(int64_t(state.iterations()) * kMegapixel * 4);
}
BENCHMARK(BM_VideoLegalMegapixel)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

constexpr SInt32 kBigW = 3000, kBigH = 2000;

// The table built from the two values and every row mapped through it.
void BM_BrightnessContrast3000x2000(benchmark::State& state) {
  auto img = smooth_pixels(kBigW * kBigH, kBigW);
  for (auto _ : state) {
    // Filling the table is inside the loop on purpose, since a change of either value needs a new
    // one before any row can be mapped.
    fill_brightness_contrast_table(30000, 20000, tone_table);
    for (SInt32 y = 0; y < kBigH; ++y) {
      UInt32* row = img.data() + size_t(y) * kBigW;
      // Source and target are the same row, so the picture is changed in place and a later
      // iteration starts from colours already mapped.
      map_row_through_tone_table(row, row, kBigW);
    }
    benchmark::DoNotOptimize(img.data());
  }
}
BENCHMARK(BM_BrightnessContrast3000x2000)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_MAGICKPP
// The same lookup table as a 256 x 1 colour map applied with clut.
void BM_MagickClut3000x2000(benchmark::State& state) {
  Magick::InitializeMagick(nullptr);
  auto px = smooth_pixels(kBigW * kBigH, kBigW);
  std::vector<UInt8> rgb(size_t(kBigW) * kBigH * 3);
  for (size_t i = 0; i < px.size(); ++i) {
    // Each pixel is split into three bytes in the order red, green, blue, as the "RGB" map below
    // expects; the top byte is dropped. 0xFF020101 becomes 2, 1, 1.
    rgb[3 * i] = UInt8(px[i] >> 16), rgb[3 * i + 1] = UInt8(px[i] >> 8), rgb[3 * i + 2] = UInt8(px[i]);
  }
  fill_brightness_contrast_table(30000, 20000, tone_table);
  std::vector<UInt8> lut(256 * 3);
  // The table has one value per level, so it is repeated in all three channels and each colour
  // channel goes through the same curve.
  for (int i = 0; i < 256; ++i) lut[3 * i] = lut[3 * i + 1] = lut[3 * i + 2] = tone_table[i];
  Magick::Image map(256, 1, "RGB", Magick::CharPixel, lut.data());
  const Magick::Image source(kBigW, kBigH, "RGB", Magick::CharPixel, rgb.data());
  for (auto _ : state) {
    state.PauseTiming();
    Magick::Image image = source;
    // The copy shares the source's pixels until it is modified. Separating it here keeps that
    // copying out of the timed part and leaves the source unchanged for the next iteration.
    image.modifyImage();
    state.ResumeTiming();
    image.clut(map);
    benchmark::DoNotOptimize(image.constImageInfo());
  }
}
BENCHMARK(BM_MagickClut3000x2000)->Unit(benchmark::kMillisecond);
#endif

// A 1024 x 768 picture in a port of its own size, as the redraw bench makes it.
struct Canvas {
  static constexpr SInt16 kW = 1024, kH = 768;
  std::vector<UInt32> screen;
  PixMapHandle screen_pm = nullptr;
  GrafPort port;
  PictureRecord* picture = nullptr;
  // The order matters: the swap location and budget come before the pool, QuickDraw is started
  // before the port is opened, and the picture is made once the pool is there.
  Canvas() {
    std::string dir = std::filesystem::temp_directory_path().string() + "/vx_tone_bench";
    std::filesystem::create_directories(dir);
    SInt16 vref = 0;
    SInt32 dir_id = 0;
    Str255 name;
    vx_path_to_location(dir + "/x", &vref, &dir_id, name);
    set_swap_file_location(vref, dir_id);
    vx_heap_set_budget(512ull << 20);
    init_tile_pool(false);
    InitGraf(&qd.thePort);
    // The pixmap below points straight into this vector, so it must not be resized afterwards. One
    // row is 1024 * 4 = 4096 bytes, stored together with the flag that marks a PixMap.
    screen.assign(size_t(kW) * kH, 0);
    screen_pm = NewPixMap();
    (**screen_pm).baseAddr = reinterpret_cast<Ptr>(screen.data());
    (**screen_pm).rowBytes = (kW * 4) | kPixMapFlag;
    (**screen_pm).bounds = Rect{0, 0, kH, kW};
    (**screen_pm).pixelType = 16;
    (**screen_pm).pixelSize = 32;
    (**screen_pm).cmpCount = 3;
    (**screen_pm).cmpSize = 8;
    // OpenCPort makes the new port the current one, and SetPortPix acts on the current port, so
    // the two must stay in this order.
    OpenCPort(&port);
    SetPortPix(screen_pm);
    port.portRect = Rect{0, 0, kH, kW};
    // Both regions are set to the port's rectangle, which keeps drawing within the 1024 x 768
    // pixels that the vector holds.
    RectRgn(port.visRgn, &port.portRect);
    RectRgn(port.clipRgn, &port.portRect);
    picture = new_picture_record(kH, kW, nullptr);
    auto row = pixels(kW);
    // The same row of scattered colours is written to each line, so the colours vary along a row
    // but not down a column.
    for (SInt32 y = 0; y < kH; ++y) tile_grid_write_row(&picture->pixel_grid, y, 0, kW, row.data());
    // The picture keeps a pointer to a member of this object, so a Canvas must stay where it was
    // built while the picture lives.
    picture->window = &port;
    picture->content_rect = Rect{0, 0, kH, kW};
    alloc_display_pixmaps();
  }
  // The picture goes first, while the port it points to is still open, and the pool last, after
  // everything that may use its tiles. The screen memory is a member and so is freed only after
  // this body has run.
  ~Canvas() {
    dispose_picture_record(picture);
    dispose_display_pixmaps();
    ClosePort(&port);
    DisposePixMap(screen_pm);
    vx_tile_pool_shutdown();
  }
};

// One slider step of the live preview: must stay under 16 ms.
void BM_SliderStep1024x768(benchmark::State& state) {
  Canvas c;
  Fixed b = 1000;
  for (auto _ : state) {
    // Switching between two values makes each step a real change of the table. The first step
    // already uses 2000, because b starts at 1000.
    b = b == 1000 ? 2000 : 1000;
    // The table has to be filled and its change announced before the redraw, which would otherwise
    // show the old tones.
    tone_table_changed(fill_brightness_contrast_table(b, 15000, tone_table));
    draw_canvas_rect(c.picture, nullptr, nullptr);
    benchmark::DoNotOptimize(c.screen.data());
  }
  // The table outlives this benchmark, so it is reset to keep the last slider value from affecting
  // what is drawn later.
  reset_tone_table();
}
BENCHMARK(BM_SliderStep1024x768)->Unit(benchmark::kMillisecond);

}  // namespace
