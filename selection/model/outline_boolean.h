// Booleans on outline trees: the crossings of two trees are threaded into
// both contours, and the result contours are traced from crossing to crossing.
#pragma once
#include "selection/model/outline.h"

// One end of a crossing, kept in the work list of the contour it lies on.
struct IntersectionNode {
  ListHead links;
  Fixed x, y;
  Fixed t;                  // along the segment, 0 to below 1
  SInt32 segment;           // k: from point k to point k + 1
  OutlineRecord* owner;
  SInt16 kind;              // 0..3
  bool visited;
  IntersectionNode* partner;
};

// Mode 1 adds `added` to the selected outlines of `list`, mode 2 cuts it out
// of them; the results (selected) go to `dst`, which is emptied first.
bool combine_outlines(ListHead* list, OutlineRecord* added, int mode, ListHead* dst);

// Op 1: a minus b; 2: b minus a; 3: union; other: intersection. `crossed`
// tells whether any two contours met. Both trees are left as they were.
bool outline_boolean(int op, OutlineRecord* a, OutlineRecord* b, ListHead* result, bool* crossed);

void clear_outline_work_list(OutlineRecord* o);
