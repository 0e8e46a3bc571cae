#include "fileio/rgb_rows.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the word moves below assume it");

namespace {

// With SSSE3, four pixels a step through one byte shuffle: each 16-byte
// store writes 12 bytes and 4 that the next step overwrites, each 16-byte
// load reads 4 bytes the next step reads again, so a row's last pixels go
// one by one. Without it, 4 bytes a pixel the same way.
using Bytes16 = UInt8 __attribute__((vector_size(16)));
using Words4 = UInt32 __attribute__((vector_size(16)));

const bool have_ssse3 = __builtin_cpu_supports("ssse3");

__attribute__((target("ssse3"))) SInt32 pack_ssse3(const UInt32* pixels, SInt32 n, UInt8* out) {
  const Bytes16 order = {2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, 15, 15, 15, 15};
  SInt32 i = 0;
  for (; i + 6 <= n; i += 4) {
    Bytes16 v;
    std::memcpy(&v, pixels + i, 16);  // read before the store below reaches it, when out is pixels
    const Bytes16 r = __builtin_shuffle(v, order);
    std::memcpy(out + 3 * i, &r, 16);
  }
  return i;
}

// keep: the bits of each pixel that stay (its mask byte), or none.
__attribute__((target("ssse3"))) SInt32 unpack_ssse3(const UInt8* in, SInt32 n, UInt32* pixels, UInt32 keep,
                                                    UInt32 set) {
  const Bytes16 order = {2, 1, 0, 0, 5, 4, 3, 0, 8, 7, 6, 0, 11, 10, 9, 0};
  const Words4 colour = {0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu};
  const Words4 kept = {keep, keep, keep, keep}, added = {set, set, set, set};
  SInt32 i = 0;
  for (; i + 6 <= n; i += 4) {
    Bytes16 v;
    std::memcpy(&v, in + 3 * i, 16);
    const Words4 rgb = reinterpret_cast<Words4>(__builtin_shuffle(v, order)) & colour;
    Words4 px;
    std::memcpy(&px, pixels + i, 16);
    px = (px & kept) | added | rgb;
    std::memcpy(pixels + i, &px, 16);
  }
  return i;
}

void unpack(const UInt8* in, SInt32 n, UInt32* pixels, UInt32 keep, UInt32 set) {
  SInt32 i = have_ssse3 ? unpack_ssse3(in, n, pixels, keep, set) : 0;
  for (; i + 1 < n; ++i) {
    UInt32 w;
    std::memcpy(&w, in + 3 * i, 4);
    pixels[i] = (pixels[i] & keep) | set | __builtin_bswap32(w << 8);
  }
  for (; i < n; ++i)
    pixels[i] = (pixels[i] & keep) | set | UInt32(in[3 * i]) << 16 | UInt32(in[3 * i + 1]) << 8 | in[3 * i + 2];
}

}  // namespace

void pixels_to_rgb_bytes(const UInt32* pixels, SInt32 n, UInt8* out) {
  SInt32 i = have_ssse3 ? pack_ssse3(pixels, n, out) : 0;
  for (; i + 1 < n; ++i) {
    const UInt32 v = __builtin_bswap32(pixels[i]) >> 8;  // memory order: red, green, blue, 0
    std::memcpy(out + 3 * i, &v, 4);
  }
  for (; i < n; ++i) {
    const UInt32 v = pixels[i];
    out[3 * i] = UInt8(v >> 16);
    out[3 * i + 1] = UInt8(v >> 8);
    out[3 * i + 2] = UInt8(v);
  }
}

void rgb_bytes_into_pixels(const UInt8* in, SInt32 n, UInt32* pixels) { unpack(in, n, pixels, 0xFF000000u, 0); }

void rgb_bytes_to_opaque_pixels(const UInt8* in, SInt32 n, UInt32* pixels) { unpack(in, n, pixels, 0, 0xFF000000u); }
