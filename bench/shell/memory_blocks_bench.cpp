#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "shell/framework/memory_blocks.h"
#include "shell/framework/sort.h"

namespace {
// One tile row to a whole tile (120 x 120 pixels of 4 bytes) and beyond.
void BM_fill_longs(benchmark::State& state) {
  std::vector<UInt32> buf(size_t(state.range(0)));
  for (auto _ : state) {
    fill_longs(buf.data(), SInt32(buf.size()), 0xFF336699u);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 4);
}
BENCHMARK(BM_fill_longs)->Arg(120)->Arg(14400)->Arg(1 << 20);

void BM_move_longs_overlapping(benchmark::State& state) {
  std::vector<UInt32> buf(size_t(state.range(0)) + 1, 7);
  for (auto _ : state) {
    move_longs_huge(buf.data() + 1, buf.data(), SInt32(state.range(0)));
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 4);
}
BENCHMARK(BM_move_longs_overlapping)->Arg(120)->Arg(14400)->Arg(1 << 20);

void BM_copy_huge_block(benchmark::State& state) {
  std::vector<UInt8> src(size_t(state.range(0)), 1), dst(size_t(state.range(0)));
  for (auto _ : state) {
    copy_huge_block(dst.data(), src.data(), SInt32(state.range(0)));
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_copy_huge_block)->Arg(57600)->Arg(1 << 22);

Boolean greater_long(const void* a, const void* b) {
  SInt32 x, y;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  return x > y;
}

void BM_sort_items(benchmark::State& state) {
  std::mt19937 rng(1);
  std::vector<SInt32> base(size_t(state.range(0)));
  for (auto& v : base) v = SInt32(rng());
  std::vector<SInt32> work;
  for (auto _ : state) {
    work = base;
    sort_items(work.data(), SInt32(work.size()), 4, greater_long);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_sort_items)->Arg(100)->Arg(10000);
}  // namespace
