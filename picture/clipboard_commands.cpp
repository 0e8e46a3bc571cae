/*
 * Moves pixels and floaters between the current picture and clipboard_floater, the program's own
 * clipboard. Copying builds a complete new floater, from the current floater or from the selected
 * pixels, before the old clipboard is given up. Cutting is a copy followed by removal, so it
 * depends on the copy's result, while clearing leaves the clipboard alone. Pasting works on a
 * duplicate, or copies the rows into a new picture, so the clipboard can be pasted again.
 */
#include "picture/clipboard_commands.h"

#include <algorithm>
#include <cstring>

#include "picture/canvas_scroll.h"
#include "picture/clipboard.h"
#include "picture/floater_arrangement.h"
#include "picture/floater_palette.h"
#include "picture/floater_record_groups.h"
#include "picture/picture_clients.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/new_picture_defaults.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"
#include "shell/framework/tool_state.h"

namespace {

// The new clipboard floater replaces the old only once it exists, and only
// then is the system clipboard emptied: a failed copy leaves both as they were.
void replace_clipboard(PictureRecord* f) {
  dispose_floater_record(clipboard_floater);
  clipboard_floater = f;
  clear_system_scrap();
  // The count is taken after the clearing; otherwise check_scrap_changed would see the program's
  // own clearing as another program's change and import the scrap.
  remember_scrap_count();
}

// Returns a new floater that the caller owns, or null. Memory failures are reported here, so
// copy_selection shows no second message; an empty outline area or a rectangle outside the picture
// fails silently.
PictureRecord* copy_pixels(PictureRecord* p, Boolean rectangular) {
  Rect rect = p->selection_rect;
  Fixed limit = 0;
  if (!rectangular) {
    FloatArea area;
    if (!outline_float_area(p, &area)) return nullptr;
    rect = area.rect;
    limit = area.feather_limit;
    // For outlines even a plain copy changes the picture's selection rectangle, so its window
    // rectangle is mapped again. A rectangular selection is clipped in the local rect only.
    p->selection_rect = rect;
    map_selection_to_window(p);
  } else if (!clip_to_record(p, &rect)) {
    return nullptr;
  }
  const SInt16 h = SInt16(rect.bottom - rect.top), w = SInt16(rect.right - rect.left);
  // The row buffer comes before the floater, so that its failure leaves nothing to dispose of.
  PixelRow row(w);
  if (!row) {
    show_message(res::message::out_of_memory);
    return nullptr;
  }
  PictureRecord* f = new_floater_record(h, w);
  if (!f) {
    show_message(res::message::no_memory_for_floater);
    return nullptr;
  }
  f->is_masked = false;
  f->is_mask_inverted = false;
  // The floater remembers where in the picture it came from; pasting takes its size from this
  // rectangle and moves it from there.
  f->selection_rect = rect;
  if (!copy_rect_into_floater(p, f, rect, row.get())) {
    dispose_floater_record(f);
    show_message(res::message::out_of_memory);
    return nullptr;
  }
  if (!rectangular) {
    copy_selected_outlines_into(p, f, rect);
    f->is_masked = true;
  }
  name_from_format(f, res::message::floater_name, floater_name_counter);
  // The number advances only once the pixels and outlines are in, so a failed copy uses up no
  // name.
  ++floater_name_counter;
  f->pixels_per_unit = p->pixels_per_unit;
  f->resolution_unit = p->resolution_unit;
  f->width_unit = p->width_unit;
  f->height_unit = p->height_unit;
  // A rectangle has hard edges, so its feather fields are zeroed whatever the picture holds.
  // Outlines take the limit that outline_float_area worked out, not a field of the picture.
  f->is_feathered = rectangular ? false : p->is_feathered;
  f->feather_radius_fixed = rectangular ? 0 : p->feather_radius_fixed;
  f->feather_limit = rectangular ? 0 : limit;
  f->floater_opacity = 0xFFFF;
  return f;
}

// Cut and Clear of pixels: the rectangle (the rendered mask's for outlines)
// takes the paper colour, colour bits only, through the mask for outlines.
void fill_selection_with_paper(PictureRecord* p, Boolean rectangular) {
  if (!rectangular) {
    p->selection_rect = p->mask_bounds;
    map_selection_to_window(p);
  }
  Rect rect = p->selection_rect;
  if (!clip_to_record(p, &rect)) return;
  // The undo copy must be taken before the fill overwrites the pixels, and it covers the same
  // clipped rectangle.
  save_rect_for_undo(p, &rect);
  if (rectangular)
    fill_image_rect(p, &rect, p->picture_paper_color, false, true);
  else
    fill_rect_through_mask(p, &rect, p->picture_paper_color, false, true);
  invalidate_window_rect(p, &p->selection_window_rect);
}

}  // namespace

// The floater flag alone is not enough: without a current floater the selection is copied as
// pixels.
Boolean copy_selection(PictureRecord* p) {
  Boolean rectangular = false, floater = false;
  if (!p || !get_selection_kind(p, &rectangular, &floater)) return false;
  PictureRecord* f = nullptr;
  if (floater && p->current_floater) {
    f = copy_floater(p->current_floater);
    if (!f) show_message(res::message::out_of_memory);
  } else {
    f = copy_pixels(p, rectangular);
  }
  if (!f) return false;
  replace_clipboard(f);
  return true;
}

Boolean cut_selection(PictureRecord* p) {
  Boolean rectangular = false, floater = false;
  if (!p || !get_selection_kind(p, &rectangular, &floater)) return false;
  RecordingPaused paused;
  // Nothing is taken away that the clipboard did not receive.
  if (!copy_selection(p)) {
    menus_changed();
    return false;
  }
  if (floater && p->current_floater) {
    // The area is invalidated while the floater is still current; once it is deleted, its place is
    // no longer known here.
    invalidate_current_floater(p);
    delete_current_floater(p);
  } else {
    fill_selection_with_paper(p, rectangular);
  }
  p->changed = true;
  deselect_picture(p);
  if (floater) refresh_floater_palette(true);
  menus_changed();
  return true;
}

// The selection stays, and a floater is recoloured with the paper colour rather than deleted,
// unlike in cut_selection.
void clear_selection(PictureRecord* p) {
  Boolean rectangular = false, floater = false;
  if (!p || !get_selection_kind(p, &rectangular, &floater)) return;
  RecordingPaused paused;
  if (floater && p->current_floater) {
    save_floater_for_undo(p);
    fill_floater_colour(p, p->picture_paper_color);
    invalidate_current_floater(p);
  } else {
    fill_selection_with_paper(p, rectangular);
    p->changed = true;
  }
  menus_changed();
}

Boolean paste_clipboard() {
  PictureRecord* p = current_picture;
  if (!p) return false;
  RecordingPaused paused;
  // The old selection and current floater are let go before the clipboard is looked at, so they
  // are gone even when false is returned.
  deselect_picture(p);
  if (p->current_floater) p->current_floater->marked = false;
  p->current_floater = nullptr;
  p->is_masked = false;
  p->is_mask_inverted = false;
  if (!clipboard_floater) {
    menus_changed();
    return false;
  }
  show_watch_cursor();
  PictureRecord* copy = copy_floater(clipboard_floater);
  show_arrow_cursor();
  if (!copy) {
    show_message(res::message::out_of_memory);
    menus_changed();
    return false;
  }
  copy->marked = true;
  p->current_floater = copy;
  // The list head's prev is the last entry, so the pasted floater goes to the end of the list.
  list_insert_after(p->floaters.prev, &copy->link);
  // A group's bounds are worked out first because its height and width are read from
  // selection_rect below.
  if (copy->is_group) compute_group_bounds(copy);

  update_visible_image_rect(p);
  const Rect& v = p->visible_rect;
  // The floater is centred in the visible rectangle. With 0 to 100 visible, a width of 40 gives
  // left = 30; a width of 140 gives -20, so it hangs over by 20 on both sides.
  const SInt32 h = copy->selection_rect.bottom - copy->selection_rect.top;
  const SInt32 w = copy->selection_rect.right - copy->selection_rect.left;
  // Division truncating toward zero, as C++ does.
  const SInt32 left = (SInt32(v.left) + v.right - w) / 2;
  const SInt32 top = (SInt32(v.top) + v.bottom - h) / 2;
  // The offset is the distance from the old place: a floater at left 200 that belongs at 30 moves
  // by -170. The picture's selection rectangle is then set to the same place.
  offset_floater_tree(copy, SInt16(left - copy->selection_rect.left), SInt16(top - copy->selection_rect.top));
  p->selection_rect = Rect{SInt16(top), SInt16(left), SInt16(top + h), SInt16(left + w)};
  map_selection_to_window(p);
  p->marked = true;
  p->floater_selected = true;
  invalidate_current_floater(p);
  log_selection_rect("pasted", p->selection_rect);
  if (current_tool != kToolFloater) tool_chosen(kToolFloater);
  refresh_floater_palette(true);
  menus_changed();
  return true;
}

// Only the pixel rows and the units are carried over; the floater's outlines, feather and opacity
// are not.
Boolean paste_into_new_picture() {
  PictureRecord* c = clipboard_floater;
  if (!c || c->is_group || c->height <= 0 || c->width <= 0) return false;  // a group has no pixels of its own
  show_watch_cursor();
  FSSpec spec{};
  GetIndString(spec.name, res::string_list::message, res::message::untitled);
  spec.name[0] = std::min<UInt8>(spec.name[0], 63);
  HGetVol(nullptr, &spec.vRefNum, &spec.parID);
  PictureRecord* doc = new_picture_record(c->height, c->width, &spec);
  if (!doc) {
    show_arrow_cursor();
    show_message(res::message::clipboard_not_pasted);
    return false;
  }
  {
    PixelRow row(c->width);
    if (!row) {
      dispose_picture_record(doc);
      show_arrow_cursor();
      show_message(res::message::clipboard_not_pasted);
      return false;
    }
    Str255 title;
    GetIndString(title, res::string_list::message, res::message::copying);
    begin_progress(title);
    for (SInt32 y = 0; y < c->height; ++y) {
      tile_grid_read_row(&c->pixel_grid, y, 0, c->width, row.get());
      tile_grid_write_row(&doc->pixel_grid, y, 0, c->width, row.get());
      // Progress runs from 0 towards 65,536: row 100 of 400 gives 16,384. The product is taken in
      // 64 bits because it would pass a signed 32-bit value from row 32,768 on.
      update_progress(SInt32(SInt64(y) * 65536 / c->height));
    }
    end_progress();
  }
  // The first byte is the name's length, so an 8-character name copies 9 bytes.
  std::memcpy(doc->file_name, spec.name, size_t(spec.name[0]) + 1);
  doc->pixels_per_unit = c->pixels_per_unit;
  doc->resolution_unit = c->resolution_unit;
  doc->resolution_unit_item = c->resolution_unit;
  doc->width_unit = c->width_unit;
  doc->height_unit = c->height_unit;
  show_arrow_cursor();
  if (!document_window_opener.ask(false, doc)) return false;
  // A null next means the list was never set up; a list that already has its links is left as it
  // is.
  if (!doc->outlines.next) list_init(&doc->outlines);
  doc->mask_from_outlines = false;
  doc->mask_made_otherwise = true;
  frisket_draw_mode_chosen(0);
  frisket_display_mode_chosen(0);
  doc->picture_paper_color = paper_color;
  doc->changed = true;
  menus_changed();
  return true;
}
