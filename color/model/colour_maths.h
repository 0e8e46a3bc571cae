// Pixel arithmetic shared by the picture model and the brushes: byte HLS,
// interpolation by a 16-bit weight and the density (dye) blend.
#pragma once
#include "color/model/density_tables.h"
#include "platform/base/mactypes.h"

// 0xMMRRGGBB -> 0xHHSSLLMM (hue circle from blue: blue 0, red 85, green 171).
UInt32 rgb_to_hls(UInt32 pixel);
// 0xHHSSLLMM -> 0xMMRRGGBB.
UInt32 hls_to_rgb(UInt32 hls);

// The same forms without branches or divisions (misjudged branches on
// random colours cost more than the arithmetic).
// n / d for the divisors of the HLS forms (1..1,530) is (n x R[d]) >> 31
// with R[d] = 2^31 / d + 1, exact while n x d < 2^31: their numerators stay
// below 65,281, so n x d < 10^8.
constexpr SInt32 kHlsDivisors = 1531;
struct HlsReciprocals {
  UInt32 r[kHlsDivisors];
};
extern const HlsReciprocals hls_reciprocals;

inline SInt32 hls_quotient(SInt32 n, SInt32 d) {
  return SInt32((UInt64(UInt32(n)) * hls_reciprocals.r[d]) >> 31);
}

inline SInt32 hls_lightness(UInt32 pixel) {
  SInt32 r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  SInt32 mx = r > g ? r : g, mn = r < g ? r : g;
  mx = mx > b ? mx : b;
  mn = mn < b ? mn : b;
  return (mx + mn + 1) >> 1;
}

// Hue << 8 | saturation.
inline SInt32 hls_hue_saturation(UInt32 pixel) {
  SInt32 r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  SInt32 mx = r > g ? r : g, mn = r < g ? r : g;
  mx = mx > b ? mx : b;
  mn = mn < b ? mn : b;
  const SInt32 range = mx - mn, l = (mx + mn + 1) >> 1;
  // Grey (range 0) divides by 1 and masks its hue away.
  const SInt32 grey = SInt32(range == 0);
  const SInt32 q = (l <= 128 ? mx + mn : 511 - mx - mn) | grey;
  SInt32 s = hls_quotient(range << 8, q);
  s = s < 255 ? s : 255;
  const SInt32 delta = r == mx ? g - b : g == mx ? b - r : r - g;
  const SInt32 base = r == mx ? 85 : g == mx ? 171 : 0;
  // The quotient truncates toward zero, as the integer division does.
  const SInt32 sign = delta >> 31;
  const SInt32 size = hls_quotient(((delta ^ sign) - sign) * 256, 6 * range + grey);
  const SInt32 h = (((size ^ sign) - sign) + base) & 0xFF & (grey - 1);
  return (h << 8) | s;
}

// 0x00RRGGBB of a hue, saturation and lightness.
inline UInt32 hls_compose(SInt32 h, SInt32 s, SInt32 l) {
  // m2 stays in l..256, so 6 (m2 - m1) needs no 16-bit wrap.
  SInt32 m2 = l <= 128 ? ((s + 256) * l) >> 8 : s + l - ((s * l) >> 8);
  SInt32 m1 = 2 * l - m2;
  const SInt32 k = 6 * (m2 - m1);
  m2 = m2 < 255 ? m2 : 255;
  m1 = m1 < 255 ? m1 : 255;
  // The sextant of the hue circle, counted without branches; within it the
  // ramp runs from its start (even sextants) or down to its end (odd ones).
  const SInt32 sx = SInt32(h > 42) + SInt32(h > 84) + SInt32(h > 127) + SInt32(h > 170) + SInt32(h > 212);
  const SInt32 c = 85 * ((sx + 1) >> 1) + SInt32(sx == 4);  // 0, 85, 85, 170, 171, 255
  const SInt32 x = (sx & 1) ? c - h : h - c;
  SInt32 ramp = m1 + ((x * k) >> 8);
  ramp = ramp < 0 ? 0 : ramp > 255 ? 255 : ramp;
  const SInt32 R = ((sx == 0) | (sx == 3)) ? ramp : ((sx == 1) | (sx == 2)) ? m2 : m1;
  const SInt32 G = ((sx == 2) | (sx == 5)) ? ramp : ((sx == 3) | (sx == 4)) ? m2 : m1;
  const SInt32 B = ((sx == 1) | (sx == 4)) ? ramp : ((sx == 0) | (sx == 5)) ? m2 : m1;
  return (UInt32(R) << 16) | (UInt32(G) << 8) | UInt32(B);
}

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
