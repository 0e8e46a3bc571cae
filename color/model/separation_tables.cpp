/*
 * Turns a checked setup and cube into the lookup tables of the conversions and holds the one set
 * in use. The order of the build matters: the cube's primaries must be in the shared colorimetry
 * and its matrix built before any corner colour is converted, the limits must exist before the
 * curves are clamped to them, and the curves before the cells are passed through them. The global
 * pointer is set last, so the conversions never see a half-built set. The cells belong to the
 * caller and are rewritten in place.
 */
#include "color/model/separation_tables.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "shell/framework/fixed_math.h"

SeparationTables* separation_tables_in_use = nullptr;

namespace {

constexpr long double kScale = 4096;

// Truncates toward zero: 1.0 becomes 4,096, and negative components are kept, since the output
// lookup handles sums below 0.
SInt16 to_scale(long double component) {
  const long double v = std::trunc(component * kScale);
  return SInt16(std::clamp<long double>(v, -32768, 32767));
}

// Relative mode: a colour brought into the display's gamut. Negative
// components are lifted by the smallest one; the result is scaled down
// when it leaves the range, or back to the brightness it had before the lift.
void into_gamut(long double* rgb) {
  const long double before = std::max({rgb[0], rgb[1], rgb[2], 0.0L});
  const long double lowest = std::min({rgb[0], rgb[1], rgb[2], 0.0L});
  if (rgb[0] < 0 || rgb[1] < 0 || rgb[2] < 0)
    for (int i = 0; i < 3; ++i) rgb[i] -= lowest;
  const long double after = std::max({rgb[0], rgb[1], rgb[2]});
  // (-0.2, 0.4, 0.6) is lifted to (0, 0.6, 0.8) and scaled by 0.6 / 0.8 to (0, 0.45, 0.6). The
  // test before >= after also catches black, where the division would be 0 / 0.
  const long double f = after > 1 ? 1 / after : before >= after ? 1 : before / after;
  for (int i = 0; i < 3; ++i) rgb[i] *= f;
}

void build_corners(SeparationTables& t, const ColorCube& cube) {
  const int used = 1 << t.inks;
  int brightest = 0, darkest = 7;
  for (int k = 0; k < used; ++k) {
    if (cube.corners[k].Y > cube.corners[brightest].Y) brightest = k;
    if (k > 6 && cube.corners[k].Y < cube.corners[darkest].Y) darkest = k;
  }
  const long double largest = cube.corners[brightest].Y, smallest = cube.corners[darkest].Y;
  const long double white = rgb_to_yxy(1, 1, 1).Y, black = rgb_to_yxy(0, 0, 0).Y;
  const bool relative = (cube.flags & kCubeRelativeLuminance) != 0;
  for (int k = 0; k < used; ++k) {
    Yxy c = cube.corners[k];
    long double rgb[3];
    if (relative) {
      // Scales luminance so that the brightest combination gets the display white's Y.
      c.Y *= white / largest;
      yxy_to_rgb(c, &rgb[0], &rgb[1], &rgb[2]);
      into_gamut(rgb);
      if (k == brightest && !(cube.flags & kCubeBrightestNotWhite)) rgb[0] = rgb[1] = rgb[2] = 1;
      if (k == darkest) rgb[0] = rgb[1] = rgb[2] = 0;
    } else {
      // Maps the luminance range linearly: the darkest combination lands on the display's black
      // and the brightest on its white.
      c.Y = (c.Y - smallest) * (white - black) / (largest - smallest) + black;
      yxy_to_rgb(c, &rgb[0], &rgb[1], &rgb[2]);
    }
    for (int i = 0; i < 3; ++i) t.corner[k][i] = to_scale(rgb[i]);
  }
  // Entries past the combinations in use stay 0, which lets inks_to_rgb_one sum all sixteen
  // products without a test.
  for (int k = 0; k < used; ++k)
    for (int i = 0; i < 3; ++i) t.corner_channels[i][k] = t.corner[k][i];
}

void build_output(SeparationTables& t, const ColorCube& cube) {
  if (!(cube.flags & kCubeGammaOutput)) {
    for (int i = 0; i <= 1024; ++i) t.output[i] = UInt8((i * 255 + 128) / 1024);
    return;
  }
  // The exponent is 1 / gamma in 16.16. With gamma 2, entry 256 is 0.25 to the power 0.5, or 0.5,
  // which gives 127.5 and rounds to 128.
  const Fixed exponent = Fixed(std::lround(65536.0L / cube.gamma));
  for (int i = 0; i <= 1024; ++i) {
    const Fixed p = fixed_power(Fixed(i) << 6, exponent);  // (i / 1,024) in 16.16
    const SInt32 v = (fixed_mul(255 << 16, p) + 0x8000) >> 16;
    t.output[i] = UInt8(std::clamp<SInt32>(v, 0, 255));
  }
}

void build_indices(SeparationTables& t) {
  const SInt32 l = t.size;
  // The 0.001 keeps component 255 just short of the last grid point, so the neighbour one stride
  // up is still inside the cube. With 17 points it falls at 15.999: plane 15, fraction 32,735.
  const long double step = (l - 1 - 0.001L) / 255;
  for (int v = 0; v < 256; ++v) {
    const long double w = v * step;
    const SInt32 i = SInt32(w);
    t.fraction[v] = UInt16((w - i) * 32768);
    t.index[0][v] = i * l * l * 4;
    t.index[1][v] = i * l * 4;
    t.index[2][v] = i * 4;
  }
  t.stride[0] = l * l * 4;
  t.stride[1] = l * 4;
  t.stride[2] = 4;
}

void build_limits(SeparationTables& t, const SeparationSetup& setup) {
  SInt32 lo[4], hi[4];
  bool bad = false;
  for (int i = 0; i < 4; ++i) {
    lo[i] = setup.ink_limits[2 * i];
    hi[i] = setup.ink_limits[2 * i + 1];
    if (lo[i] >= hi[i] || lo[i] < 0 || hi[i] > 100) bad = true;
  }
  for (int i = 0; i < 4; ++i) {
    // One bad pair resets the limits of all four inks, even when it belongs to an ink not in use.
    // Valid pairs have low below high, as the clamp in build_curves requires.
    if (bad) lo[i] = 0, hi[i] = 100;
    t.low_limit[i] = SInt16(lo[i] * 4096 / 100);
    t.high_limit[i] = SInt16((hi[i] * 4096 + 50) / 100);
  }
}

SInt16 curve_value(const InkCurve& curve, long double x) {
  const long double value = std::clamp<long double>(evaluate_ink_curve(curve, x), -8, 8);
  // Rounds to 1/512 and then multiplies by 8, so curve values are multiples of 8 on the 4,096
  // scale: 0.3 gives 154 x 8 = 1,232.
  return SInt16(SInt32(value * 512 + 0.5L) * 8);
}

void build_curves(SeparationTables& t, const SeparationSetup& setup) {
  const bool own = (setup.flags & kSetupInkOwnCurves) != 0;
  for (int k = 0; k <= 512; ++k) {
    const long double x = k / 512.0L;
    const SInt16 first = curve_value(setup.curves[0], x);
    for (int i = 0; i < 4; ++i) {
      const SInt16 v = own && i > 0 && i < t.inks ? curve_value(setup.curves[i], x) : first;
      // Limits are applied per ink, so inks sharing a curve can still have different tables.
      t.curve[i][k] = std::clamp(v, t.low_limit[i], t.high_limit[i]);
    }
  }
}

// Must run once per loaded cube: the cells are overwritten, and a second pass would apply the
// curves twice.
void pass_cells_through_curves(SeparationTables& t) {
  const SInt64 cells = SInt64(t.size) * t.size * t.size;
  for (SInt64 c = 0; c < cells; ++c)
    for (int i = 0; i < 4; ++i) {
      SInt16& w = t.cells[c * 4 + i];
      // The curve has one entry per 8 steps of the cell scale: a cell of 1,000 reads entry 125 and
      // 4,096 reads entry 512. Negative cells read entry 0.
      w = t.curve[i][std::clamp((SInt32(w) + 4) / 8, 0, 512)];
    }
}

}  // namespace

const SeparationTables* current_separation_tables() { return separation_tables_in_use; }

long double evaluate_ink_curve(const InkCurve& curve, long double x) {
  const int n = curve.count;
  auto sample = [&](long double j) -> long double {
    // Samples 0.2 and 0.3 give 0.1 one place before the start. With such extended neighbours the
    // spline meets the first and last samples exactly.
    if (j < 0) return curve.samples[0] + j * (curve.samples[1] - curve.samples[0]);
    if (j > n - 1) return curve.samples[n - 1] + (j - (n - 1)) * (curve.samples[n - 1] - curve.samples[n - 2]);
    return curve.samples[int(j)];
  };
  // A far-off start or a tiny step only takes the point along the extended lines.
  const long double t = std::clamp<long double>((x - curve.start) / curve.step, -1e6L, 1e6L);
  const long double i = std::trunc(t);
  const long double u = t - i;
  const long double p0 = sample(i - 1), p1 = sample(i), p2 = sample(i + 1), p3 = sample(i + 2);
  // On a sample (u = 0) the result is (p0 + 4 p1 + p2) / 6, so inner samples pull the curve
  // without lying on it: 0, 0.6, 0.6 gives 0.5.
  return ((-p0 + 3 * p1 - 3 * p2 + p3) * u * u * u + (3 * p0 - 6 * p1 + 3 * p2) * u * u + (-3 * p0 + 3 * p2) * u +
          (p0 + 4 * p1 + p2)) /
         6;
}

Boolean build_separation_tables(const SeparationSetup& setup, const ColorCube& cube, SInt16* cells) {
  // The old set goes first, so a build that fails leaves no tables at all.
  dispose_separation_tables();
  Ptr block = NewPtrClear(sizeof(SeparationTables));
  if (!block) return false;
  SeparationTables& t = *new (block) SeparationTables;
  t.inks = (setup.flags & kSetupFourInks) ? 4 : 3;
  t.setup_flags = setup.flags;
  t.size = cube.size;
  t.cells = cells;
  // This changes the program's shared colorimetry, and a failed build does not put the old values
  // back.
  colorimetry.red = cube.display[0];
  colorimetry.green = cube.display[1];
  colorimetry.blue = cube.display[2];
  colorimetry.white = cube.display[3];
  if (!build_rgb_xyz_matrix()) {
    DisposePtr(block);
    return false;
  }
  build_corners(t, cube);
  build_output(t, cube);
  build_indices(t);
  build_limits(t, setup);
  const bool own = (setup.flags & kSetupInkOwnCurves) != 0;
  for (int i = 0; i < 4; ++i) {
    const int from = own && i < t.inks ? i : 0;
    // Negative coverage becomes 0, which keeps the corner weights in inks_to_rgb_one within their
    // 15-bit scale.
    for (int v = 0; v < 256; ++v) t.coverage[i][v] = std::clamp<SInt16>(setup.coverage[from * 256 + v], 0, 32767);
  }
  build_curves(t, setup);
  pass_cells_through_curves(t);
  separation_tables_in_use = &t;
  return true;
}

// May be called with nothing built. It does not free the cells, so the owner calls it before
// disposing the cube they lie in.
void dispose_separation_tables() {
  if (!separation_tables_in_use) return;
  separation_tables_in_use->~SeparationTables();
  DisposePtr(reinterpret_cast<Ptr>(separation_tables_in_use));
  separation_tables_in_use = nullptr;
}
