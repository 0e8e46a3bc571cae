/*
 * Copies a floater's outlines to its transformed copy, moves them with the caller's map and,
 * unless the mask is kept, renders the mask from them again.
 */
#include "picture/transform_outlines.h"

#include "picture/picture_clients.h"
#include "picture/picture_record.h"
#include "selection/model/outline.h"
#include "selection/model/outline_transform.h"

void turn_outline_list(ListHead* list, const OutlineTurn& t) {
  // The matrix is a global that transform_outline_list works from, so all eight fields are set
  // before the call.
  current_outline_matrix.a = t.m11;
  current_outline_matrix.b = t.m12;
  current_outline_matrix.c = t.m21;
  current_outline_matrix.d = t.m22;
  current_outline_matrix.px = t.old_x;
  current_outline_matrix.py = t.old_y;
  current_outline_matrix.tx = t.new_x;
  current_outline_matrix.ty = t.new_y;
  transform_outline_list(list);
}

void carry_outlines_with(PictureRecord* from, PictureRecord* to, Boolean keep_mask, void (*map)(ListHead*, void*),
                         void* context, Boolean limit_to_radius) {
  Rect m{0, 0, to->height, to->width};
  if (from->outlines.next && !list_is_empty(&from->outlines)) {
    // A null next marks a list head never initialised, which cannot be copied into yet.
    if (!to->outlines.next) list_init(&to->outlines);
    copy_outline_list(&to->outlines, &from->outlines);
    map(&to->outlines, context);
    update_outline_list_bounds(&to->outlines);
    to->is_feathered = from->is_feathered;
    to->feather_radius_fixed = from->feather_radius_fixed;
    to->feather_limit = limit_to_radius ? from->feather_radius_fixed : from->feather_limit;
    if (!keep_mask) {
      to->mask_bounds = m;
      mask_rebuilt_from_outlines(to);
      m = to->mask_bounds;
      // When rendering leaves empty bounds, the whole floater is used instead.
      if (m.bottom <= m.top || m.right <= m.left) m = Rect{0, 0, to->height, to->width};
      to->outlines_changed = false;
    }
  }
  to->mask_from_outlines = true;
  to->mask_made_otherwise = false;
  to->mask_bounds = m;
}
