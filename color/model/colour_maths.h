// Pixel arithmetic shared by the picture model and the brushes: byte HLS,
// interpolation by a 16-bit weight and the density (dye) blend.
#pragma once
#include "color/model/density_tables.h"
#include "platform/base/mactypes.h"

// 0xMMRRGGBB -> 0xHHSSLLMM (hue circle from blue: blue 0, red 85, green 171).
UInt32 rgb_to_hls(UInt32 pixel);
// 0xHHSSLLMM -> 0xMMRRGGBB.
UInt32 hls_to_rgb(UInt32 hls);

inline SInt32 pixel_luminance_sum(UInt32 p) {
  return 30 * SInt32((p >> 16) & 0xFF) + 59 * SInt32((p >> 8) & 0xFF) + 11 * SInt32(p & 0xFF);
}

// a + ((w (b - a) + 0x4000) >> 15), in the equal unsigned form that vectorises.
inline SInt32 blend_channel(SInt32 a, SInt32 b, SInt32 w15) {
  return SInt32((UInt32(a) * UInt32(32768 - w15) + UInt32(b) * UInt32(w15) + 0x4000) >> 15);
}

// Each colour channel moves from a toward b by weight / 65,536 (0xFFFF gives
// b exactly); the top byte of the result is 0.
inline UInt32 blend_pixels(UInt32 a, UInt32 b, UInt16 weight) {
  SInt32 w = weight >> 1;
  SInt32 r = blend_channel((a >> 16) & 0xFF, (b >> 16) & 0xFF, w);
  SInt32 g = blend_channel((a >> 8) & 0xFF, (b >> 8) & 0xFF, w);
  SInt32 bl = blend_channel(a & 0xFF, b & 0xFF, w);
  return (UInt32(r) << 16) | (UInt32(g) << 8) | UInt32(bl);
}

// The same for all four bytes.
inline UInt32 blend_pixels_with_mask(UInt32 a, UInt32 b, UInt16 weight) {
  SInt32 w = weight >> 1;
  SInt32 m = blend_channel(a >> 24, b >> 24, w);
  return (UInt32(m) << 24) | blend_pixels(a, b, weight);
}

inline UInt32 density_channel(SInt32 a, SInt32 b, SInt32 weight, int shift) {
  SInt32 d = density_log_table[a] + ((SInt32(density_log_table[b]) * weight) >> shift);
  return density_exp_table[clamp_density_index(d)];
}

// Lays b over a as a dye with weight / 65,536 of its density; top byte 0.
inline UInt32 table_blend_pixel(UInt32 a, UInt32 b, UInt16 weight) {
  return (density_channel((a >> 16) & 0xFF, (b >> 16) & 0xFF, weight, 16) << 16) |
         (density_channel((a >> 8) & 0xFF, (b >> 8) & 0xFF, weight, 16) << 8) |
         density_channel(a & 0xFF, b & 0xFF, weight, 16);
}

// The same with weight 8,192 as one layer (up to 8 layers).
inline UInt32 table_blend_pixel_fine(UInt32 a, UInt32 b, UInt16 weight) {
  return (density_channel((a >> 16) & 0xFF, (b >> 16) & 0xFF, weight, 13) << 16) |
         (density_channel((a >> 8) & 0xFF, (b >> 8) & 0xFF, weight, 13) << 8) |
         density_channel(a & 0xFF, b & 0xFF, weight, 13);
}
