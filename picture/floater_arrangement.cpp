#include "picture/floater_arrangement.h"

#include <algorithm>
#include <vector>

#include "picture/canvas_scroll.h"
#include "picture/floater_bounds.h"
#include "picture/floater_list_refresh.h"
#include "picture/floater_record_groups.h"
#include "picture/floater_rows.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/undo_level.h"
#include "resources/resource_ids.h"
#include "shell/framework/program_hooks.h"

namespace {

void invalidate_selection(PictureRecord* p) { invalidate_window_rect(p, &p->selection_window_rect); }

// Every group of the picture takes its members' bounds again (a member left
// or joined it).
void update_all_group_bounds(PictureRecord* p) {
  for (ListHead* l = p->floaters.next; l != &p->floaters; l = l->next)
    if (picture_of_link(l)->is_group) compute_group_bounds(picture_of_link(l));
}

void finish_restack(PictureRecord* p) {
  invalidate_selection(p);
  rebuild_floater_list();
}

void move_to_top_level(PictureRecord* p, PictureRecord* f, bool front) {
  ListHead* from = list_holding_floater(p, f);
  if (!from) return;
  list_unlink(&f->link);
  list_insert_after(front ? p->floaters.prev : &p->floaters, &f->link);
  if (from != &p->floaters) update_all_group_bounds(p);
  finish_restack(p);
}

void unmark_list(ListHead* head, SInt16 level) {
  if (!head->next) return;
  for (ListHead* l = head->prev; l != head; l = l->prev) {
    PictureRecord* f = picture_of_link(l);
    f->marked = false;
    if (f->is_group && level + 1 < kFloaterWalkLevels) unmark_list(&f->floaters, SInt16(level + 1));
  }
}

void offset_tree(PictureRecord* f, SInt16 dh, SInt16 dv, SInt16 level) {
  f->selection_rect.top = SInt16(f->selection_rect.top + dv);
  f->selection_rect.bottom = SInt16(f->selection_rect.bottom + dv);
  f->selection_rect.left = SInt16(f->selection_rect.left + dh);
  f->selection_rect.right = SInt16(f->selection_rect.right + dh);
  if (!f->is_group || !f->floaters.next || level + 1 >= kFloaterWalkLevels) return;
  for (ListHead* l = f->floaters.next; l != &f->floaters; l = l->next)
    offset_tree(picture_of_link(l), dh, dv, SInt16(level + 1));
}

}  // namespace

Boolean floaters_overlap(const PictureRecord* a, const PictureRecord* b) {
  const Rect& r = a->selection_rect;
  const Rect& o = b->selection_rect;
  return r.left < o.right && r.top < o.bottom && o.left < r.right && o.top < r.bottom;
}

void bring_floater_forward(PictureRecord* f) {
  PictureRecord* p = current_picture;
  ListHead* head = list_holding_floater(p, f);
  if (!head) return;
  ListHead* after = head->prev;  // nothing overlaps: the end of its own list
  for (ListHead* l = f->link.next; l != head; l = l->next)
    if (floaters_overlap(f, picture_of_link(l))) {
      after = l;
      break;
    }
  if (after != &f->link) {
    list_unlink(&f->link);
    list_insert_after(after, &f->link);
  }
  finish_restack(p);
}

void send_floater_backward(PictureRecord* f) {
  PictureRecord* p = current_picture;
  ListHead* head = list_holding_floater(p, f);
  if (!head) return;
  ListHead* before = head->next;  // nothing overlaps: the start of its own list
  for (ListHead* l = f->link.prev; l != head; l = l->prev)
    if (floaters_overlap(f, picture_of_link(l))) {
      before = l;
      break;
    }
  if (before != &f->link) {
    list_unlink(&f->link);
    list_insert_after(before->prev, &f->link);
  }
  finish_restack(p);
}

void bring_floater_to_front(PictureRecord* f) { move_to_top_level(current_picture, f, true); }
void send_floater_to_back(PictureRecord* f) { move_to_top_level(current_picture, f, false); }

void group_selected_floaters() {
  PictureRecord* p = current_picture;
  if (!p || !p->current_floater) return;
  std::vector<PictureRecord*> chosen;
  for (PictureRecord* f : floater_list_rows(p))
    if (f->marked) chosen.push_back(f);
  if (chosen.empty()) return;
  // A row listed below its own selected group goes with the group.
  std::vector<PictureRecord*> members;
  for (PictureRecord* f : chosen) {
    bool inside = false;
    for (PictureRecord* g : members)
      if (g->is_group && list_holding_floater(g, f)) inside = true;
    if (!inside) members.push_back(f);
  }
  SInt16 level = 0;
  if (!list_holding_floater(p, members.front(), &level)) return;
  for (PictureRecord* m : members)
    if (m->is_group && !floater_nesting_fits(m, SInt16(level + 1))) return;  // the tree would grow too deep

  PictureRecord* g = new_floater_record(0, 0);
  if (!g) return;
  g->is_group = true;
  g->group_open = true;
  g->floater_opacity = 0xFFFF;  // opaque, as the palette shows a new group
  g->marked = true;
  name_from_format(g, res::message::group_name, floater_name_counter);
  ++floater_name_counter;

  // The group first takes the topmost member's place, so that the place
  // holds even when the member's neighbour joins the group too.
  list_insert_after(members.front()->link.prev, &g->link);
  // Rows run topmost first; appending from the last keeps the drawing order.
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    PictureRecord* m = *it;
    list_unlink(&m->link);
    list_insert_after(g->floaters.prev, &m->link);
    m->marked = false;
  }
  update_all_group_bounds(p);  // the new group, and the groups that gave up members

  const Rect old_window = grown_rect(p->selection_window_rect, 1);
  if (p->current_floater && p->current_floater != g) p->current_floater->marked = false;
  p->current_floater = g;
  p->marked = true;
  p->floater_selected = true;
  p->is_masked = false;
  p->is_mask_inverted = false;
  p->selection_rect = g->selection_rect;
  map_selection_to_window(p);
  const Rect new_window = grown_rect(p->selection_window_rect, 1);
  invalidate_window_rect(p, &old_window);
  invalidate_window_rect(p, &new_window);
  menus_changed();
  refresh_floater_palette(true);
}

void ungroup_floater() {
  PictureRecord* p = current_picture;
  if (!p || !p->current_floater || !p->current_floater->is_group) return;
  PictureRecord* g = p->current_floater;
  {
    RecordingPaused paused;
    deselect_picture(p);
  }
  invalidate_selection(p);
  ListHead* after = g->link.prev;
  list_unlink(&g->link);
  while (g->floaters.next && !list_is_empty(&g->floaters)) {
    PictureRecord* m = picture_of_link(g->floaters.next);
    list_unlink(&m->link);
    list_insert_after(after, &m->link);
    after = &m->link;
    if (m->is_group) {
      compute_group_bounds(m);
    } else {
      Rect b;
      compute_floater_outline_bounds(m, &b);  // brings the outlines' bounds up to date
    }
    m->marked = false;
  }
  if (p->current_floater == g) {  // the deselect left it current
    p->current_floater = nullptr;
    p->floater_selected = false;
  }
  if (undo_target == g) clear_undo();
  dispose_floater_record(g);
  update_all_group_bounds(p);
  rebuild_floater_list();
  refresh_floater_palette(false);
  menus_changed();
}

void offset_floater_tree(PictureRecord* f, SInt16 dh, SInt16 dv) {
  if (f) offset_tree(f, dh, dv, 0);
}

void unmark_group_members(PictureRecord* record) {
  if (record) unmark_list(&record->floaters, 0);
}

void drop_all_floaters() {
  PictureRecord* p = current_picture;
  if (!p) return;
  drop_every_floater(p);
  refresh_floater_palette(false);  // no current floater: the pop-ups go inactive
  invalidate_floater_list();
  rebuild_floater_list();
  menus_changed();
}
