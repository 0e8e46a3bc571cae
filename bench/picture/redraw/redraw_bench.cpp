// The full redraw of a 1024 x 768 canvas from its tiles, plain and with
// three floaters, against copying the same bytes to the same port (the
// bound); and the redraw of the one tile a stroke touched.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/canvas_redraw.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "shell/framework/lists.h"

namespace {

// Times redraws of a tiled picture into an off-screen 32-bit port. Each benchmark builds a Canvas,
// which sets up the swap file location, tile pool, port, picture and floaters, then loops over a
// single draw call. Setup and teardown touch global state such as the pool and the display
// pixmaps, so two Canvas objects should not be alive together.
constexpr SInt16 kW = 1024, kH = 768;

struct Canvas {
  std::vector<UInt32> screen;
  std::vector<UInt32> source;  // the same bytes as one contiguous raster
  PixMapHandle screen_pm = nullptr, source_pm = nullptr;
  GrafPort port;
  PictureRecord* picture = nullptr;

  // The pixmap points straight at the vector's pixels, so the vector must keep its size while the
  // pixmap is in use.
  static PixMapHandle direct(std::vector<UInt32>& px) {
    PixMapHandle pm = NewPixMap();
    (**pm).baseAddr = reinterpret_cast<Ptr>(px.data());
    (**pm).rowBytes = (kW * 4) | kPixMapFlag;
    (**pm).bounds = Rect{0, 0, kH, kW};
    (**pm).pixelType = 16;
    (**pm).pixelSize = 32;
    (**pm).cmpCount = 3;
    (**pm).cmpSize = 8;
    return pm;
  }

  Canvas(int floaters) {
    std::string dir = std::filesystem::temp_directory_path().string() + "/vx_redraw_bench";
    std::filesystem::create_directories(dir);
    SInt16 vref = 0;
    SInt32 dir_id = 0;
    Str255 name;
    vx_path_to_location(dir + "/x", &vref, &dir_id, name);
    set_swap_file_location(vref, dir_id);
    // The budget comes before init_tile_pool because the pool is sized from it.
    vx_heap_set_budget(512ull << 20);
    init_tile_pool(false);
    InitGraf(&qd.thePort);
    screen.assign(size_t(kW) * kH, 0);
    source.assign(size_t(kW) * kH, 0);
    screen_pm = direct(screen);
    source_pm = direct(source);
    // Opening the port makes it current, and SetPortPix acts on the current port, so the order
    // matters.
    OpenCPort(&port);
    SetPortPix(screen_pm);
    port.portRect = Rect{0, 0, kH, kW};
    RectRgn(port.visRgn, &port.portRect);
    RectRgn(port.clipRgn, &port.portRect);
    picture = new_picture_record(kH, kW, nullptr);
    std::vector<UInt32> row(kW);
    for (SInt32 y = 0; y < kH; ++y) {
      // The shift binds before the OR: x = 1, y = 0 gives 0x9E3779B1, shifted to 0x9E3779 and
      // stored as 0xFF9E3779.
      for (SInt32 x = 0; x < kW; ++x) row[x] = 0xFF000000u | UInt32(x * 2654435761u ^ y * 40503u) >> 8;
      tile_grid_write_row(&picture->pixel_grid, y, 0, kW, row.data());
      std::memcpy(&source[size_t(y) * kW], row.data(), kW * 4);
    }
    picture->window = &port;
    picture->content_rect = Rect{0, 0, kH, kW};
    // Top, left, bottom, right. The second floater overlaps the first in rows 300 to 350 and the
    // third in rows 300 to 600. `floaters` must not exceed 3.
    const Rect at[3] = {{50, 60, 350, 500}, {300, 400, 700, 900}, {100, 700, 600, 1000}};
    for (int i = 0; i < floaters; ++i) {
      PictureRecord* f = new_floater_record(SInt16(at[i].bottom - at[i].top), SInt16(at[i].right - at[i].left));
      f->selection_rect = at[i];
      // The first floater is fully opaque, the others about 63% (0xA000 of 0xFFFF).
      f->floater_opacity = i == 0 ? 0xFFFF : 0xA000;
      f->composite_method = SInt16(i == 2 ? 4 : 0);
      std::vector<UInt32> fr(f->width, 0x0080C040);
      for (SInt32 y = 0; y < f->height; ++y) tile_grid_write_row(&f->pixel_grid, y, 0, f->width, fr.data());
      list_insert_after(picture->floaters.prev, &f->link);
    }
    alloc_display_pixmaps();
  }
  ~Canvas() {
    // The picture goes first, while the port it points to and the pool holding its tiles still
    // exist. The pixel vectors are freed after this body, once their pixmaps are gone.
    dispose_picture_record(picture);
    dispose_display_pixmaps();
    ClosePort(&port);
    DisposePixMap(screen_pm);
    DisposePixMap(source_pm);
    vx_tile_pool_shutdown();
  }
};

void BM_RedrawFullCanvas(benchmark::State& state) {
  Canvas c(int(state.range(0)));
  for (auto _ : state) {
    draw_canvas_rect(c.picture, nullptr, nullptr);
    benchmark::DoNotOptimize(c.screen.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_RedrawFullCanvas)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// The bound: one CopyBits of the same bytes from a contiguous raster.
void BM_CopySameBytes(benchmark::State& state) {
  Canvas c(0);
  const Rect r = {0, 0, kH, kW};
  for (auto _ : state) {
    CopyBits(reinterpret_cast<const BitMap*>(*c.source_pm), &c.port.portBits, &r, &r, ditherCopy, nullptr);
    benchmark::DoNotOptimize(c.screen.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond);

// After a stroke: only the tile under the stroke's rectangle is redrawn.
void BM_RedrawDirtyTile(benchmark::State& state) {
  Canvas c(3);
  // Tiles are 120 pixels a side: rows 130 to 170 lie in tile row 1 and columns 250 to 290 in tile
  // column 2, so one tile is hit. Of the floaters, only the first reaches it.
  const Rect dab = {130, 250, 170, 290};
  for (auto _ : state) {
    draw_canvas_rect(c.picture, &dab, nullptr);
    benchmark::DoNotOptimize(c.screen.data());
  }
}
BENCHMARK(BM_RedrawDirtyTile)->Unit(benchmark::kMicrosecond);

// A reduced view (zoom -2, factor 3) of the whole picture.
void BM_RedrawReduced(benchmark::State& state) {
  Canvas c(3);
  // Set after the build, so the tiles and floaters keep their full size.
  c.picture->zoom_level = -2;
  for (auto _ : state) {
    draw_canvas_rect(c.picture, nullptr, nullptr);
    benchmark::DoNotOptimize(c.screen.data());
  }
}
BENCHMARK(BM_RedrawReduced)->Unit(benchmark::kMillisecond);

}  // namespace
