#include "picture/tile_grid.h"

#include <algorithm>
#include <cstring>

#include "picture/internal_check.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "platform/memory/memory.h"

namespace {

int64_t tiles_of(const TileGrid* g) { return grid_tile_count(g); }

// Pixel tiles of a record's floaters at every depth (groups have none of
// their own); the largest one raises the undo allowance. `skip` and its
// members are left out; `found` is set when `g` is one of the grids.
void count_floaters(PictureRecord* r, const PictureRecord* skip, const TileGrid* g, int64_t& total,
                    int64_t& allowance, bool& found) {
  if (!r->floaters.next) return;
  for (ListHead* l = r->floaters.next; l != &r->floaters; l = l->next) {
    PictureRecord* f = picture_of_link(l);
    if (f == skip) continue;
    int64_t n = tiles_of(&f->pixel_grid);
    total += n;
    allowance = std::max(allowance, n);
    if (g == &f->pixel_grid) found = true;
    count_floaters(f, skip, g, total, allowance, found);
  }
}

int64_t floater_tree_tiles(PictureRecord* r) {
  int64_t total = tiles_of(&r->pixel_grid), a = 0;
  bool f = false;
  count_floaters(r, nullptr, nullptr, total, a, f);
  return total;
}

void drop_grid_slots(TileGrid* grid) {
  SInt32 n = grid_tile_count(grid);
  for (SInt32 i = 0; i < n; ++i) {
    TileEntry* e = &grid->entries[i];
    if (entry_slot_offset(e)) free_swap_slot(entry_slot_offset(e));
    e->swap_word = kSwapNoCopy;
  }
}

}  // namespace

SInt32 count_virtual_tiles(TileGrid* grid) {
  ensure_open_pictures_list();
  int64_t total = 0, allowance = 0;
  bool included = false;
  PictureRecord* r = grid ? grid->owner : nullptr;
  if (grid && ((clipboard_floater && grid == &clipboard_floater->pixel_grid) ||
               (sample_stroke_picture && grid == &sample_stroke_picture->pixel_grid)))
    included = true;
  if (r) {
    total += tiles_of(&r->pixel_grid);
    if (grid == &r->pixel_grid) included = true;
    if (is_floater(r)) {
      allowance = tiles_of(&r->pixel_grid);
    } else {
      allowance = tiles_of(&r->undo_grid);
      if (grid == &r->undo_grid) included = true;
      if (r->wet_layer_on) {
        total += tiles_of(&r->wet_grid);
        if (grid == &r->wet_grid) included = true;
      }
    }
    count_floaters(r, nullptr, grid, total, allowance, included);
  }
  if (grid && !included) total += tiles_of(grid);
  for (ListHead* l = open_pictures.next; l != &open_pictures; l = l->next) {
    PictureRecord* p = picture_of_link(l);
    if (p == r) continue;
    total += tiles_of(&p->pixel_grid);
    if (p->wet_layer_on) total += tiles_of(&p->wet_grid);
    allowance = std::max(allowance, tiles_of(&p->undo_grid));
    count_floaters(p, r, nullptr, total, allowance, included);
  }
  total += allowance;
  if (clipboard_floater && clipboard_floater != r) total += floater_tree_tiles(clipboard_floater);
  if (sample_stroke_picture && sample_stroke_picture != r) total += tiles_of(&sample_stroke_picture->pixel_grid);
  return SInt32(std::min<int64_t>(total, 0x7FFFFFFF));
}

Boolean make_swap_space(TileGrid* grid) {
  if (!ensure_swap_slots(count_virtual_tiles(grid))) return false;
  bool ok = true;
  for_each_pool_tile([&](Handle t) {
    TileHeader* h = tile_header(t);
    if (!ok || (h->flags & kTileFree) || !h->grid) return;
    TileEntry* e = tile_owner_entry(h);
    if (entry_slot_offset(e) == 0 && !assign_swap_slot(e)) {
      report_internal_check("bad virtual space calculation!");
      ok = false;
    }
  });
  return ok;
}

void abandon_swap_file() {
  if (!swap_file_open) return;
  for_each_pool_tile([](Handle t) {
    TileHeader* h = tile_header(t);
    if (h->grid) tile_owner_entry(h)->swap_word &= kSwapNoCopy;
  });
  close_swap_file();
}

Boolean virtualize_tile_grid(TileGrid* grid, SInt16 mode) {
  if (!grid || !grid->entries) return false;
  // A grid made again in place first gives back what it held.
  release_tile_grid_tiles(grid);
  SInt32 n = grid_tile_count(grid);
  std::memset(grid->entries, 0, size_t(n) * sizeof(TileEntry));
  bool was_open = swap_file_open;
  SInt32 count = count_virtual_tiles(grid);
  if (!was_open && count >= 0 && UInt32(count) <= tiles_allocated) {
    for (SInt32 i = 0; i < n; ++i) {
      TileEntry* e = &grid->entries[i];
      e->swap_word = kSwapNoCopy;
      if (mode == kGridEntriesOnly) continue;
      Handle t = bind_new_tile(grid, i % grid->grid_columns, i / grid->grid_columns);
      if (!t) {
        release_tile_grid_tiles(grid);
        return false;
      }
      e->tile = t;
    }
    return true;
  }
  if (!ensure_swap_slots(count)) {
    if (!was_open) abandon_swap_file();
    free_tile_grid(grid);
    return false;
  }
  for (SInt32 i = 0; i < n; ++i) {
    TileEntry* e = &grid->entries[i];
    e->swap_word = kSwapNoCopy;
    if (mode != kGridEntriesOnly && !assign_swap_slot(e)) {
      report_internal_check("bad virtual space calculation!");
      drop_grid_slots(grid);
      if (!was_open) abandon_swap_file();
      free_tile_grid(grid);
      return false;
    }
  }
  if (!was_open && !make_swap_space(grid)) {
    drop_grid_slots(grid);
    abandon_swap_file();
    free_tile_grid(grid);
    return false;
  }
  return true;
}

Boolean create_tile_grid(TileGrid* grid, PictureRecord* owner, SInt32 width, SInt32 height, SInt16 mode) {
  *grid = TileGrid{0, 0, nullptr, nullptr};
  grid->owner = owner;
  int64_t columns = tiles_for_pixels(width), rows = tiles_for_pixels(height);
  if (columns <= 0 || rows <= 0 || columns * rows > kMaxGridTiles) return false;
  grid->grid_columns = SInt16(columns);
  grid->grid_rows = SInt16(rows);
  grid->entries = reinterpret_cast<TileEntry*>(NewPtrClear(Size(columns * rows * int64_t(sizeof(TileEntry)))));
  if (!grid->entries) return false;
  return virtualize_tile_grid(grid, mode);
}

void set_tile_grid_owner(TileGrid* grid, PictureRecord* record) {
  grid->owner = record;
  SInt32 n = grid_tile_count(grid);
  for (SInt32 i = 0; i < n; ++i)
    if (Handle t = grid->entries[i].tile) tile_header(t)->grid = grid;
}

void release_tile_grid_tiles(TileGrid* grid) {
  SInt32 n = grid_tile_count(grid);
  for (SInt32 i = 0; i < n; ++i) {
    TileEntry* e = &grid->entries[i];
    if (e->tile) {
      reset_tile_header(e->tile);
      move_tile_to_head(e->tile);
    }
    if (entry_slot_offset(e)) free_swap_slot(entry_slot_offset(e));
    e->tile = nullptr;
    e->swap_word = kSwapNoCopy;
    e->last_use = 0;
  }
}

void erase_tile_grid(TileGrid* grid) {
  SInt32 n = grid_tile_count(grid);
  for (SInt32 i = 0; i < n; ++i) {
    TileEntry* e = &grid->entries[i];
    if (e->tile) {
      TileHeader* h = tile_header(e->tile);
      h->flags &= ~kTileDirty;
      set_tile_stamp(h, 1);
      std::memset(tile_cells(e->tile), 0, kTileCellBytes);
    }
    e->swap_word |= kSwapNoCopy;
  }
}

void free_tile_grid(TileGrid* grid) {
  if (!grid || !grid->entries) return;
  release_tile_grid_tiles(grid);
  DisposePtr(reinterpret_cast<Ptr>(grid->entries));
  grid->entries = nullptr;
}
