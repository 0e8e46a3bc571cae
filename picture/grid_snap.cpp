#include "picture/grid_snap.h"

#include <cmath>

#include "picture/grid.h"

namespace {

// The nearest line at offset + spacing x n, halves toward zero. Spacings are
// held in pixels whatever unit the dialog shows them in.
Fixed snap_axis(Fixed v, double offset, double spacing) {
  const double t = (double(v) / 65536.0 - offset) / spacing;
  const double n = t >= 0 ? std::ceil(t - 0.5) : std::floor(t + 0.5);
  const double s = std::trunc((offset + spacing * n) * 65536.0 + 0.5);
  return s >= 2147483647.0 ? Fixed(0x7FFFFFFF) : s <= -2147483648.0 ? Fixed(0x80000000) : Fixed(s);
}

}  // namespace

void snap_to_grid(FixedPoint* point) {
  const GridSettings& g = grid_settings;
  if (!grid_shown || g.kind == 4) return;
  if ((g.kind == 1 || g.kind == 2) && g.spacing_h > 0) point->x = snap_axis(point->x, g.offset_h, g.spacing_h);
  if ((g.kind == 1 || g.kind == 3) && g.spacing_v > 0) point->y = snap_axis(point->y, g.offset_v, g.spacing_v);
}
