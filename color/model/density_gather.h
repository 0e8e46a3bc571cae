// The density lookups eight at a time (AVX2 gathers), for kernels built for
// that processor. Each gather reads a whole word that lies inside its table
// and shifts the wanted entry out of it, so that the last entries never read
// past the end.
#pragma once
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>

#include "color/model/density_tables.h"

#define VX_HAVE_DENSITY_GATHER 1
#define VX_AVX2_INLINE inline __attribute__((always_inline, target("avx2")))

// density_log_table[c] for eight channel values 0..255.
VX_AVX2_INLINE __m256i density_log8(const SInt16* log_table, __m256i c) {
  const __m256i at = _mm256_min_epi32(c, _mm256_set1_epi32(kDensityLogEntries - 2));
  const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(log_table), at, 2);
  const __m256i shift = _mm256_slli_epi32(_mm256_sub_epi32(c, at), 4);
  return _mm256_and_si256(_mm256_srlv_epi32(word, shift), _mm256_set1_epi32(0xFFFF));
}

// density_exp_table[clamp_density_index(x)] for eight density sums.
VX_AVX2_INLINE __m256i density_exp8(const UInt8* exp_table, __m256i x) {
  x = _mm256_max_epi32(_mm256_min_epi32(x, _mm256_set1_epi32(kDensityExpEntries - 1)), _mm256_setzero_si256());
  const __m256i at = _mm256_min_epi32(x, _mm256_set1_epi32(kDensityExpEntries - 4));
  const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(exp_table), at, 1);
  const __m256i shift = _mm256_slli_epi32(_mm256_sub_epi32(x, at), 3);
  return _mm256_and_si256(_mm256_srlv_epi32(word, shift), _mm256_set1_epi32(0xFF));
}

// One channel (bits sh..sh+7) of the dye blend: b over a with weight w,
// the density of b scaled by w >> shift.
VX_AVX2_INLINE __m256i density_channel8(const SInt16* log_table, const UInt8* exp_table, __m256i a, __m256i b,
                                        __m256i w, int sh, int shift) {
  const __m256i mask = _mm256_set1_epi32(0xFF);
  const __m256i ac = _mm256_and_si256(_mm256_srli_epi32(a, sh), mask);
  const __m256i bc = _mm256_and_si256(_mm256_srli_epi32(b, sh), mask);
  const __m256i scaled = _mm256_srai_epi32(_mm256_mullo_epi32(density_log8(log_table, bc), w), shift);
  const __m256i x = _mm256_add_epi32(density_log8(log_table, ac), scaled);
  return _mm256_slli_epi32(density_exp8(exp_table, x), sh);
}
#endif
