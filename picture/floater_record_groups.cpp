/*
 * Walks a group depth first and writes each selection_rect after its members' bounds are known, so
 * a nested group's new rectangle feeds into its parent's.
 */
#include "picture/floater_record_groups.h"

#include <algorithm>

#include "picture/floater_bounds.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"

namespace {

void group_bounds(PictureRecord* g, SInt16 level) {
  if (!g->is_group || !g->floaters.next || list_is_empty(&g->floaters)) return;
  bool any = false;
  Rect u{};
  for (ListHead* l = g->floaters.next; l != &g->floaters; l = l->next) {
    PictureRecord* m = picture_of_link(l);
    Rect b;
    if (m->is_group) {
      // A damaged tree deeper than the walk keeps the bounds it has.
      if (level + 1 < kFloaterWalkLevels) group_bounds(m, SInt16(level + 1));
      b = m->selection_rect;
    } else {
      compute_floater_outline_bounds(m, &b);
    }
    if (!any) {
      // The first member replaces the zeroed u, which would otherwise stretch the union to 0,0;
      // members at 10..20 and 15..40 give 10..40.
      u = b;
      any = true;
    } else {
      u.top = std::min(u.top, b.top);
      u.left = std::min(u.left, b.left);
      u.bottom = std::max(u.bottom, b.bottom);
      u.right = std::max(u.right, b.right);
    }
  }
  if (any) g->selection_rect = u;
}

}  // namespace

void compute_group_bounds(PictureRecord* group) {
  if (group) group_bounds(group, 0);
}
