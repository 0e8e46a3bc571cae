// Fixtures for the golden-byte tests: deterministic bytes and a digest, so
// the expected results of the code before the field tables can be kept as
// numbers. Nothing here depends on the library's random generators.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// n bytes from a 64-bit linear congruential generator started at `seed`.
inline std::vector<uint8_t> golden_bytes(size_t n, uint64_t seed) {
  std::vector<uint8_t> v(n);
  uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
  for (auto& b : v) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    b = uint8_t(s >> 56);
  }
  return v;
}

// FNV-1a, 64 bits.
inline uint64_t golden_digest(const std::vector<uint8_t>& v) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint8_t b : v) {
    h ^= b;
    h *= 0x100000001B3ull;
  }
  return h;
}
