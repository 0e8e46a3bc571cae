/*
 * Moves, scales and rotates outlines in place, taking holes along with their parents and keeping
 * bounds in step with the points. transform_outline_list reads the shared current_outline_matrix,
 * which must be set before the call.
 */
#include "selection/model/outline_transform.h"

#include "platform/osutils/fixmath.h"

OutlineMatrix current_outline_matrix;

namespace {

template <class F>
void map_tree(OutlineRecord* o, F&& f) {
  OutlinePoint* p = outline_points(o);
  // The loop includes point_count itself, so the closing point stays equal to the first.
  for (SInt32 k = 0; k <= o->point_count; ++k) f(p[k]);
  update_outline_bounds(o);
  for (OutlineRecord* h : OutlineRange{&o->holes}) map_tree(h, f);
}

}  // namespace

void offset_outline(OutlineRecord* o, Fixed dx, Fixed dy) {
  OutlinePoint* p = outline_points(o);
  for (SInt32 k = 0; k <= o->point_count; ++k) {
    p[k].x += dx;
    p[k].y += dy;
  }
  // A shift moves the bounds by the same amount, so no rescan is needed.
  o->left += dx;
  o->right += dx;
  o->top += dy;
  o->bottom += dy;
  for (OutlineRecord* h : OutlineRange{&o->holes}) offset_outline(h, dx, dy);
}

void move_selected_outlines(ListHead* list, Fixed dx, Fixed dy) {
  for (OutlineRecord* o : OutlineRange{list})
    if (o->flags & kOutlineSelected) offset_outline(o, dx, dy);
}

void transform_outline_list(ListHead* list) {
  const OutlineMatrix m = current_outline_matrix;
  for (OutlineRecord* o : OutlineRange{list})
    map_tree(o, [&](OutlinePoint& p) {
      // Both differences are taken first because p.y still needs the old x. With a = d = 0, b =
      // -1, c = 1 and pivot and destination (10, 10), point (12, 10) goes to (10, 12).
      Fixed x = p.x - m.px, y = p.y - m.py;
      p.x = FixMul(x, m.a) + FixMul(y, m.b) + m.tx;
      p.y = FixMul(x, m.c) + FixMul(y, m.d) + m.ty;
    });
}

void apply_outline_matrix(ListHead* list, Fixed cx, Fixed cy, Fixed sx, Fixed sy, Fixed dx, Fixed dy) {
  for (OutlineRecord* o : OutlineRange{list})
    map_tree(o, [&](OutlinePoint& p) {
      // The centre lands on (dx, dy), so scaling in place needs dx = cx: with both 10 and sx 2, 13
      // becomes 16.
      p.x = FixMul(p.x - cx, sx) + dx;
      p.y = FixMul(p.y - cy, sy) + dy;
    });
}

OutlineRecord* normalize_outline_orientation(OutlineRecord* o) {
  orient_outline_tree(o, 0);
  return nullptr;
}
