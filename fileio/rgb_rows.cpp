#include "fileio/rgb_rows.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VX_RGB_SHUFFLE 1
#endif

namespace {

void rgb_to_pixels_plain(const UInt8* s, UInt32* out, SInt32 n) {
  for (SInt32 x = 0; x < n; ++x, s += 3) out[x] = 0xFF000000u | UInt32(s[0]) << 16 | UInt32(s[1]) << 8 | s[2];
}

void pixels_to_rgb_plain(const UInt32* px, UInt8* b, SInt32 n) {
  for (SInt32 x = 0; x < n; ++x, b += 3) {
    b[0] = UInt8(px[x] >> 16);
    b[1] = UInt8(px[x] >> 8);
    b[2] = UInt8(px[x]);
  }
}

#ifdef VX_RGB_SHUFFLE
// Four pixels per shuffle. Loads are 16 bytes of which 12 are used, so the
// vector loop stops while 16 bytes remain inside the row.
__attribute__((target("ssse3"))) void rgb_to_pixels_ssse3(const UInt8* s, UInt32* out, SInt32 n) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  SInt32 x = 0;
  for (; x + 6 <= n; x += 4, s += 12) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_shuffle_epi8(v, order), alpha));
  }
  rgb_to_pixels_plain(s, out + x, n - x);
}

// Four pixels in, 12 bytes out; each store writes 16 bytes, the last four
// overwritten by the next, so the loop keeps a pixel and a half of room.
__attribute__((target("ssse3"))) void pixels_to_rgb_ssse3(const UInt32* px, UInt8* b, SInt32 n) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  SInt32 x = 0;
  for (; x + 6 <= n; x += 4, b += 12) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm_shuffle_epi8(v, order));
  }
  pixels_to_rgb_plain(px + x, b, n - x);
}

const bool kHasSsse3 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

}  // namespace

void rgb_bytes_to_pixels(const UInt8* rgb, UInt32* out, SInt32 count) {
#ifdef VX_RGB_SHUFFLE
  if (kHasSsse3) return rgb_to_pixels_ssse3(rgb, out, count);
#endif
  rgb_to_pixels_plain(rgb, out, count);
}

void pixels_to_rgb_bytes(const UInt32* pixels, UInt8* rgb, SInt32 count) {
#ifdef VX_RGB_SHUFFLE
  if (kHasSsse3) return pixels_to_rgb_ssse3(pixels, rgb, count);
#endif
  pixels_to_rgb_plain(pixels, rgb, count);
}
