#include "picture/tile_pool.h"

#include "picture/tile_lending.h"
#include "resources/resource_ids.h"
#include "shell/framework/memory_lending.h"

#include <cstring>

#include "picture/internal_check.h"
#include "picture/picture_record.h"
#include "picture/swap_file.h"
#include "picture/tile_lending.h"
#include "platform/memory/memory.h"
#include "shell/framework/messages.h"

UInt32 tiles_allocated = 0;
UInt32 max_tiles = 0;
UInt32 half_max_tiles = 0;
UInt32 tile_pool_target = 0;
SInt32 free_heap_floor = 200000;
UInt32 lru_clock = 1;
UInt32* tile_stamps = nullptr;
Boolean minimal_tile_reserve = false;

namespace {

// The pool list: index 0 is the sentinel; tiles are found by index in the
// table, which has room for every tile the heap could hold.
TileHeader g_sentinel = {0, 0, 0, 0, 0, 0, 0, nullptr};
Handle* g_table = nullptr;
UInt32 g_table_capacity = 0;  // slots including the sentinel's
UInt32 g_free_hint = 1;
UInt32 g_table_high = 1;  // one past the highest slot ever used: scans stop there

// Scan resistance. A walk over a few more tiles than the pool holds (a band
// row of a wide picture, read row after row) makes pure least-recently-used
// order evict every tile just before it is needed again. A tile that comes
// back soon after its last use (within one and a half pools of stamps: a
// pool half as big again would have kept it) is therefore made hot, up to
// all but one tile of the pool; eviction takes cold tiles first, so a cyclic
// walk keeps the hot tiles and cycles the rest through the cold ones. Such a
// tile takes the place of the hot tile used longest ago when it was itself
// used more recently than that one, so the hot set follows a change of
// working set. Tiles that come back late (a picture walked band by band)
// never become hot, and the order stays least recently used.
UInt32 g_hot_count = 0;

// Tiles of the pool whose blocks are not made yet: counted in
// tiles_allocated and free, their memory held in the heap's budget, made
// when first taken. Start-up then costs nothing per tile, whatever the heap.
UInt32 g_uncommitted = 0;

uint64_t tile_cost() { return vx_handle_cost(kTileBlockBytes); }

// One more (uncommitted) tile for the pool; false when the heap or the table
// has no room for it.
bool reserve_pool_tile() {
  if (tiles_allocated + 1 >= g_table_capacity || !vx_heap_reserve(tile_cost())) return false;
  ++g_uncommitted;
  ++tiles_allocated;
  return true;
}

// Transient mark of tiles whose write failed during one take_lru_tile.
constexpr UInt32 kTileWriteFailed = 0x100;

TileHeader* header_at(UInt32 i) { return i == 0 ? &g_sentinel : tile_header(g_table[i]); }

void link_after(UInt32 after, TileHeader* h) {
  TileHeader* a = header_at(after);
  h->prev = after;
  h->next = a->next;
  header_at(a->next)->prev = h->self;
  a->next = h->self;
}

void unlink(TileHeader* h) {
  header_at(h->prev)->next = h->next;
  header_at(h->next)->prev = h->prev;
  h->next = h->prev = h->self;
}

bool is_hot(UInt32 i) { return tile_stamps[i] != kNoTileStamp && (tile_stamps[i] & kHotStampBit); }

void set_hot(UInt32 i, bool hot) {
  if (is_hot(i) == hot) return;
  tile_stamps[i] ^= kHotStampBit;
  if (hot)
    ++g_hot_count;
  else
    --g_hot_count;
}

void fill_header(Handle t, TileGrid* grid, SInt32 column, SInt32 row) {
  TileHeader* h = tile_header(t);
  h->flags = 0;
  h->grid = grid;
  h->column = UInt16(column);
  h->row = UInt16(row);
  stamp_tile(h);
}

Boolean grow_table(UInt32 capacity) {
  if (capacity <= g_table_capacity) return true;
  Handle* t = reinterpret_cast<Handle*>(NewPtrClear(Size(capacity * sizeof(Handle))));
  UInt32* st = reinterpret_cast<UInt32*>(NewPtr(Size(capacity * sizeof(UInt32))));
  if (!t || !st) {
    if (t) DisposePtr(reinterpret_cast<Ptr>(t));
    if (st) DisposePtr(reinterpret_cast<Ptr>(st));
    return false;
  }
  for (UInt32 i = 0; i < capacity; ++i) st[i] = kNoTileStamp;
  if (g_table) {
    std::memcpy(t, g_table, g_table_capacity * sizeof(Handle));
    std::memcpy(st, tile_stamps, g_table_capacity * sizeof(UInt32));
    DisposePtr(reinterpret_cast<Ptr>(g_table));
    DisposePtr(reinterpret_cast<Ptr>(tile_stamps));
  }
  g_table = t;
  tile_stamps = st;
  g_table_capacity = capacity;
  return true;
}

}  // namespace

Rect tile_header_rect(const TileHeader* h) {
  Rect r;
  if (!h->grid) return r;
  r.top = SInt16(h->row * kTileSide);
  r.left = SInt16(h->column * kTileSide);
  r.bottom = SInt16(r.top + kTileSide);
  r.right = SInt16(r.left + kTileSide);
  return r;
}

void reset_tile_header(Handle tile) {
  TileHeader* h = tile_header(tile);
  h->flags = kTileFree;
  set_tile_stamp(h, 0);
  h->grid = nullptr;
  h->column = h->row = 0;
}

void set_tile_stamp(TileHeader* h, UInt32 stamp) {
  if (stamp <= 1) set_hot(h->self, false);
  h->stamp = stamp;
  tile_stamps[h->self] = (tile_stamps[h->self] & kHotStampBit) | stamp;
}

Handle pool_first_tile() { return g_sentinel.next ? g_table[g_sentinel.next] : nullptr; }
Handle pool_next_tile(Handle tile) {
  UInt32 n = tile_header(tile)->next;
  return n ? g_table[n] : nullptr;
}

void move_tile_to_head(Handle tile) {
  TileHeader* h = tile_header(tile);
  unlink(h);
  link_after(0, h);
}

void move_tile_to_tail(Handle tile) {
  TileHeader* h = tile_header(tile);
  unlink(h);
  link_after(g_sentinel.prev, h);
}

Handle allocate_pool_tile() {
  if (!g_table) return nullptr;
  UInt32 slot = 0;
  for (UInt32 i = 0; i + 1 < g_table_capacity && !slot; ++i) {
    UInt32 k = 1 + (g_free_hint - 1 + i) % (g_table_capacity - 1);
    if (!g_table[k]) slot = k;
  }
  if (!slot) return nullptr;
  Handle t = NewHandle(kTileBlockBytes);
  if (!t) return nullptr;
  g_table[slot] = t;
  g_free_hint = slot + 1 < g_table_capacity ? slot + 1 : 1;
  if (slot >= g_table_high) g_table_high = slot + 1;
  TileHeader* h = tile_header(t);
  h->self = slot;
  tile_stamps[slot] = 0;
  h->next = h->prev = slot;
  reset_tile_header(t);
  link_after(g_sentinel.prev, h);
  ++tiles_allocated;
  return t;
}

namespace {
// Makes the block of an uncommitted tile: a free tile at the tail, or none.
Handle commit_pool_tile() {
  if (!g_uncommitted) return nullptr;
  vx_heap_unreserve(tile_cost());
  --g_uncommitted;
  --tiles_allocated;
  if (Handle t = allocate_pool_tile()) return t;
  if (vx_heap_reserve(tile_cost())) {
    ++g_uncommitted;
    ++tiles_allocated;
  }
  return nullptr;
}
}  // namespace

Boolean drop_uncommitted_tile() {
  if (!g_uncommitted) return false;
  vx_heap_unreserve(tile_cost());
  --g_uncommitted;
  --tiles_allocated;
  return true;
}

void dispose_pool_tile(Handle tile) {
  TileHeader* h = tile_header(tile);
  unlink(h);
  set_hot(h->self, false);
  g_table[h->self] = nullptr;
  tile_stamps[h->self] = kNoTileStamp;
  if (h->self < g_free_hint) g_free_hint = h->self;
  DisposeHandle(tile);
  --tiles_allocated;
}

namespace {

// A tile leaving the pool has a slot to go to. An undo copy saved as zeros
// has none: unchanged it needs none (it loads as zeros again), changed it
// takes a free one now.
bool slot_for_leaving_tile(const TileHeader* h, TileEntry* e) {
  if (entry_slot_offset(e) != 0) return true;
  const bool zero_copy = !entry_is_blank(e) && h->grid && h->grid->owner &&
                         h->grid == &h->grid->owner->undo_grid;
  if (!zero_copy || !swap_file_open) return false;
  if (!(h->flags & kTileDirty)) return true;
  return assign_swap_slot(e);
}

}  // namespace

Boolean unload_tile(Handle tile) {
  TileHeader* h = tile_header(tile);
  TileEntry* e = tile_owner_entry(h);
  if (!e) return true;
  if (!slot_for_leaving_tile(h, e)) {
    report_internal_check("buffer not virtualized");
    return false;
  }
  if (h->flags & kTileDirty) {
    UInt32 before = e->swap_word;
    e->swap_word &= ~kSwapNoCopy;
    if (!write_tile_to_swap(tile, entry_slot_offset(e))) {
      // The slot may now hold part of this write. The tile stays resident and
      // dirty, which is what says the file has no valid copy of it: the next
      // eviction or idle flush writes it again. The entry's own bit keeps its
      // meaning (blank raster tile, or unsaved undo tile).
      e->swap_word = before;
      return false;
    }
    h->flags &= ~kTileDirty;
  }
  e->last_use = h->stamp > 1 ? h->stamp : 0;
  e->tile = nullptr;
  return true;
}

namespace {

// The victim: the unlocked tile first in the order free (stamp 0), erased
// (stamp 1), cold by stamp, hot by stamp; and, for the newcomer's place,
// the hot tile used longest ago (locked or not; 0 when none is hot).
Handle take_victim(UInt32* coldest_hot) {
  bool marked = false;
  Handle found = nullptr;
  for (;;) {
    UInt32 best = 0;
    UInt32 best_key = kNoTileStamp;
    UInt32 hot_index = 0, hot_key = kNoTileStamp;
    for (UInt32 i = 1; i < g_table_high; ++i) {
      UInt32 key = tile_stamps[i];
      if (key >= kHotStampBit && key < hot_key) {
        hot_key = key;
        hot_index = i;
      }
      if (key >= best_key) continue;
      if (header_at(i)->flags & (kTileLocked | kTileWriteFailed)) continue;
      best = i;
      best_key = key;
      if (key == 0) break;  // a free tile: the hot tiles past it are not seen
    }
    *coldest_hot = best_key == 0 ? 0 : hot_index;
    if (best_key != 0 && g_uncommitted) {
      // No made tile is free: make one rather than evict.
      if (Handle t = commit_pool_tile()) {
        *coldest_hot = hot_index;
        found = t;
        break;
      }
    }
    if (!best) {
      // Every tile is locked, or every candidate's write failed (the I/O
      // error is already reported through swap_io_error).
      if (!marked) report_internal_check("all tiles locked");
      break;
    }
    Handle t = g_table[best];
    TileHeader* h = tile_header(t);
    if (!(h->flags & kTileFree)) {
      if (!unload_tile(t)) {
        h->flags |= kTileWriteFailed;
        marked = true;
        continue;
      }
      reset_tile_header(t);
    }
    move_tile_to_tail(t);
    found = t;
    break;
  }
  if (marked) {
    for (UInt32 i = g_sentinel.next; i != 0; i = header_at(i)->next) header_at(i)->flags &= ~kTileWriteFailed;
  }
  return found;
}

// A tile just loaded for `e` that was used a moment ago is made hot while
// the hot set has room, or in place of the hot tile used longest ago when
// it was used more recently than that one.
void promote_returning_tile(TileHeader* h, const TileEntry* e, UInt32 coldest_hot) {
  if (e->last_use == 0 || h->stamp - e->last_use > tiles_allocated + tiles_allocated / 2) return;
  if (g_hot_count + 1 < tiles_allocated) {
    set_hot(h->self, true);
    return;
  }
  if (!coldest_hot || coldest_hot == h->self || !is_hot(coldest_hot)) return;
  if (e->last_use <= (tile_stamps[coldest_hot] & ~kHotStampBit)) return;
  set_hot(coldest_hot, false);
  set_hot(h->self, true);
}

}  // namespace

Handle take_lru_tile() {
  UInt32 coldest_hot = 0;
  return take_victim(&coldest_hot);
}

Handle bind_new_tile(TileGrid* grid, SInt32 column, SInt32 row) {
  Handle t = take_lru_tile();
  if (!t) return nullptr;
  fill_header(t, grid, column, row);
  // A new tile never shows another raster's old cells.
  std::memset(tile_cells(t), 0, kTileCellBytes);
  return t;
}

Handle load_tile(TileGrid* grid, SInt32 column, SInt32 row) {
  if (!grid || !grid->entries || column < 0 || row < 0 || column >= grid->grid_columns ||
      row >= grid->grid_rows) {
    report_internal_check("bad argument to load_tile");
    return nullptr;
  }
  TileEntry* e = grid_entry(grid, column, row);
  if (e->tile) {
    stamp_tile(tile_header(e->tile));
    return e->tile;
  }
  UInt32 coldest_hot = 0;
  Handle t = take_victim(&coldest_hot);
  if (!t) return nullptr;
  e->tile = t;
  fill_header(t, grid, column, row);
  promote_returning_tile(tile_header(t), e, coldest_hot);
  UInt32 offset = entry_slot_offset(e);
  if (entry_is_blank(e) || offset == 0) {
    std::memset(tile_cells(t), 0, kTileCellBytes);
  } else if (!read_tile_from_swap(t, offset)) {
    // swap_io_error is set; the tile reads as zeros rather than as stale cells.
    std::memset(tile_cells(t), 0, kTileCellBytes);
  }
  return t;
}

Boolean flush_one_dirty_tile() {
  if (!swap_file_open) return false;
  Handle best = nullptr;
  UInt32 best_stamp = 0;
  for (UInt32 i = g_sentinel.next; i != 0; i = header_at(i)->next) {
    TileHeader* h = header_at(i);
    if (!(h->flags & kTileDirty) || !h->grid) continue;
    if (!best || h->stamp < best_stamp) {
      best = g_table[i];
      best_stamp = h->stamp;
    }
  }
  if (!best) return false;
  TileHeader* h = tile_header(best);
  TileEntry* e = tile_owner_entry(h);
  if (!slot_for_leaving_tile(h, e)) {
    report_internal_check("buffer not virtualized");
    return false;
  }
  if (!write_tile_to_swap(best, entry_slot_offset(e))) return false;
  e->swap_word &= ~kSwapNoCopy;
  h->flags &= ~kTileDirty;
  move_tile_to_tail(best);
  return true;
}

SInt32 count_free_tiles() {
  SInt32 n = SInt32(g_uncommitted);
  for (UInt32 i = g_sentinel.next; i != 0; i = header_at(i)->next)
    if (header_at(i)->flags & kTileFree) ++n;
  return n;
}

Boolean init_tile_pool(Boolean half_pool) {
  // Outlines and other large allocations below the picture model lend from this pool.
  tile_memory_release.set(release_tile_memory);
  if (g_table) return true;  // once, at start-up
  SInt32 free_mem = FreeMem();
  max_tiles = free_mem > 0 ? UInt32(free_mem / kTileBlockBytes) : 0;
  half_max_tiles = max_tiles / 2;
  if (half_max_tiles < 8) half_max_tiles = max_tiles < 8 ? max_tiles : 8;
  tile_pool_target = half_pool ? half_max_tiles : max_tiles;
  free_heap_floor = 200000;
  lru_clock = 1;
  g_sentinel.next = g_sentinel.prev = 0;
  if (!init_swap_slot_map() || !grow_table(max_tiles + 1)) {
    show_message(res::message::swap_file_not_written);
    return false;
  }
  while (tiles_allocated < tile_pool_target && reserve_pool_tile()) {
  }
  if (tiles_allocated >= 80) free_heap_floor = 500000;
  while (FreeMem() < free_heap_floor) {
    if (tiles_allocated < 8) {
      show_message(res::message::swap_file_not_written);
      return false;
    }
    if (!drop_uncommitted_tile()) dispose_pool_tile(pool_first_tile());
  }
  return true;
}

void refill_tile_pool() {
  while (tiles_allocated < tile_pool_target && reserve_pool_tile()) {
  }
  while (FreeMem() < free_heap_floor) {
    if (release_tile_memory(1) <= 0) break;
  }
}

void vx_tile_pool_shutdown() {
  close_swap_file();
  while (Handle t = pool_first_tile()) dispose_pool_tile(t);
  while (drop_uncommitted_tile()) {
  }
  if (g_table) DisposePtr(reinterpret_cast<Ptr>(g_table));
  if (tile_stamps) DisposePtr(reinterpret_cast<Ptr>(tile_stamps));
  g_table = nullptr;
  tile_stamps = nullptr;
  g_hot_count = 0;
  g_table_capacity = 0;
  g_free_hint = 1;
  g_table_high = 1;
  g_sentinel.next = g_sentinel.prev = 0;
  tiles_allocated = max_tiles = half_max_tiles = tile_pool_target = 0;
  free_heap_floor = 200000;
  lru_clock = 1;
  minimal_tile_reserve = false;
  swap_io_error = false;
  dispose_swap_slot_map();
}
