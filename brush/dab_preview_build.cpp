#include <algorithm>
#include <cmath>

#include "brush/brush_settings.h"
#include "brush/dab_preview.h"
#include "picture/view_mapping.h"

namespace {

constexpr UInt32 kWhite = 0x00FFFFFF;

UInt32 grey(SInt32 level) {
  const UInt32 l = UInt32(std::clamp<SInt32>(level, 0, 255));
  return (l << 16) | (l << 8) | l;
}
SInt32 round_half_away(double v) { return SInt32(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }
SInt64 squared_limit(double r) { return r <= 0 ? 0 : SInt64(round_half_away(r * r)); }
// The 16-bit ratio of (q - lo) to (hi - lo), as an 8-bit level.
SInt32 rim_level(SInt64 q, SInt64 lo, SInt64 hi) {
  if (hi <= lo) return 0;
  return SInt32(((q - lo) * 65535 / (hi - lo)) / 257);
}

UInt32 round_pixel(SInt64 q, SInt64 a_lo, SInt64 a_hi, SInt64 b_lo, SInt64 b_hi, bool one_size) {
  if (q >= b_hi) return kWhite;
  if (one_size) return q <= b_lo ? 0 : grey(rim_level(q, b_lo, b_hi));
  if (q > b_lo) return grey(128 + rim_level(q, b_lo, b_hi) / 2);
  if (q >= a_hi) return grey(128);
  if (q > a_lo) return grey(rim_level(q, a_lo, a_hi) / 2);
  return 0;
}

UInt32 squeezed_pixel(double x, double y, const BrushDabSettings& b, bool one_size) {
  const double H = std::hypot(x, y);
  if (H == 0) return 0;
  const double* m = nullptr;
  double mm[4];
  for (int i = 0; i < 4; ++i) mm[i] = b.angle_matrix[i] / 65536.0;
  m = mm;
  const double K = std::hypot(m[0] * x + m[1] * y, m[2] * x + m[3] * y);
  const double e = 0.5 * K / H;
  const double f = b.min_size / 65536.0, g = b.max_size / 65536.0;
  if (K > g + e) return kWhite;
  if (one_size) return K > g - e ? grey(round_half_away((K - g + e) * 127.5 / e)) : 0;
  if (K > g - e) return grey(128 + round_half_away((K - g + e) * 63.5 / e));
  if (K > f + e) return grey(128);
  if (K > f - e) return grey(round_half_away((K - f + e) * 64 / e));
  return 0;
}

}  // namespace

PreviewScale dab_preview_scale(SInt16 z) {
  if (z >= 0) return {zoom_factors[std::min<int>(z, 8)], 1};
  return {1, zoom_factors[std::min<int>(-z, 8)]};
}

void build_dab_preview(UInt32* pixels, int width, int height, int row_pixels, const BrushDabSettings& b,
                       SInt16 zoom_level) {
  for (int y = 0; y < height; ++y) std::fill(pixels + y * row_pixels, pixels + y * row_pixels + width, kWhite);
  const int cx = width / 2, cy = height / 2;
  if (b.dab_flags & kDabOnePixel) {
    pixels[cy * row_pixels + cx] = 0;
    return;
  }
  const bool one_size = b.min_size == b.max_size;
  if (b.thinness == 0x10000) {
    const PreviewScale s = dab_preview_scale(zoom_level);
    const double k = double(s.numerator) / s.denominator;
    const double a = b.min_size / 65536.0 * k, bb = b.max_size / 65536.0 * k;
    const SInt64 a_lo = squared_limit(a - 0.5), a_hi = squared_limit(a + 0.5);
    const SInt64 b_lo = squared_limit(bb - 0.5), b_hi = squared_limit(bb + 0.5);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const SInt64 dx = x - cx, dy = y - cy;
        pixels[y * row_pixels + x] = round_pixel(dx * dx + dy * dy, a_lo, a_hi, b_lo, b_hi, one_size);
      }
    return;
  }
  // A squeezed dab keeps its own size whatever the view scale.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * row_pixels + x] = squeezed_pixel(x - cx, y - cy, b, one_size);
}
