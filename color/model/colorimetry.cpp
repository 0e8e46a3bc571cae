/*
 * Derives the RGB to XYZ matrix from the primaries and white in the shared state, inverts it, and
 * converts colours with the pair. Both matrices start as zeros, so build_rgb_xyz_matrix has to
 * succeed before either conversion gives meaningful results.
 */
#include "color/model/colorimetry.h"

ColorimetryState colorimetry;

// m and out must be different arrays: later lines still read m after out is partly written.
Boolean invert_matrix3(const Matrix3 m, Matrix3 out) {
  const long double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const long double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const long double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const long double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (det > colorimetry.det_min && det < colorimetry.det_max) return false;
  // The adjugate (transposed cofactors) over the determinant.
  out[0][0] = c00 / det;
  out[1][0] = c01 / det;
  out[2][0] = c02 / det;
  out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return true;
}

Boolean build_rgb_xyz_matrix() {
  ColorimetryState& c = colorimetry;
  const long double xr = c.red.x, yr = c.red.y, xg = c.green.x, yg = c.green.y, xb = c.blue.x, yb = c.blue.y;
  const long double xw = c.white.x, yw = c.white.y;
  // k is the factor shared by sr, sg and sb, which scale the primaries so that R = G = B = 1
  // yields the white point at its own luminance.
  const long double k = c.white.Y / (((yg - yb) * xr + (yb - yr) * xg + (yr - yg) * xb) * yw);
  const long double sr = k * ((yg - yb) * xw - (xg - xb) * yw + xg * yb - xb * yg);
  const long double sg = k * ((yb - yr) * xw - (xb - xr) * yw - xr * yb + xb * yr);
  const long double sb = k * ((yr - yg) * xw - (xr - xg) * yw + xr * yg - xg * yr);
  long double (&m)[3][3] = c.rgb_to_xyz;
  m[0][0] = sr * xr, m[0][1] = sg * xg, m[0][2] = sb * xb;
  m[1][0] = sr * yr, m[1][1] = sg * yg, m[1][2] = sb * yb;
  // The Z row uses z = 1 - x - y; the default red gives 1 - 0.607 - 0.348 = 0.045.
  m[2][0] = sr * (1 - xr - yr), m[2][1] = sg * (1 - xg - yg), m[2][2] = sb * (1 - xb - yb);
  return invert_matrix3(m, c.xyz_to_rgb);
}

Yxy rgb_to_yxy(long double r, long double g, long double b) {
  const auto& m = colorimetry.rgb_to_xyz;
  const long double X = m[0][0] * r + m[0][1] * g + m[0][2] * b;
  const long double Y = m[1][0] * r + m[1][1] * g + m[1][2] * b;
  const long double Z = m[2][0] * r + m[2][1] * g + m[2][2] * b;
  const long double s = X + Y + Z;
  // Black has no chromaticity; y = 0 here makes yxy_to_rgb return black again.
  if (s == 0) return Yxy{Y, 0, 0};
  return Yxy{Y, X / s, Y / s};
}

void yxy_to_rgb(const Yxy& c, long double* r, long double* g, long double* b) {
  if (c.Y == 0 || c.y == 0) {
    // No light (or no chromaticity to scale by): black.
    *r = *g = *b = 0;
    return;
  }
  const long double X = c.x * c.Y / c.y, Y = c.Y, Z = (1 - c.x - c.y) * c.Y / c.y;
  const auto& m = colorimetry.xyz_to_rgb;
  *r = m[0][0] * X + m[0][1] * Y + m[0][2] * Z;
  *g = m[1][0] * X + m[1][1] * Y + m[1][2] * Z;
  *b = m[2][0] * X + m[2][1] * Y + m[2][2] * Z;
}
