// The density lookups eight at a time, for kernels built for AVX2. The
// entries are fetched by plain loads: on the processors we run on eight
// loads cost less than one gather instruction.
#pragma once
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>

#include "color/model/density_tables.h"

#define VX_HAVE_DENSITY_GATHER 1
#define VX_AVX2_INLINE inline __attribute__((always_inline, target("avx2")))

// The densities of two channels in one word, indexed by the two bytes side
// by side: a's density in the high half, b's in the low. One load serves both
// sides of a blend.
extern UInt32 density_pairs[256 * 256];
// Builds the pairs from the log table; again whenever its values change.
void ensure_density_pairs();

// table[at] for eight indexes, of any entry type.
template <typename T>
VX_AVX2_INLINE __m256i table_load8(const T* table, __m256i at) {
  alignas(32) UInt32 i[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(i), at);
  return _mm256_setr_epi32(SInt32(table[i[0]]), SInt32(table[i[1]]), SInt32(table[i[2]]), SInt32(table[i[3]]),
                           SInt32(table[i[4]]), SInt32(table[i[5]]), SInt32(table[i[6]]), SInt32(table[i[7]]));
}

// density_exp_table[clamp_density_index(x)] for eight density sums.
VX_AVX2_INLINE __m256i density_exp8(const UInt8* exp_table, __m256i x) {
  x = _mm256_max_epi32(_mm256_min_epi32(x, _mm256_set1_epi32(kDensityExpEntries - 1)), _mm256_setzero_si256());
  return table_load8(exp_table, x);
}

// One channel (bits sh..sh+7) of the dye blend: b over a with weight w,
// the density of b scaled by w >> shift.
VX_AVX2_INLINE __m256i density_channel8(const UInt32* pairs, const UInt8* exp_table, __m256i a, __m256i b,
                                        __m256i w, int sh, int shift) {
  const __m256i mask = _mm256_set1_epi32(0xFF);
  const __m256i at = _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(a, sh), mask), 8),
                                     _mm256_and_si256(_mm256_srli_epi32(b, sh), mask));
  const __m256i pair = table_load8(pairs, at);
  const __m256i la = _mm256_srai_epi32(pair, 16), lb = _mm256_srai_epi32(_mm256_slli_epi32(pair, 16), 16);
  const __m256i x = _mm256_add_epi32(la, _mm256_srai_epi32(_mm256_mullo_epi32(lb, w), shift));
  return _mm256_slli_epi32(density_exp8(exp_table, x), sh);
}
#endif
