// The tokenizer's number scanners against glibc's strtod and strtol over
// the same lines of numbers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/framework/text_tokenizer.h"

namespace {

std::vector<std::string> lines(bool reals) {
  std::vector<std::string> v;
  for (int i = 0; i < 4096; ++i)
    v.push_back(reals ? std::to_string(i * 37 % 1000) + "." + std::to_string(i * 7919 % 100000) + "e-" +
                            std::to_string(i % 9)
                      : std::to_string((i * 2654435761u) % 100000000u));
  return v;
}

void BM_ScanReal(benchmark::State& state) {
  auto text = lines(true);
  for (auto _ : state)
    for (const auto& s : text) {
      const char* p = s.c_str();
      double v;
      scan_real(&p, &v);
      benchmark::DoNotOptimize(v);
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * 4096);
}
BENCHMARK(BM_ScanReal);

void BM_Strtod(benchmark::State& state) {
  auto text = lines(true);
  for (auto _ : state)
    for (const auto& s : text) {
      char* end;
      double v = std::strtod(s.c_str(), &end);
      benchmark::DoNotOptimize(v);
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * 4096);
}
BENCHMARK(BM_Strtod);

void BM_ScanInteger(benchmark::State& state) {
  init_token_classes();
  auto text = lines(false);
  for (auto _ : state)
    for (const auto& s : text) {
      const char* p = s.c_str();
      SInt32 v;
      scan_integer(&p, &v);
      benchmark::DoNotOptimize(v);
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * 4096);
}
BENCHMARK(BM_ScanInteger);

void BM_Strtol(benchmark::State& state) {
  auto text = lines(false);
  for (auto _ : state)
    for (const auto& s : text) {
      char* end;
      long v = std::strtol(s.c_str(), &end, 0);
      benchmark::DoNotOptimize(v);
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * 4096);
}
BENCHMARK(BM_Strtol);

}  // namespace
