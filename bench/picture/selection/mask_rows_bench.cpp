// The mask-weighted row blends that confine an effect's result to the
// selection, per pixel.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "picture/selection_state.h"

namespace {

// Calls each blend in a loop on two rows of 4096 random pixels and reports pixels per second. The
// rows are not refilled between passes, so a pass works on whatever the last one left.
constexpr int kCount = 4096;

struct Rows {
  std::vector<UInt32> a, b;
  Rows() : a(kCount), b(kCount) {
    // The fixed seed gives the three benchmarks identical starting rows.
    std::mt19937 rng(1);
    for (int i = 0; i < kCount; ++i) {
      a[i] = rng();
      b[i] = rng();
    }
  }
};

void BM_RowByMaskFromA(benchmark::State& state) {
  Rows r;
  for (auto _ : state) {
    composite_row_by_mask(r.a.data(), r.b.data(), kCount, true);
    benchmark::DoNotOptimize(r.a.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_RowByMaskFromB(benchmark::State& state) {
  Rows r;
  for (auto _ : state) {
    // Differs from the benchmark above in the flag alone, so the two times compare its settings.
    composite_row_by_mask(r.a.data(), r.b.data(), kCount, false);
    benchmark::DoNotOptimize(r.a.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_RowByMaskRow(benchmark::State& state) {
  Rows r;
  for (auto _ : state) {
    composite_row_by_mask_row(r.a.data(), r.b.data(), kCount, false);
    benchmark::DoNotOptimize(r.a.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_RowByMaskFromA);
BENCHMARK(BM_RowByMaskFromB);
BENCHMARK(BM_RowByMaskRow);

}  // namespace
