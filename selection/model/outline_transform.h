// Geometric operations on outline lists: moving, the rotation matrix with
// its pivot, scaling about a centre.
#pragma once
#include "selection/model/outline.h"

// The current outline matrix, set by the picture model before transform_outline_list.
struct OutlineMatrix {
  Fixed a = FIXED_ONE, b = 0, c = 0, d = FIXED_ONE;
  Fixed px = 0, py = 0;  // pivot
  Fixed tx = 0, ty = 0;  // destination
};
extern OutlineMatrix current_outline_matrix;

void offset_outline(OutlineRecord* o, Fixed dx, Fixed dy);
void move_selected_outlines(ListHead* list, Fixed dx, Fixed dy);
void transform_outline_list(ListHead* list);
void apply_outline_matrix(ListHead* list, Fixed cx, Fixed cy, Fixed sx, Fixed sy, Fixed dx, Fixed dy);
OutlineRecord* normalize_outline_orientation(OutlineRecord* o);
