/*
 * Accumulates rectangles and tests containment: empty_bounds prepares the target, then
 * union_bounds widens it by one rectangle per call.
 */
#include "shell/framework/fixed_bounds.h"

#include <algorithm>

void empty_bounds(FixedBounds* b) {
  b->min1 = b->min2 = Fixed(0x7FFFFFFF);
  b->max1 = b->max2 = Fixed(0x80000001);
}

void union_bounds(const FixedBounds* b, FixedBounds* into) {
  into->min1 = std::min(into->min1, b->min1);
  into->min2 = std::min(into->min2, b->min2);
  into->max1 = std::max(into->max1, b->max1);
  into->max2 = std::max(into->max2, b->max2);
}

bool rect_contains_point(const FixedPoint2* p, const FixedBounds* b) {
  return p->c1 >= b->min1 && p->c1 <= b->max1 && p->c2 >= b->min2 && p->c2 <= b->max2;
}

// A rectangle fresh from empty_bounds passes as inside practically any outer one, as its minima
// are huge and its maxima tiny.
bool rect_contains_rect(const FixedBounds* inner, const FixedBounds* outer) {
  return inner->min1 >= outer->min1 && inner->max1 <= outer->max1 && inner->min2 >= outer->min2 &&
         inner->max2 <= outer->max2;
}
