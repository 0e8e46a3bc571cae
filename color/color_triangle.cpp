/*
 * Converts between the pixels of a hue's triangle and saturation and lightness, in integer and
 * 16.16 arithmetic. The top row is white and the bottom black; saturation runs from 0 at the left
 * edge to full at the slanted edges. color_triangle_row paints, pick_triangle_point goes from a
 * point to a colour and triangle_marker_point from a colour to a point, while speckle_hls
 * separately varies one packed colour.
 */
#include "color/color_triangle.h"

#include <algorithm>

#include "color/model/colour_maths.h"

namespace {

// A 16.16 ratio of two non-negative integers.
SInt64 ratio16(SInt64 num, SInt64 den) { return den > 0 ? (num << 16) / den : 0; }
// The byte of a 16.16 fraction 0..1.0.
UInt8 byte_of(SInt64 v) { return UInt8(std::clamp<SInt64>(v, 0, 65536) / 257); }

}  // namespace

SInt32 triangle_last_column(SInt32 i, SInt32 rows, SInt32 columns) {
  const SInt32 n = std::max<SInt32>((rows - 1) / 2, 1);
  // Counts rows from the nearer tip. With 101 rows and 51 columns, rows 25 and 75 both end at
  // column 25.
  const SInt32 k = i <= n ? i : rows - 1 - i;
  return std::clamp<SInt32>(k * (columns - 1) / n, 0, columns - 1);
}

void color_triangle_row(UInt8 hue, SInt32 i, SInt32 rows, SInt32 columns, UInt32* out) {
  const SInt32 last = std::max<SInt32>(rows - 1, 1);
  const UInt32 l = UInt32((rows - 1 - i) * 255 / last);
  const SInt32 c = triangle_last_column(i, rows, columns);
  for (SInt32 j = 0; j <= c && j < columns; ++j) {
    // Saturation is stretched over each row's own width, so every row wider than one pixel ends at
    // 255.
    const UInt32 s = c ? UInt32(j * 255 / c) : 0;
    out[j] = hls_to_rgb((UInt32(hue) << 24) | (s << 16) | (l << 8)) & 0x00FFFFFFu;
  }
  std::fill(out + std::min(c + 1, columns), out + columns, kTriangleOutside);
}

void pick_triangle_point(SInt32 e, SInt32 f, SInt32 rows, SInt32 columns, UInt8* saturation, UInt8* lightness) {
  const SInt64 last = std::max<SInt32>(rows - 1, 1), h = std::max<SInt64>(last / 2, 1), g = std::max(columns - 1, 1);
  if (e <= 0) {
    *saturation = 0;
    *lightness = f <= 0 ? 255 : f >= last ? 0 : UInt8(255 - byte_of(ratio16(f, last)));
    return;
  }
  const bool lower = f > h;
  const SInt64 u = lower ? last - f : f;  // rows from the nearer end
  // Negative when e lies beyond the row's width, g * u / h.
  if (g * u - h * e < 0) {
    // Beyond the slanted edge: the projection onto it.
    const SInt64 w = ratio16(std::max<SInt64>(u * h + e * g, 0), h * h + g * g);
    if (u * h + e * g <= 0 || w <= 0) {
      *saturation = 0;
      *lightness = lower ? 0 : 255;
      return;
    }
    *saturation = 255;
    // w is the fraction of the edge from the tip, at 0, to the rightmost corner, at 65536, where
    // lightness is half.
    const UInt8 part = w >= 65536 ? 128 : UInt8(w / 514);
    *lightness = lower ? part : UInt8(255 - part);
    return;
  }
  // With 101 rows and 51 columns, e = 10, f = 25 gives a span of 25, saturation 10 / 25 or 102,
  // and lightness 255 - 63 = 192.
  const SInt64 span = ratio16(g * u, h);  // the row's width, 16.16
  *saturation = byte_of(span > 0 ? (SInt64(e) << 32) / span : 65536);
  const UInt8 from_end = byte_of(ratio16(u, last));
  *lightness = lower ? from_end : UInt8(255 - from_end);
}

void triangle_marker_point(UInt8 saturation, UInt8 lightness, SInt32 rows, SInt32 columns, SInt32* row,
                           SInt32* column) {
  // The row comes first because its width scales the column; adding 127 rounds both to the nearest
  // pixel.
  const SInt32 last = std::max<SInt32>(rows - 1, 0);
  *row = last - (lightness * last + 127) / 255;
  *column = (saturation * triangle_last_column(*row, rows, columns) + 127) / 255;
}

UInt32 speckle_hls(UInt32 hls, Fixed hue_var, Fixed sat_var, Fixed light_var, Fixed r_h, Fixed r_s, Fixed r_l) {
  // Turns r from 0..1 into -1..1 and scales it by the variability, so r = 0.5 changes nothing.
  auto spread = [](Fixed var, Fixed r) { return SInt64(2 * SInt64(r) - 65536) * var >> 16; };
  SInt64 hv = (SInt64(packed_hue(hls)) << 8) + spread(hue_var, r_h);  // hue / 256 in 16.16
  // The remainder of a negative number is negative, hence the second wrap.
  hv = ((hv % 65536) + 65536) % 65536;
  SInt64 sv = std::clamp<SInt64>(SInt64(packed_saturation(hls)) * 65536 / 255 + spread(sat_var, r_s), 0, 65536);
  SInt64 lv = std::clamp<SInt64>(SInt64(packed_lightness(hls)) * 65536 / 255 + spread(light_var, r_l), 0, 65536);
  // Rounding can reach 256, which the mask turns back into hue 0.
  const UInt32 h = UInt32(((hv * 256 + 32768) >> 16) & 0xFF);
  const UInt32 s = UInt32((sv * 255 + 32768) >> 16), l = UInt32((lv * 255 + 32768) >> 16);
  return (h << 24) | (s << 16) | (l << 8) | (hls & 0xFF);
}
