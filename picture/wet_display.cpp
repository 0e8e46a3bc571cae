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
  // The tables through locals: stores into the row cannot change them.
  const SInt16* __restrict lg = density_log_table;
  const UInt8* __restrict ex = density_exp_table;
  const UInt16* __restrict curve = wet_curve;
  for (SInt32 i = 0; i < count; ++i, destination += step, wet += step) {
    const UInt32 w = *wet;
    if (w == 0) continue;
    const SInt32 weight = curve[w >> 24];
    const UInt32 d = *destination;
    UInt32 out = d & 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8) {
      const SInt32 x = lg[(d >> sh) & 0xFF] + ((SInt32(lg[(w >> sh) & 0xFF]) * weight) >> 8);
      out |= UInt32(ex[clamp_density_index(x)]) << sh;
    }
    *destination = out;
  }
}
