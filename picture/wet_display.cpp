#include "picture/wet_display.h"

#include <cmath>

#include "color/model/colour_maths.h"

Fixed wet_display_exponent = FIXED_ONE;
UInt16 wet_curve[256] = {};
Fixed wet_curve_exponent = 0;  // no curve built yet

void build_wet_paint_curve() {
  Fixed e_fixed = wet_display_exponent == 0xFFFF ? FIXED_ONE : wet_display_exponent;
  double e = double(e_fixed) / 65536.0;
  for (int k = 1; k <= 64; ++k) {
    double w = std::trunc(256.0 * std::pow(double(k) / 17.0, e));
    // Weights are 16 bits: a steep curve saturates instead of wrapping.
    UInt16 v = UInt16(w < 0 ? 0 : w > 65535.0 ? 65535 : w);
    for (int i = 0; i < 4; ++i) wet_curve[4 * (k - 1) + i] = v;
  }
  wet_curve_exponent = wet_display_exponent;
}

void composite_wet_span(UInt32* destination, const UInt32* wet, SInt32 count, SInt32 step) {
  if (wet_curve_exponent != wet_display_exponent || wet_curve[255] == 0) build_wet_paint_curve();
  ensure_density_tables();
  if (step <= 0) step = 1;
  for (SInt32 i = 0; i < count; ++i, destination += step, wet += step) {
    UInt32 w = *wet;
    if (w == 0) continue;
    SInt32 weight = wet_curve[w >> 24];
    UInt32 d = *destination;
    *destination = (d & 0xFF000000u) | (density_channel((d >> 16) & 0xFF, (w >> 16) & 0xFF, weight, 8) << 16) |
                   (density_channel((d >> 8) & 0xFF, (w >> 8) & 0xFF, weight, 8) << 8) |
                   density_channel(d & 0xFF, w & 0xFF, weight, 8);
  }
}
