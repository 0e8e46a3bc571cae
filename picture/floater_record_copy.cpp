// Deep copies of floaters and groups, and the Duplicate command.
#include <algorithm>

#include "picture/annotation_tree.h"
#include "picture/canvas_scroll.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/model/outline.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/tool_state.h"

namespace {

// Moves the pixels one row at a time through a single buffer. An empty floater counts as success,
// and a failed read or write ends the loop but still passes end_progress, so the progress display
// is closed either way.
bool copy_leaf_pixels(PictureRecord* from, PictureRecord* to) {
  if (from->width <= 0 || from->height <= 0) return true;
  PixelRow row(from->width);
  if (!row) return false;
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::copying_floater);
  begin_progress(title);
  bool ok = true;
  for (SInt32 y = 0; y < from->height && ok; ++y) {
    ok = tile_grid_read_row(&from->pixel_grid, y, 0, from->width, row.get()) &&
         tile_grid_write_row(&to->pixel_grid, y, 0, to->width, row.get());
    // Progress is a 16.16 fraction: row 49 of 200 gives 50 * 65536 / 200 = 16384, a quarter. The
    // product needs 64 bits once y + 1 reaches 32768.
    update_progress(SInt32(SInt64(y + 1) * 65536 / from->height));
  }
  end_progress();
  return ok;
}

void name_copy(PictureRecord* from, PictureRecord* to) {
  Str255 suffix;
  GetIndString(suffix, res::string_list::message, res::message::copy_suffix);
  // Room for two Pascal strings of the greatest length, 255 bytes each, without their length
  // bytes.
  UInt8 text[255 * 2];
  std::copy(from->picture_name + 1, from->picture_name + 1 + from->picture_name[0], text);
  std::copy(suffix + 1, suffix + 1 + suffix[0], text + from->picture_name[0]);
  set_picture_name(to, text, size_t(from->picture_name[0]) + suffix[0]);
}

// `level` counts the groups above `floater`; a tree deeper than the floater
// walk can follow is refused rather than copied (nor recursed into).
PictureRecord* copy_tree(PictureRecord* floater, SInt16 level) {
  PictureRecord* copy = nullptr;
  if (floater->is_group) {
    // The members would sit one level further down, at kFloaterWalkLevels, which is beyond the
    // walk's reach.
    if (level >= kFloaterWalkLevels - 1) return nullptr;
    // A group has no pixels of its own, hence the 0 by 0 record.
    copy = new_floater_record(0, 0);
    if (!copy) return nullptr;
    copy->is_group = true;
    for (ListHead* l = floater->floaters.next; l && l != &floater->floaters; l = l->next) {
      PictureRecord* m = copy_tree(picture_of_link(l), SInt16(level + 1));
      // One failed member abandons the whole group, so the caller gets a complete copy or null,
      // never part of one.
      if (!m) {
        dispose_floater_record(copy);
        return nullptr;
      }
      // Inserting after the list's last link appends, which keeps the members in their stacking
      // order.
      list_insert_after(copy->floaters.prev, &m->link);
    }
  } else {
    // Height comes before width in this call.
    copy = new_floater_record(floater->height, floater->width);
    if (!copy) return nullptr;
    if (!copy_leaf_pixels(floater, copy)) {
      dispose_floater_record(copy);
      return nullptr;
    }
    copy->is_masked = floater->is_masked;
    copy->is_mask_inverted = floater->is_mask_inverted;
    copy->floater_opacity = floater->floater_opacity;
    copy->mask_limit_on = floater->mask_limit_on;
    copy->mask_limit_outside = floater->mask_limit_outside;
    copy->feather_radius_fixed = floater->feather_radius_fixed;
    copy->feather_limit = floater->feather_limit;
    copy->is_feathered = floater->is_feathered;
    copy->composite_method = floater->composite_method;
    // A null next marks a list head that was never set up, so it is tested before the list is
    // examined.
    if (floater->outlines.next && !list_is_empty(&floater->outlines) &&
        !copy_outline_list(&copy->outlines, &floater->outlines)) {
      dispose_floater_record(copy);
      return nullptr;
    }
    if (floater->annotations.next && !list_is_empty(&floater->annotations)) copy_annotations(copy, floater);
  }
  // The copy lies exactly over its source, and a group takes over its bounds without recalculating
  // them.
  copy->selection_rect = floater->selection_rect;
  name_copy(floater, copy);
  return copy;
}

// Groups above `target` in the document's tree, or -1 when it is not there.
SInt16 levels_above(ListHead* list, const PictureRecord* target, SInt16 level) {
  // The level limit also ends the recursion in a tree nested too deeply; a target below it is
  // reported as not found.
  if (!list->next || level >= kFloaterWalkLevels) return -1;
  for (ListHead* l = list->next; l != list; l = l->next) {
    PictureRecord* r = picture_of_link(l);
    // A top-level floater gives 0; one inside a group that is itself in a top-level group gives 2.
    if (r == target) return level;
    if (r->is_group) {
      SInt16 found = levels_above(&r->floaters, target, SInt16(level + 1));
      if (found >= 0) return found;
    }
  }
  return -1;
}

}  // namespace

// Depth is counted from the given floater, not from its place in the document, so whoever inserts
// the copy must check the nesting there.
PictureRecord* copy_floater(PictureRecord* floater) {
  if (!floater) return nullptr;
  return copy_tree(floater, 0);
}

PictureRecord* insert_floater_copy(PictureRecord* picture) {
  if (!picture || !picture->current_floater) return nullptr;
  PictureRecord* source = picture->current_floater;
  // The copy sits beside its source: refused when that level leaves no
  // room for the copy's own groups within the walk's depth.
  const SInt16 above = levels_above(&picture->floaters, source, 0);
  // A negative result means current_floater is not in this picture's tree, so there is no place to
  // insert beside.
  if (above < 0 || !floater_nesting_fits(source, above)) return nullptr;
  show_watch_cursor();
  PictureRecord* copy = copy_floater(source);
  // Restored before the null test so that a failed copy does not leave the watch showing.
  show_arrow_cursor();
  if (!copy) return nullptr;
  // Linking directly after the source puts the copy in the same group, if there is one. Nothing
  // here makes the copy the current floater.
  list_insert_after(&source->link, &copy->link);
  invalidate_window_rect(picture, &picture->selection_window_rect);
  if (current_tool != kToolFloater) tool_chosen(kToolFloater);
  menus_changed();
  return copy;
}

PictureRecord* duplicate_current_floater(PictureRecord* picture) {
  if (!picture || !picture->current_floater) return nullptr;
  // Undo has to be saved before the tree changes. insert_floater_copy neither saves undo nor sets
  // changed, so its other callers must see to both.
  save_rect_for_undo(picture, &picture->selection_rect);
  PictureRecord* copy = insert_floater_copy(picture);
  if (copy) picture->changed = true;
  return copy;
}
