#include "picture/undo_level.h"

#include <algorithm>
#include <cstring>

#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/view_mapping.h"
#include "platform/resources/resources.h"
#include "picture/canvas_scroll.h"
#include "picture/picture_clients.h"
#include "picture/picture_recording.h"
#include "resources/resource_ids.h"
#include "selection/model/outline.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/progress.h"

Boolean undo_available = false;
Boolean undo_is_redo = false;
Boolean undo_of_wet_layer = false;
Boolean undo_mask_only = false;
Boolean undo_of_floater = false;
Boolean undo_floater_painted = false;
PictureRecord* undo_target = nullptr;
PictureRecord* undo_grid_owner = nullptr;
ListHead undo_saved_outlines = {nullptr, nullptr};
Rect undo_saved_bounds = {0, 0, 0, 0};
SInt16 undo_floater_height = 0;
SInt16 undo_floater_width = 0;
FixedPoint undo_saved_line_anchor = {0, 0};

namespace {

bool same_layout(const TileGrid* a, const TileGrid* b) {
  return a->entries && b->entries && a->grid_columns == b->grid_columns && a->grid_rows == b->grid_rows;
}

bool rect_is_empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// Gives `undo` the layout of a raster of width x height, made again in
// place when it already has it.
Boolean remake_undo_grid(PictureRecord* owner, SInt32 width, SInt32 height) {
  TileGrid* u = &owner->undo_grid;
  if (u->entries && u->grid_columns == tiles_for_pixels(width) && u->grid_rows == tiles_for_pixels(height)) {
    u->owner = owner;
    return virtualize_tile_grid(u, kGridWithTiles);
  }
  free_tile_grid(u);
  return create_tile_grid(u, owner, width, height, kGridWithTiles);
}

// Copies the live tile into the undo tile at the same place and marks it saved.
Boolean save_tile(TileGrid* live, TileGrid* undo, SInt32 c, SInt32 r) {
  Handle lt = load_tile(live, c, r);
  if (!lt) return false;
  TileHeader* lh = tile_header(lt);
  UInt32 was_locked = lh->flags & kTileLocked;
  lh->flags |= kTileLocked;  // loading the undo tile must not evict it
  Handle ut = load_tile(undo, c, r);
  lh->flags = (lh->flags & ~kTileLocked) | was_locked;
  if (!ut) return false;
  tile_header(ut)->flags |= kTileDirty;
  grid_entry(undo, c, r)->swap_word &= ~kSwapNoCopy;
  std::memcpy(tile_cells(ut), tile_cells(lt), kTileCellBytes);
  return true;
}

Boolean save_tiles(TileGrid* live, TileGrid* undo, SInt32 c0, SInt32 r0, SInt32 c1, SInt32 r1) {
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::saving_for_undo);
  begin_progress(title);
  int64_t total = int64_t(c1 - c0 + 1) * (r1 - r0 + 1), done = 0;
  Boolean ok = true;
  for (SInt32 r = r0; r <= r1 && ok; ++r)
    for (SInt32 c = c0; c <= c1 && ok; ++c) {
      ok = save_tile(live, undo, c, r);
      ++done;
      update_progress(SInt32(done * 65536 / total));
    }
  end_progress();
  return ok;
}

void exchange_lists(ListHead* a, ListHead* b) {
  ListHead ta = *a, tb = *b;
  bool ea = ta.next == a, eb = tb.next == b;
  if (eb) {
    list_init(a);
  } else {
    *a = tb;
    a->next->prev = a;
    a->prev->next = a;
  }
  if (ea) {
    list_init(b);
  } else {
    *b = ta;
    b->next->prev = b;
    b->prev->next = b;
  }
}

void map_selection_window_rect(PictureRecord* r) {
  Point tl{r->selection_rect.top, r->selection_rect.left};
  Point br{r->selection_rect.bottom, r->selection_rect.right};
  Point wtl = image_to_window_point(r, tl), wbr = image_to_window_point(r, br);
  r->selection_window_rect = Rect{wtl.v, wtl.h, wbr.v, wbr.h};
}

void exchange_tile(UInt32* live, UInt32* saved) {
  if (undo_of_wet_layer) {
    for (SInt32 i = 0; i < kTileCells; ++i) std::swap(live[i], saved[i]);
  } else if (undo_mask_only) {
    for (SInt32 i = 0; i < kTileCells; ++i) {
      UInt32 l = live[i], s = saved[i];
      live[i] = (l & 0x00FFFFFF) | (s & 0xFF000000);
      saved[i] = (s & 0x00FFFFFF) | (l & 0xFF000000);
    }
  } else {
    for (SInt32 i = 0; i < kTileCells; ++i) {
      UInt32 l = live[i], s = saved[i];
      live[i] = (l & 0xFF000000) | (s & 0x00FFFFFF);
      saved[i] = (s & 0xFF000000) | (l & 0x00FFFFFF);
    }
  }
}

}  // namespace

bool undo_level_refers_to(const PictureRecord* record) {
  if (!record) return false;
  if (undo_target == record || undo_grid_owner == record) return true;
  if (!record->floaters.next) return false;
  for (ListHead* l = record->floaters.next; l != &record->floaters; l = l->next)
    if (undo_level_refers_to(picture_of_link(l))) return true;
  return false;
}

void clear_undo() {
  undo_available = false;
  undo_of_wet_layer = false;
  undo_of_floater = false;
  undo_floater_painted = false;
  if (undo_grid_owner) release_tile_grid_tiles(&undo_grid_owner->undo_grid);
  if (undo_saved_outlines.next) free_outline_list(&undo_saved_outlines);
  undo_saved_outlines = ListHead{nullptr, nullptr};
  undo_saved_bounds = Rect{};
  undo_target = undo_grid_owner = nullptr;
}

Boolean begin_undo(PictureRecord* record, Boolean mask_only) {
  if (!record || record->undo_disabled) return false;
  clear_undo();
  if (!remake_undo_grid(record, record->width, record->height)) return false;
  undo_grid_owner = undo_target = record;
  undo_of_wet_layer = false;
  undo_mask_only = mask_only;
  undo_available = true;
  undo_is_redo = false;
  undo_saved_line_anchor = line_anchor;
  return true;
}

Boolean begin_floater_undo(PictureRecord* picture, Boolean mask_only) {
  if (!picture || picture->undo_disabled || !picture->current_floater) return false;
  PictureRecord* f = picture->current_floater;
  clear_undo();
  if (f->width <= 0 || f->height <= 0 || !remake_undo_grid(picture, f->width, f->height)) return false;
  undo_target = f;
  undo_grid_owner = picture;
  undo_floater_height = f->height;
  undo_floater_width = f->width;
  undo_of_wet_layer = false;
  undo_of_floater = true;
  undo_floater_painted = false;
  undo_mask_only = mask_only;
  undo_available = true;
  undo_is_redo = false;
  return true;
}

Boolean save_rect_for_undo(PictureRecord* record, const Rect* rect) {
  return save_rect_for_undo_with_mode(record, rect, false);
}

Boolean save_rect_for_undo_with_mode(PictureRecord* record, const Rect* rect, Boolean mask_only) {
  if (!begin_undo(record, mask_only)) return false;
  SInt32 top = std::max<SInt32>(rect->top, 0), left = std::max<SInt32>(rect->left, 0);
  SInt32 bottom = std::min<SInt32>(rect->bottom, record->height);
  SInt32 right = std::min<SInt32>(rect->right, record->width);
  if (bottom <= top || right <= left) return true;
  return save_tiles(&record->pixel_grid, &record->undo_grid, left / kTileSide, top / kTileSide,
                    (right - 1) / kTileSide, (bottom - 1) / kTileSide);
}

Boolean save_floater_for_undo(PictureRecord* picture) { return save_floater_for_undo_with_mode(picture, false); }

Boolean save_floater_for_undo_with_mode(PictureRecord* picture, Boolean mask_only) {
  if (!begin_floater_undo(picture, mask_only)) return false;
  TileGrid* g = &picture->current_floater->pixel_grid;
  if (!g->entries) return true;
  return save_tiles(g, &picture->undo_grid, 0, 0, g->grid_columns - 1, g->grid_rows - 1);
}

void save_friskets_for_undo(PictureRecord* record) {
  if (!record) return;
  PictureRecord* target = (undo_of_floater && record->current_floater) ? record->current_floater : record;
  if (undo_saved_outlines.next) free_outline_list(&undo_saved_outlines);
  undo_saved_outlines = ListHead{nullptr, nullptr};
  if (!target->outlines.next || list_is_empty(&target->outlines)) return;
  list_init(&undo_saved_outlines);
  copy_outline_list(&undo_saved_outlines, &target->outlines);
  if (list_is_empty(&undo_saved_outlines)) undo_saved_outlines = ListHead{nullptr, nullptr};
}

Boolean touch_tile_for_undo(PictureRecord* record, SInt32 tile_column, SInt32 tile_row) {
  if (!record) return false;
  Handle pt = load_tile(&record->pixel_grid, tile_column, tile_row);
  if (!pt) return false;
  TileEntry* live = grid_entry(&record->pixel_grid, tile_column, tile_row);
  // A clean tile whose swap slot holds its cells: that slot is already the
  // copy. A clean tile never written holds zeros (eviction drops it as such).
  const bool clean = !(tile_header(pt)->flags & kTileDirty);
  const bool slot_holds_it = clean && !entry_is_blank(live) && entry_slot_offset(live) != 0;
  const bool zeros = clean && entry_is_blank(live);
  tile_header(pt)->flags |= kTileDirty;
  // Only the level's own target is saved, into the level's own undo grid.
  if (!undo_available || record->undo_disabled || record != undo_target || !undo_grid_owner ||
      undo_of_wet_layer)
    return true;
  TileGrid* u = &undo_grid_owner->undo_grid;
  if (!same_layout(u, &record->pixel_grid)) return true;
  TileEntry* saved = grid_entry(u, tile_column, tile_row);
  if (!entry_is_blank(saved)) return true;
  if (slot_holds_it && !saved->tile && entry_slot_offset(saved) != 0) {
    // The two entries trade slots: the undo entry keeps the cells as they
    // were, with no tile to take from the pool and none to write back; the
    // live tile, dirty now, is written to its new slot when it leaves.
    const UInt32 kept = entry_slot_offset(live);
    live->swap_word = entry_slot_offset(saved) | kSwapNoCopy;
    saved->swap_word = kept;
    saved->last_use = 0;
    return true;
  }
  if (zeros && !saved->tile && entry_slot_offset(saved) != 0 && swap_file_open) {
    // Saved as zeros: no slot and no tile, which is how a load reads it.
    // The slot goes back to the file; one is taken again if the copy is
    // ever brought in and changed (by an undo).
    free_swap_slot(entry_slot_offset(saved));
    saved->swap_word = 0;
    saved->last_use = 0;
    return true;
  }
  return save_tile(&record->pixel_grid, u, tile_column, tile_row);
}

Boolean touch_wet_tile_for_undo(PictureRecord* record, SInt32 tile_column, SInt32 tile_row) {
  if (!record) return false;
  TileGrid* wet = &record->wet_grid;
  Handle wt = load_tile(wet, tile_column, tile_row);
  if (!wt) return false;
  TileEntry* e = grid_entry(wet, tile_column, tile_row);
  if (entry_is_blank(e)) {
    e->swap_word &= ~kSwapNoCopy;
    std::memset(tile_cells(wt), 0, kTileCellBytes);
  }
  tile_header(wt)->flags |= kTileDirty;
  // Saved only when the level covers this record's wet layer.
  if (!undo_available || record->undo_disabled || !undo_of_wet_layer || record != undo_target ||
      record != undo_grid_owner)
    return true;
  TileGrid* u = &record->undo_grid;
  if (!same_layout(u, wet)) return true;
  if (!entry_is_blank(grid_entry(u, tile_column, tile_row))) return true;
  return save_tile(wet, u, tile_column, tile_row);
}

void undo_swap() {
  if (!undo_available) return;
  PictureRecord* owner = undo_grid_owner;
  PictureRecord* target = undo_target;
  if (!owner || !target) {
    clear_undo();
    return;
  }
  show_watch_cursor();
  // 1. Bounds kept by a floater transform.
  const bool bounds_kept = !rect_is_empty(undo_saved_bounds);
  if (bounds_kept) {
    std::swap(undo_saved_bounds, owner->selection_rect);
    map_selection_window_rect(owner);
  }
  // 2. A floater replaced as a whole: exchange the grid descriptors.
  bool replaced = undo_of_floater && !undo_floater_painted;
  if (replaced) {
    std::swap(target->pixel_grid, owner->undo_grid);
    set_tile_grid_owner(&target->pixel_grid, target);
    set_tile_grid_owner(&owner->undo_grid, owner);
    std::swap(target->width, undo_floater_width);
    std::swap(target->height, undo_floater_height);
    // A transform moved the floater's corner as well as its size.
    if (bounds_kept && owner->current_floater == target) {
      target->selection_rect.top = owner->selection_rect.top;
      target->selection_rect.left = owner->selection_rect.left;
    }
    target->selection_rect.bottom = SInt16(target->selection_rect.top + target->height);
    target->selection_rect.right = SInt16(target->selection_rect.left + target->width);
    if (owner->current_floater == target) {
      owner->selection_rect = target->selection_rect;
      map_selection_window_rect(owner);
    }
  }
  // 3. Saved tiles.
  if (!replaced) {
    std::swap(line_anchor, undo_saved_line_anchor);
    TileGrid* live = undo_of_wet_layer ? &target->wet_grid : &target->pixel_grid;
    TileGrid* u = &owner->undo_grid;
    if (same_layout(live, u)) {
      for (SInt32 r = 0; r < u->grid_rows; ++r)
        for (SInt32 c = 0; c < u->grid_columns; ++c) {
          if (entry_is_blank(grid_entry(u, c, r))) continue;
          Handle lt = load_tile(live, c, r);
          if (!lt) continue;
          TileHeader* lh = tile_header(lt);
          UInt32 was_locked = lh->flags & kTileLocked;
          lh->flags |= kTileLocked;
          Handle ut = load_tile(u, c, r);
          lh->flags = (lh->flags & ~kTileLocked) | was_locked;
          if (!ut) continue;
          lh->flags |= kTileDirty;
          tile_header(ut)->flags |= kTileDirty;
          // A live wet tile that was blank is now painted (or the other way).
          if (undo_of_wet_layer) grid_entry(live, c, r)->swap_word &= ~kSwapNoCopy;
          exchange_tile(tile_cells(lt), tile_cells(ut));
        }
    }
  }
  // 4. Outlines kept with the level, after the tiles: the mask they render
  // is the one the exchange must leave, and rendering first would overwrite
  // the live mask before the exchange saved it (Redo would bring back the
  // old mask).
  if (undo_saved_outlines.next) {
    if (!target->outlines.next) list_init(&target->outlines);
    exchange_lists(&target->outlines, &undo_saved_outlines);
    mask_rebuilt_from_outlines(target);
    target->mask_made_otherwise = false;
    target->outlines_changed = false;
  }
  // 5.
  undo_is_redo = !undo_is_redo;
  Rect whole{-32767, -32767, 32767, 32767};
  invalidate_window_rect(owner, &whole);
  owner->changed = true;
  menus_changed();
  if (session_recording) record_undo();
}
