/*
 * Holds the outline tools' shared interaction flags, all clear at start, and walks the current
 * picture's selected outlines with a callback such as nudge_outline, which may answer a
 * replacement.
 */
#include "selection/outline_tools.h"

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "selection/model/outline_transform.h"

FixedPoint nudge_vector = {0, 0};

Boolean freehand_outline_active = false;
Boolean polygon_lasso_active = false;
Boolean reshape_stroke_active = false;
UInt8 outline_marquee_state = 0;
Boolean outline_skew_active = false;
Boolean outline_move_active = false;
Boolean outline_rotate_active = false;
Boolean outline_scale_active = false;
Boolean polygon_lasso_open = false;

void for_each_selected_outline(OutlineRecord* (*fn)(OutlineRecord*)) {
  PictureRecord* p = current_picture;
  if (!p) return;
  for (ListHead* n = p->outlines.prev; n != &p->outlines;) {
    // Read before fn runs, so fn may unlink this outline. If fn answers a replacement, the old
    // record must still be valid, because its flag is cleared afterwards.
    ListHead* before = n->prev;
    OutlineRecord* o = outline_of(n);
    if (o->flags & kOutlineSelected) {
      if (OutlineRecord* r = fn(o); r && r != o) {
        o->flags = UInt16(o->flags & ~kOutlineSelected);
        r->flags = UInt16(r->flags | kOutlineSelected);
      }
    }
    n = before;
  }
}

OutlineRecord* nudge_outline(OutlineRecord* outline) {
  offset_outline(outline, nudge_vector.x, nudge_vector.y);
  return nullptr;
}
