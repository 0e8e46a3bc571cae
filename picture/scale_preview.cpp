/*
 * Works out the rectangle that results from dragging one handle of the scale preview. Each call
 * starts from the rectangle it is given and returns a changed copy, so dx and dy are measured from
 * that rectangle. Corners move two edges; edge handles move one and, when proportional, spread the
 * other dimension evenly about its middle.
 */
#include "picture/scale_preview.h"

ScalePreview scale_preview_dragged(const ScalePreview& s, int handle, double dx, double dy, bool proportional,
                                   bool about_centre, double scale_ratio) {
  ScalePreview q = s;
  if (handle < 4) {
    const double sx = (handle == 1 || handle == 2) ? 1 : -1;  // the corner's side: right or left
    const double sy = (handle >= 2) ? 1 : -1;                  // bottom or top
    if (proportional) {
      // Movements along the corner's diagonal keep the ratio.
      const double diagonal = sx * sy;
      // The longer side leads. With a ratio of 2, dragging the top-right corner by dx 10 gives dy
      // -5, so the top edge rises.
      if (s.width() >= s.height())
        dy = diagonal * dx / scale_ratio;
      else
        dx = diagonal * dy * scale_ratio;
    }
    (sx > 0 ? q.right : q.left) += dx;
    (sy > 0 ? q.bottom : q.top) += dy;
    if (about_centre) {
      (sx > 0 ? q.left : q.right) -= dx;
      (sy > 0 ? q.top : q.bottom) -= dy;
    }
    return q;
  }
  const bool vertical_edge = handle >= 6;            // right or left: moves across
  const double side = (handle == 5 || handle == 6) ? 1 : -1;  // bottom, right grow outward with +
  const double move = vertical_edge ? dx : dy;
  // Dragging about the centre moves both edges, so the size changes by twice the movement.
  double grow = side * move * (about_centre ? 2 : 1);
  if (vertical_edge) {
    q.right += side > 0 ? move : 0;
    q.left += side < 0 ? move : 0;
    if (about_centre) (side > 0 ? q.left : q.right) -= move;
    if (proportional) {
      const double along = grow / scale_ratio;
      q.top -= along / 2;
      q.bottom += along / 2;
    }
  } else {
    q.bottom += side > 0 ? move : 0;
    q.top += side < 0 ? move : 0;
    if (about_centre) (side > 0 ? q.top : q.bottom) -= move;
    if (proportional) {
      const double along = grow * scale_ratio;
      q.left -= along / 2;
      q.right += along / 2;
    }
  }
  return q;
}

