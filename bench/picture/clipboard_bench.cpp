// The clipboard's exchange with the system clipboard: a 4000 x 4000 floater
// turned into the scrap's picture and put on the stand-in scrap, and read
// back from the scrap into a new floater, against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/clipboard.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/host/drive_api.h"
#include "platform/kit/scrap.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"

namespace {

constexpr SInt16 kSide = 4000;
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

// The screen, a pool large enough to hold two floaters of the size in
// memory, and the floater to export, painted. A floater of this size is
// partly swapped out, as it is in the program under the same budget.
PictureRecord* start(UInt32 tiles) {
  static bool screen = false;
  if (!screen) {
    vx_drive_start_headless(640, 480);
    InitGraf(&qd.thePort);
    InitWindows();
    screen = true;
  }
  const std::string dir = std::filesystem::temp_directory_path().string() + "/vx_clipboard_bench";
  std::filesystem::create_directories(dir);
  SInt16 vref = 0;
  SInt32 dir_id = 0;
  Str255 name;
  vx_path_to_location(dir + "/x", &vref, &dir_id, name);
  set_swap_file_location(vref, dir_id);
  vx_heap_set_budget(vx_heap_used() + 600000 + uint64_t(tiles) * (kTileBlockBytes + 40));
  init_tile_pool(false);
  // Room beside the pool for the scrap's picture and the scrap's copy.
  vx_heap_set_budget(vx_heap_budget() + (200ull << 20));
  PictureRecord* f = new_floater_record(kSide, kSide);
  std::vector<UInt32> row(kSide);
  for (SInt32 y = 0; y < kSide; ++y) {
    for (SInt32 x = 0; x < kSide; ++x) row[x] = UInt32(x * 7919 + y * 104729);
    tile_grid_write_row(&f->pixel_grid, y, 0, kSide, row.data());
  }
  return f;
}

void stop(PictureRecord* f) {
  dispose_floater_record(f);
  vx_tile_pool_shutdown();
  vx_heap_set_budget(512ull << 20);
}

void BM_ExportToScrap(benchmark::State& state) {
  PictureRecord* f = start(2400);
  for (auto _ : state) {
    make_scrap_room(SInt64(kBytes));  // as the export does: the pool lends what the heap lacks
    Handle pic = make_scrap_picture(f);
    if (!pic) {
      state.SkipWithError("no memory for the scrap picture");
      break;
    }
    ZeroScrap();
    PutScrap(SInt32(GetHandleSize(pic)), FOURCC("PICT"), *pic);
    DisposeHandle(pic);
  }
  state.SetBytesProcessed(SInt64(state.iterations()) * SInt64(kBytes));
  vx_scrap_reset();
  stop(f);
}

void BM_ImportFromScrap(benchmark::State& state) {
  PictureRecord* f = start(2400);
  make_scrap_room(SInt64(kBytes));
  Handle pic = make_scrap_picture(f);
  if (!pic) {
    state.SkipWithError("no memory for the scrap picture");
    stop(f);
    return;
  }
  ZeroScrap();
  PutScrap(SInt32(GetHandleSize(pic)), FOURCC("PICT"), *pic);
  DisposeHandle(pic);
  for (auto _ : state) {
    make_scrap_room(SInt64(kBytes) * 3 / 2);  // as the import does
    Handle h = NewHandle(0);
    SInt32 offset = 0;
    GetScrap(h, FOURCC("PICT"), &offset);
    HLock(h);
    Boolean made = false;
    PictureRecord* copy = floater_from_scrap_picture(reinterpret_cast<const UInt8*>(*h), SInt32(GetHandleSize(h)), &made);
    benchmark::DoNotOptimize(copy);
    DisposeHandle(h);
    dispose_floater_record(copy);
  }
  state.SetBytesProcessed(SInt64(state.iterations()) * SInt64(kBytes));
  vx_scrap_reset();
  stop(f);
}

void BM_MemcpySameBytes(benchmark::State& state) {
  std::vector<UInt8> a(kBytes, 1), b(kBytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kBytes);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(SInt64(state.iterations()) * SInt64(kBytes));
}

}  // namespace

BENCHMARK(BM_ExportToScrap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportFromScrap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
