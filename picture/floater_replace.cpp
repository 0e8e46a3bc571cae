#include "picture/floater_replace.h"

#include "picture/canvas_scroll.h"
#include "picture/floater_rows.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/selection_tools.h"
#include "picture/undo_level.h"
#include "shell/framework/program_hooks.h"

namespace {

bool has_outlines(const PictureRecord* f) { return f->outlines.next && !list_is_empty(&f->outlines); }

}  // namespace

Boolean floater_keeps_pixel_mask(const PictureRecord* f) {
  return has_outlines(f) ? f->outlines_changed : f->is_masked;
}

void save_floater_for_transform(PictureRecord* picture) {
  save_floater_for_undo(picture);
  save_friskets_for_undo(picture);
  undo_saved_bounds = picture->selection_rect;
  switch_to_selection_tool();
}

Boolean transform_size_fits(SInt32 height, SInt32 width) {
  return height >= 1 && width >= 1 && height <= 32767 && width <= 32767;
}

void replace_transformed_floater(PictureRecord* p, PictureRecord* old, PictureRecord* r, const Rect& bounds,
                                 Boolean keep_mask) {
  invalidate_floater_area();
  const Rect old_window = grown_rect(p->selection_window_rect, 1);
  ListHead* holder = list_holding_floater(p, old);
  ListHead* before = holder ? old->link.prev : p->floaters.prev;
  if (holder) list_unlink(&old->link);
  list_insert_after(before, &r->link);
  r->floater_opacity = old->floater_opacity;
  r->is_feathered = old->is_feathered;
  r->feather_radius_fixed = old->feather_radius_fixed;
  r->feather_limit = old->feather_limit;
  r->composite_method = old->composite_method;
  for (int i = 0; i <= old->picture_name[0]; ++i) r->picture_name[i] = old->picture_name[i];
  r->is_masked = true;
  r->mask_limit_on = false;
  r->mask_limit_outside = false;
  r->marked = true;
  r->is_mask_inverted = has_outlines(old) ? old->is_mask_inverted : !(keep_mask && !old->is_mask_inverted);
  r->selection_rect = bounds;
  const bool was_target = undo_target == old;
  if (was_target) undo_target = nullptr;  // the level now belongs to the new floater
  dispose_floater_record(old);
  if (was_target) undo_target = r;
  p->current_floater = r;
  p->selection_rect = bounds;
  log_selection_rect("transformed", bounds);
  map_selection_to_window(p);
  invalidate_window_rect(p, &old_window);
  const Rect now = grown_rect(p->selection_window_rect, 1);
  invalidate_window_rect(p, &now);
  p->changed = true;
  menus_changed();
}

CountedWhileFilled::CountedWhileFilled(PictureRecord* f) : floater_(f) {
  ensure_open_pictures_list();
  list_insert_after(open_pictures.prev, &f->link);
}

CountedWhileFilled::~CountedWhileFilled() { list_unlink(&floater_->link); }
