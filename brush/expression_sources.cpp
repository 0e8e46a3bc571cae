#include "brush/expression_sources.h"

#include <algorithm>

#include "brush/clone_state.h"
#include "brush/colour_samplers.h"
#include "brush/dab_state.h"
#include "color/model/colour_maths.h"
#include "picture/picture_globals.h"
#include "platform/osutils/fixmath.h"
#include "shell/framework/fixed_math.h"
#include "shell/framework/random.h"

Fixed velocity_scale = 36 << 16;
Fixed velocity_power = 0xD70A;
Fixed velocity_expression_memory = 0;

namespace {

constexpr Fixed kOne = 0x10000;
constexpr Fixed kVelocityStep = 3277;  // 0.05: the most a velocity value moves per dab
constexpr Fixed kPi = 0x32440;

Fixed limit_unit(Fixed v) { return std::clamp<Fixed>(v, 0, kOne); }
SInt32 round_fixed(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }

Fixed velocity_value(Fixed speed) {
  Fixed v = std::min(FixDiv(speed, velocity_scale), kOne);
  if (v < 0) v = 0;
  Fixed e = kOne - fixed_power(v, velocity_power);
  e = std::clamp(e, velocity_expression_memory - kVelocityStep, velocity_expression_memory + kVelocityStep);
  velocity_expression_memory = e;
  return e;
}

}  // namespace

Fixed clone_luminance_value(const StrokePoint& p) {
  if (!clone_source_picture) return kOne;
  const UInt32 c = sample_source_colour(clone_source_picture, round_fixed(p.x) + clone_offset.h,
                                        round_fixed(p.y) + clone_offset.v, dab_size);
  const SInt32 lum = (pixel_luminance_sum(c) + 50) / 100;
  return Fixed(lum * 257);
}

Fixed expression_value(ExpressionSource source, Fixed speed, Fixed ux, Fixed uy, const StrokePoint& p) {
  Fixed v;
  switch (source) {
    case kExpressionVelocity: v = velocity_value(speed); break;
    case kExpressionDirection: {
      const Fixed d = FixMul(ux, current_stroke_block.angle_cos) + FixMul(uy, current_stroke_block.angle_sin);
      v = FixMul(d, d);
      break;
    }
    case kExpressionPressure: v = p.pressure; break;
    case kExpressionTilt: v = p.tilt; break;
    case kExpressionBearing: v = p.bearing; break;
    case kExpressionCloneLuminance: v = clone_luminance_value(p); break;
    case kExpressionRandom: v = random_fraction(); break;
    default: v = kOne; break;  // none, and any value a record should not hold
  }
  return limit_unit(v);
}

Fixed angle_expression_value(ExpressionSource source, Fixed speed, Fixed ux, Fixed uy, const StrokePoint& p) {
  if (source == kExpressionDirection) {
    const Fixed d = FixDiv(FixATan2(ux, uy), kPi);
    Fixed v = 1 - d;
    for (int i = 0; i < 2 && v > kOne; ++i) v -= kOne;
    for (int i = 0; i < 2 && v < 0; ++i) v += kOne;
    return limit_unit(v);
  }
  if (source == kExpressionBearing) return limit_unit(Fixed(UInt32(p.bearing) * 2 & 0xFFFF));
  return expression_value(source, speed, ux, uy, p);
}
