// Bounds in 16.16 fixed point: minimum first coordinate, minimum second,
// maximum first, maximum second. Points are two 16.16 values in the same
// order.
#pragma once
#include "platform/base/mactypes.h"

struct FixedBounds {
  Fixed min1, min2, max1, max2;
};
struct FixedPoint2 {
  Fixed c1, c2;
};

// Minima at the largest value and maxima at the smallest, so that the
// first union gives the rectangle added.
void empty_bounds(FixedBounds* b);
void union_bounds(const FixedBounds* b, FixedBounds* into);
// Edges included.
bool rect_contains_point(const FixedPoint2* p, const FixedBounds* b);
bool rect_contains_rect(const FixedBounds* inner, const FixedBounds* outer);
