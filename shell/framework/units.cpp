/*
 * Converts lengths to and from pixels and rounds values to single precision. to_pixels multiplies
 * by a factor built from the resolution and from_pixels divides by the same one; pixels and
 * unknown units pass through unchanged.
 */
#include "shell/framework/units.h"

#include <cfloat>
#include <cmath>

namespace {
constexpr double kCmPerInch = 2.54;
constexpr double kPointsPerInch = 72.27;
constexpr double kPicasPerInch = 6.0225;
constexpr double kInchesPerColumn = 2.0;
}  // namespace

double to_pixels(double v, SInt16 unit, double r, double ref) {
  switch (unit) {
    case unit_inches: return v * r;
    case unit_centimetres: return v * (r / kCmPerInch);
    case unit_points: return v * (r / kPointsPerInch);
    case unit_picas: return v * (r / kPicasPerInch);
    case unit_columns: return v * (r * kInchesPerColumn);
    case unit_percent: return v * ref / 100;
    default: return v;
  }
}

double from_pixels(double v, SInt16 unit, double r, double ref) {
  // Only inches to columns divide by the resolution; percent tests its own reference.
  if (unit >= unit_inches && unit <= unit_columns && r == 0) return 0;
  switch (unit) {
    case unit_inches: return v / r;
    case unit_centimetres: return v / (r / kCmPerInch);
    case unit_points: return v / (r / kPointsPerInch);
    case unit_picas: return v / (r / kPicasPerInch);
    case unit_columns: return v / (r * kInchesPerColumn);
    case unit_percent: return ref == 0 ? 0 : v * 100 / ref;
    default: return v;
  }
}

double to_single(double v) {
  if (std::isnan(v)) return v;
  // Clamped before the cast, because converting a double outside float's range is undefined.
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return double(float(v));
}

double narrow_to_single(double v) { return to_single(v); }

double cm_to_inches(double cm) { return to_single(cm) / kCmPerInch; }
double inches_to_cm(double inches) { return to_single(inches) * kCmPerInch; }

SInt16 round_to_int(double v) {
  double s = to_single(v);
  if (std::isnan(s)) return 0;
  double r = std::round(s);  // halves away from zero
  // Clamping follows rounding: 32767.5 rounds to 32768 and is then cut to 32767.
  if (r > 32767) return 32767;
  if (r < -32768) return -32768;
  return SInt16(r);
}
