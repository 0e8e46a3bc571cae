/*
 * Computes which pixel offsets an ellipse covers by solving its equation for x on each row, centre
 * plus or minus a half width. E folds angle and thinness into one term; at angle 0 and thinness 1
 * the ellipse is a circle.
 */
#include "color/model/kernel_shape.h"

#include <cmath>

void build_kernel_shape(KernelShape* k, float r, float a, float t) {
  *k = KernelShape{};
  const SInt32 R = SInt32(std::floor(r));
  const float s = std::sin(a), c = std::cos(a);
  const float st = s / t;
  const float E = c * c + st * st;
  const float t2 = t * t;
  const float skew = s * c * (1.0f - 1.0f / t2) / E;
  const float r2e = r * r / E;
  const float t2e2 = t2 * E * E;
  bool first = true;
  // Rows with a span are contiguous: what is inside shrinks with |y|.
  for (SInt32 y = -R; y <= R && k->row_count < kMaxKernelRows; ++y) {
    const float yf = float(y);
    const float y2 = yf * yf / t2e2;
    const float inside = r2e - y2;
    if (inside < 0) continue;
    const float centre = yf * skew;
    const float half = std::sqrt(inside);
    const float lo = centre - half, hi = centre + half;
    // Both ends are floored: radius 1 gives spans of 1, 3 and 1 pixels, 5 in all.
    const SInt32 left = SInt32(std::floor(lo)), right = SInt32(std::floor(hi));
    k->rows[k->row_count++] = KernelSpan{SInt16(y), SInt16(left), SInt16(right - left + 1)};
    k->pixel_count += right - left + 1;
    if (first || left < k->leftmost) k->leftmost = SInt16(left);
    if (first || right > k->rightmost) k->rightmost = SInt16(right);
    first = false;
  }
}
