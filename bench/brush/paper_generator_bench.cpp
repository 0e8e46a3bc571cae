// The paper generator: building a tile against the floor of its work (one
// sort of N floats and one pass over the q x q tile), and the dialog's
// preview (a tile built and laid over the 160 x 180 preview).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "brush/paper_generator.h"
#include "brush/paper_palette.h"
#include "brush/paper_record.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/quickdraw.h"
#include "shell/framework/pixmaps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void set_up_heap() {
  static bool done = false;
  if (done) return;
  vx_heap_set_budget(768ull << 20);
  done = true;
}

// Spacing, angle in degrees.
void BM_Build(benchmark::State& state) {
  set_up_heap();
  const double spacing = double(state.range(0)), angle = double(state.range(1)) * kPi / 180.0;
  const GeneratorScreen s = generator_screen(spacing, angle);
  state.counters["q"] = double(s.q);
  state.counters["N"] = double(s.n);
  for (auto _ : state) {
    Handle h = build_generated_texture(spacing, angle, 6);
    if (!h) {
      state.SkipWithError("the heap budget refuses this tile (the command falls back to a smaller angle)");
      break;
    }
    benchmark::DoNotOptimize(*h);
    DisposeHandle(h);
  }
}

// The floor: std::sort of N floats and one pass over q x q bytes.
void BM_Floor(benchmark::State& state) {
  const double spacing = double(state.range(0)), angle = double(state.range(1)) * kPi / 180.0;
  const GeneratorScreen s = generator_screen(spacing, angle);
  if (int64_t(s.q) * s.q > (int64_t(1) << 28)) {
    state.SkipWithError("tile too large");
    return;
  }
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> d(-1, 1);
  std::vector<float> values(size_t(s.n));
  for (float& v : values) v = d(rng);
  std::vector<uint8_t> tile(size_t(s.q) * size_t(s.q), 1);
  for (auto _ : state) {
    std::vector<float> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
    for (uint8_t& b : tile) b = uint8_t(b + 1);
    benchmark::DoNotOptimize(tile.data());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int spacing : {5, 20, 50, 100})
    for (int angle : {0, 30, 45}) b->Args({spacing, angle});
}

BENCHMARK(BM_Build)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The dialog's preview as it draws it: the part of the tile the 160 x 180
// preview shows, laid out over it and copied once.
void BM_Preview(benchmark::State& state) {
  set_up_heap();
  static std::vector<UInt32> screen(size_t(160) * 180, 0xFFFFFFFF);
  static CGrafPort port;
  static bool opened = false;
  if (!opened) {
    InitGraf(&qd.thePort);
    PixMapHandle pm = NewPixMap();
    (**pm).baseAddr = reinterpret_cast<Ptr>(screen.data());
    (**pm).rowBytes = (160 * 4) | 0x8000;
    (**pm).bounds = Rect{0, 0, 180, 160};
    (**pm).pixelType = 16;
    (**pm).pixelSize = 32;
    (**pm).cmpCount = 3;
    (**pm).cmpSize = 8;
    OpenCPort(&port);
    SetPortPix(pm);
    port.portRect = Rect{0, 0, 180, 160};
    RectRgn(port.visRgn, &port.portRect);
    RectRgn(port.clipRgn, &port.portRect);
    opened = true;
  }
  const double spacing = double(state.range(0)), angle = double(state.range(1)) * kPi / 180.0;
  const Rect r{0, 0, 180, 160};
  for (auto _ : state) {
    SetPort(reinterpret_cast<GrafPtr>(&port));
    if (!draw_generator_preview(&r, reinterpret_cast<GrafPtr>(&port), spacing, angle, 6)) {
      state.SkipWithError("the heap budget refuses this tile");
      break;
    }
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(BM_Preview)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
