// The colour palette's triangle: the image of one hue over saturation
// (across) and lightness (down), and the saturation and lightness a point
// in it picks. Packed HLS colours keep the hue in bits 24-31, saturation in
// 16-23, lightness in 8-15; the low byte is left alone.
#pragma once
#include "platform/base/mactypes.h"

constexpr UInt32 kTriangleOutside = 0x80808080u;

inline UInt8 packed_hue(UInt32 hls) { return UInt8(hls >> 24); }
inline UInt8 packed_saturation(UInt32 hls) { return UInt8(hls >> 16); }
inline UInt8 packed_lightness(UInt32 hls) { return UInt8(hls >> 8); }
inline UInt32 with_hue(UInt32 hls, UInt8 h) { return (hls & 0x00FFFFFFu) | (UInt32(h) << 24); }
inline UInt32 with_saturation_lightness(UInt32 hls, UInt8 s, UInt8 l) {
  return (hls & 0xFF0000FFu) | (UInt32(s) << 16) | (UInt32(l) << 8);
}

// The last saturation column of row i of a triangle `rows` high and
// `columns` wide (the point at the middle row).
SInt32 triangle_last_column(SInt32 i, SInt32 rows, SInt32 columns);
// Row i of the image (0x00RRGGBB; beyond the last column kTriangleOutside).
void color_triangle_row(UInt8 hue, SInt32 i, SInt32 rows, SInt32 columns, UInt32* out);

// The saturation and lightness picked at column e, row f of the area;
// points beyond the slanted edges take the nearest edge colour.
void pick_triangle_point(SInt32 e, SInt32 f, SInt32 rows, SInt32 columns, UInt8* saturation, UInt8* lightness);

// Where the marker of a colour sits: row and column in the area.
void triangle_marker_point(UInt8 saturation, UInt8 lightness, SInt32 rows, SInt32 columns, SInt32* row,
                           SInt32* column);

// One speckle pixel of a colour varied by its variabilities (16.16, 0..0.5):
// the hue wraps round the circle, saturation and lightness are clamped.
// r_h, r_s, r_l are fractions 0..1 (16.16), one fresh for each term.
UInt32 speckle_hls(UInt32 hls, Fixed hue_var, Fixed sat_var, Fixed light_var, Fixed r_h, Fixed r_s, Fixed r_l);
