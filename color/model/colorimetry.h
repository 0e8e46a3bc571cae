// The colorimetry of the program's RGB space: the matrix between RGB and
// CIE XYZ from the primaries' chromaticities and the white point, and RGB
// to and from luminance with chromaticity (Y, x, y). Long double throughout.
#pragma once
#include "platform/base/mactypes.h"

using Matrix3 = long double[3][3];

struct Yxy {
  long double Y, x, y;
};

struct ColorimetryState {
  Yxy red{0.24146L, 0.607L, 0.348L};
  Yxy green{0.65814L, 0.278L, 0.598L};
  Yxy blue{0.11966L, 0.144L, 0.063L};
  Yxy white{1.02568L, 0.313L, 0.329L};
  long double det_max = 0.0001L, det_min = -0.0001L;
  long double rgb_to_xyz[3][3] = {};  // rows X, Y, Z; columns R, G, B
  long double xyz_to_rgb[3][3] = {};
};

extern ColorimetryState colorimetry;

// Computes the matrix and its inverse; false when it cannot be inverted.
Boolean build_rgb_xyz_matrix();
// False, writing nothing, when the determinant lies strictly between the bounds.
Boolean invert_matrix3(const Matrix3 m, Matrix3 out);
Yxy rgb_to_yxy(long double r, long double g, long double b);
void yxy_to_rgb(const Yxy& c, long double* r, long double* g, long double* b);
