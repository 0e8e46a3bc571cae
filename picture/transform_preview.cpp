/*
 * Draws the XOR preview of a transform, tests hits on its handles and converts points between
 * picture and window. Picture points are doubles; they pass through 16.16 fixed point on the way
 * to whole window pixels.
 */
#include "picture/transform_preview.h"

#include <algorithm>
#include <cmath>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "shell/framework/port_scope.h"

namespace {

Fixed to_fixed(double v) {
  const double f = std::trunc(v * 65536.0 + 0.5);
  // Written as a negated comparison so that NaN also lands here. Both limits are needed because
  // converting an out-of-range double to an integer is undefined.
  if (!(f > -2147483648.0)) return Fixed(0x80000000);
  if (f >= 2147483647.0) return Fixed(0x7FFFFFFF);
  return Fixed(f);
}

}  // namespace

// FixATan2 takes x before y, the reverse of this function's order.
double fixed_atan2(double dy, double dx) { return FixATan2(to_fixed(dx), to_fixed(dy)) / 65536.0; }
// FracSin returns a 2.30 fraction; shifting by 14 makes it 16.16, so 0x40000000 becomes 0x10000,
// which is 1.0.
double fixed_sin(double angle) { return (FracSin(to_fixed(angle)) >> 14) / 65536.0; }
double fixed_cos(double angle) { return (FracCos(to_fixed(angle)) >> 14) / 65536.0; }

void invert_distort_handle(FixedPoint w) {
  // Adding half before the shift rounds to the nearest pixel: 10.5 becomes 11, and the square then
  // covers pixels 9 to 13.
  const SInt16 h = SInt16((w.x + 0x8000) >> 16), v = SInt16((w.y + 0x8000) >> 16);
  const Rect r{SInt16(v - 2), SInt16(h - 2), SInt16(v + 3), SInt16(h + 3)};
  InvertRect(&r);
}

FixedPoint picture_to_window_fixed(const PictureRecord* picture, PicturePoint p) {
  // Kept well inside 16.16 so the view mapping's sums cannot overflow.
  const double x = std::clamp(p.x, -16000.0, 16000.0), y = std::clamp(p.y, -16000.0, 16000.0);
  return image_fixed_to_window_fixed(picture, FixedPoint{to_fixed(x), to_fixed(y)});
}

Boolean handle_hit(const PictureRecord* picture, PicturePoint at, Point wp) {
  const FixedPoint w = picture_to_window_fixed(picture, at);
  // The rounding and bounds must match invert_distort_handle, or clicks would miss the square as
  // drawn.
  const SInt16 h = SInt16((w.x + 0x8000) >> 16), v = SInt16((w.y + 0x8000) >> 16);
  return wp.v >= v - 2 && wp.v < v + 3 && wp.h >= h - 2 && wp.h < h + 3;
}

void draw_quad_preview(const PictureRecord* picture, const PicturePoint corners[4], const PicturePoint* extra,
                       SInt16 extra_count) {
  if (!picture || !picture->window) return;
  PortScope port(picture->window);
  for (int i = 0; i < 4; ++i) invert_distort_handle(picture_to_window_fixed(picture, corners[i]));
  for (int i = 0; i < extra_count; ++i) invert_distort_handle(picture_to_window_fixed(picture, extra[i]));
  PenNormal();
  PenMode(patXor);
  auto at = [&](int i) {
    // The mask turns index 4 into corner 0, which closes the outline.
    const FixedPoint w = picture_to_window_fixed(picture, corners[i & 3]);
    return Point{SInt16((w.y + 0x8000) >> 16), SInt16((w.x + 0x8000) >> 16)};
  };
  Point p = at(0);
  MoveTo(p.h, p.v);
  for (int i = 1; i <= 4; ++i) {
    p = at(i);
    LineTo(p.h, p.v);
  }
  PenNormal();
}

PicturePoint mouse_in_picture(const PictureRecord* picture) {
  PortScope port(picture->window);
  Point m;
  // GetMouse answers in the current port's coordinates, so the picture's port must be set first.
  GetMouse(&m);
  const FixedPoint f = window_to_image_fixed(picture, m);
  return PicturePoint{f.x / 65536.0, f.y / 65536.0};
}

Point window_point_of(const PictureRecord* picture, Point global) {
  PortScope port(picture->window);
  GlobalToLocal(&global);
  return global;
}
