// Floater transforms on a 1000 x 1000 floater (rotate 45 degrees, distort
// plain and oversampled, scale to 250 %) against pixman doing the same
// transforms with its bilinear filter; storing and loading a 2000 x 2000
// floater in a portfolio against write(2) and read(2) of its bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "picture/distort.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/portfolio_floaters.h"
#include "picture/portfolio_store.h"
#include "picture/rotate_pixels.h"
#include "picture/scale_pixels.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"

#if __has_include(<pixman.h>)
#include <pixman.h>
#define VX_HAVE_PIXMAN 1
#endif

namespace {

constexpr SInt16 kSide = 1000;

std::string bench_folder() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/vx_transform_bench";
  std::filesystem::create_directories(dir);
  return dir;
}

void start_pool(UInt32 tiles) {
  SInt16 vref = 0;
  SInt32 dir = 0;
  Str255 name;
  vx_path_to_location(bench_folder() + "/x", &vref, &dir, name);
  set_swap_file_location(vref, dir);
  vx_heap_set_budget(vx_heap_used() + 4000000 + uint64_t(tiles) * (kTileBlockBytes + 32) + tiles * 8);
  init_tile_pool(false);
  ensure_open_pictures_list();
}

void stop_pool() {
  vx_tile_pool_shutdown();
  vx_heap_set_budget(512ull << 20);
}

UInt32 pattern(SInt32 x, SInt32 y) { return (UInt32((x * 7) & 0xFF) << 16) | (UInt32((y * 5) & 0xFF) << 8) | UInt32((x ^ y) & 0xFF); }

PictureRecord* painted_floater(SInt16 side) {
  PictureRecord* f = new_floater_record(side, side);
  std::vector<UInt32> row(static_cast<size_t>(side));
  for (SInt32 y = 0; y < side; ++y) {
    for (SInt32 x = 0; x < side; ++x) row[size_t(x)] = pattern(x, y);
    tile_grid_write_row(&f->pixel_grid, y, 0, side, row.data());
  }
  f->selection_rect = Rect{0, 0, side, side};
  f->floater_opacity = 0xFFFF;
  f->is_masked = true;
  return f;
}

void BM_Rotate45(benchmark::State& state) {
  start_pool(1200);
  PictureRecord* f = painted_floater(kSide);
  for (auto _ : state) {
    PictureRecord* r = rotate_floater_pixels(f, std::numbers::pi / 4, true);
    benchmark::DoNotOptimize(r);
    dispose_floater_record(r);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  dispose_floater_record(f);
  stop_pool();
}
BENCHMARK(BM_Rotate45)->Unit(benchmark::kMillisecond);

void BM_Scale250(benchmark::State& state) {
  start_pool(1200);
  PictureRecord* f = painted_floater(kSide);
  for (auto _ : state) {
    PictureRecord* r = scale_floater_pixels(f, 2.5, 2.5, true);
    benchmark::DoNotOptimize(r);
    dispose_floater_record(r);
  }
  state.SetItemsProcessed(state.iterations() * 2500 * 2500);
  dispose_floater_record(f);
  stop_pool();
}
BENCHMARK(BM_Scale250)->Unit(benchmark::kMillisecond);

// A trapezoid narrower at the top, 1000 pixels wide at the bottom.
const double kQuad[8] = {200, 0, 800, 0, 1000, 1000, 0, 1000};

void run_distort(benchmark::State& state, bool oversampled) {
  start_pool(1200);
  PictureRecord* f = painted_floater(kSide);
  PictureRecord* d = new_floater_record(1003, 1003);
  for (auto _ : state) {
    ProjectiveMapping m;
    m.source = f;
    std::copy(kQuad, kQuad + 8, m.corners);
    render_distorted_floater(&m, d, oversampled, true);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations() * 1003 * 1003);
  dispose_floater_record(d);
  dispose_floater_record(f);
  stop_pool();
}
void BM_Distort(benchmark::State& state) { run_distort(state, false); }
void BM_DistortOversampled(benchmark::State& state) { run_distort(state, true); }
BENCHMARK(BM_Distort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistortOversampled)->Unit(benchmark::kMillisecond);

#ifdef VX_HAVE_PIXMAN
struct PixmanPair {
  std::vector<UInt32> src, dst;
  pixman_image_t* s = nullptr;
  pixman_image_t* d = nullptr;
  PixmanPair(int sw, int sh, int dw, int dh) : src(size_t(sw) * sh), dst(size_t(dw) * dh) {
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) src[size_t(y) * sw + x] = 0xFF000000u | pattern(x, y);
    s = pixman_image_create_bits(PIXMAN_a8r8g8b8, sw, sh, src.data(), sw * 4);
    d = pixman_image_create_bits(PIXMAN_a8r8g8b8, dw, dh, dst.data(), dw * 4);
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }
  ~PixmanPair() {
    pixman_image_unref(s);
    pixman_image_unref(d);
  }
  void run(const pixman_transform_t& t, int dw, int dh) {
    pixman_image_set_transform(s, &t);
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, dw, dh);
  }
};

// Destination to source, as pixman takes its transform.
pixman_transform_t rotation(double angle, double cx, double cy, double dcx, double dcy) {
  const double c = std::cos(angle), s = std::sin(angle);
  pixman_f_transform_t f;
  pixman_f_transform_init_identity(&f);
  f.m[0][0] = c, f.m[0][1] = -s, f.m[1][0] = s, f.m[1][1] = c;
  f.m[0][2] = cx - c * dcx + s * dcy;
  f.m[1][2] = cy - s * dcx - c * dcy;
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  return t;
}

void BM_PixmanRotate45Bilinear(benchmark::State& state) {
  const int out = 1416;  // our result's size for 45 degrees
  PixmanPair p(kSide, kSide, out, out);
  const pixman_transform_t t = rotation(std::numbers::pi / 4, kSide / 2.0, kSide / 2.0, out / 2.0, out / 2.0);
  for (auto _ : state) {
    p.run(t, out, out);
    benchmark::DoNotOptimize(p.dst.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PixmanRotate45Bilinear)->Unit(benchmark::kMillisecond);

void BM_PixmanScale250Bilinear(benchmark::State& state) {
  PixmanPair p(kSide, kSide, 2500, 2500);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(1 / 2.5), pixman_double_to_fixed(1 / 2.5));
  for (auto _ : state) {
    p.run(t, 2500, 2500);
    benchmark::DoNotOptimize(p.dst.data());
  }
  state.SetItemsProcessed(state.iterations() * 2500 * 2500);
}
BENCHMARK(BM_PixmanScale250Bilinear)->Unit(benchmark::kMillisecond);

void BM_PixmanProjectiveBilinear(benchmark::State& state) {
  PixmanPair p(kSide, kSide, 1003, 1003);
  // The same mapping's inverse as the distortion uses.
  PictureRecord fake{};
  fake.width = kSide;
  fake.height = kSide;
  ProjectiveMapping m;
  m.source = &fake;
  std::copy(kQuad, kQuad + 8, m.corners);
  compute_projective_mapping(&m);
  pixman_f_transform_t f;
  // The homogeneous matrix scaled so that its largest entry fits pixman's 16.16.
  const double* q = m.inverse;
  double most = 0;
  for (int i = 0; i < 9; ++i) most = std::max(most, std::fabs(q[i]));
  const double k = 1000.0 / most;
  f.m[0][0] = q[0] * k, f.m[0][1] = q[3] * k, f.m[0][2] = q[6] * k;
  f.m[1][0] = q[1] * k, f.m[1][1] = q[4] * k, f.m[1][2] = q[7] * k;
  f.m[2][0] = q[2] * k, f.m[2][1] = q[5] * k, f.m[2][2] = q[8] * k;
  pixman_transform_t t;
  if (!pixman_transform_from_pixman_f_transform(&t, &f)) {
    state.SkipWithError("transform out of pixman's range");
    return;
  }
  for (auto _ : state) {
    p.run(t, 1003, 1003);
    benchmark::DoNotOptimize(p.dst.data());
  }
  state.SetItemsProcessed(state.iterations() * 1003 * 1003);
}
BENCHMARK(BM_PixmanProjectiveBilinear)->Unit(benchmark::kMillisecond);
#endif

constexpr SInt16 kStoreSide = 2000;

struct StoreFile {
  Str255 name;
  SInt16 volume = 0;
  std::string path;
  StoreFile() {
    path = bench_folder() + "/BENCH.POR";
    Str255 host;
    const std::string folder = bench_folder();
    host[0] = UInt8(folder.size());
    std::memcpy(host + 1, folder.data(), host[0]);
    ParamBlockRec pb{};
    pb.volumeParam.ioNamePtr = host;
    PBSetVol(&pb, false);
    WDPBRec wd{};
    PBHGetVol(&wd, false);
    volume = wd.ioVRefNum;
    const char* n = "BENCH.POR";
    name[0] = UInt8(std::strlen(n));
    std::memcpy(name + 1, n, name[0]);
  }
};

void BM_PortfolioStore2000(benchmark::State& state) {
  start_pool(400);
  PictureRecord* f = painted_floater(kStoreSide);
  StoreFile file;
  Str255 item;
  item[0] = 4;
  std::memcpy(item + 1, "item", 4);
  for (auto _ : state) {
    state.PauseTiming();
    portfolio_create(file.name, file.volume);
    PortfolioStore* s = portfolio_open(file.name, file.volume);
    state.ResumeTiming();
    benchmark::DoNotOptimize(portfolio_store_floater(s, f, item, true, 0, 0));
    portfolio_close(s);
  }
  state.SetBytesProcessed(state.iterations() * SInt64(kStoreSide) * kStoreSide * 4);
  dispose_floater_record(f);
  stop_pool();
}
BENCHMARK(BM_PortfolioStore2000)->Unit(benchmark::kMillisecond);

void BM_PortfolioLoad2000(benchmark::State& state) {
  start_pool(400);
  PictureRecord* f = painted_floater(kStoreSide);
  StoreFile file;
  Str255 item;
  item[0] = 4;
  std::memcpy(item + 1, "item", 4);
  portfolio_create(file.name, file.volume);
  PortfolioStore* s = portfolio_open(file.name, file.volume);
  const AttrAddress a = portfolio_store_floater(s, f, item, true, 0, 0);
  dispose_floater_record(f);
  for (auto _ : state) {
    PictureRecord* r = portfolio_load_floater(s, true, a, 1);
    benchmark::DoNotOptimize(r);
    dispose_floater_record(r);
  }
  portfolio_close(s);
  state.SetBytesProcessed(state.iterations() * SInt64(kStoreSide) * kStoreSide * 4);
  stop_pool();
}
BENCHMARK(BM_PortfolioLoad2000)->Unit(benchmark::kMillisecond);

// The floater's bytes in one write(2) and read(2) of the same file size.
void BM_WriteFloaterBytes(benchmark::State& state) {
  const size_t bytes = size_t(kStoreSide) * kStoreSide * 4;
  std::vector<UInt8> data(bytes, 0x5A);
  const std::string path = bench_folder() + "/raw.bin";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, data.data(), bytes));
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * SInt64(bytes));
}
BENCHMARK(BM_WriteFloaterBytes)->Unit(benchmark::kMillisecond);

void BM_ReadFloaterBytes(benchmark::State& state) {
  const size_t bytes = size_t(kStoreSide) * kStoreSide * 4;
  std::vector<UInt8> data(bytes, 0x5A);
  const std::string path = bench_folder() + "/raw.bin";
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, data.data(), bytes));
    ::close(fd);
  }
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    benchmark::DoNotOptimize(::read(fd, data.data(), bytes));
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * SInt64(bytes));
}
BENCHMARK(BM_ReadFloaterBytes)->Unit(benchmark::kMillisecond);

}  // namespace
