/*
 * Moves runs of 32-bit pixels between a caller's flat buffer and the tiles of a grid.
 * for_each_tile_piece cuts a run at the tile borders, and each piece fetches its tile through
 * tile_cells_for_read or tile_cells_for_write, which use the resident tile or load it into the
 * pool. A piece is done with its cell pointer before the next tile is fetched, because a later
 * load may evict an unlocked tile. The before-change readers choose between a record's undo grid
 * and its live grid, guided by the shared undo_of_wet_layer flag.
 */
#include "picture/tile_spans.h"

#include <algorithm>
#include <cstring>

#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "picture/undo_level.h"

namespace {
// Shared by all blank tiles that are not resident, so reading one takes no tile from the pool;
// hence const.
alignas(64) const UInt32 kZeroTile[kTileCells] = {};

// Segments are at most 480 bytes: the library's copy beats an inlined
// string move at this size, so it is called, never expanded in place.
void* (*volatile copy_segment)(void*, const void*, size_t) = std::memcpy;

}  // namespace

const UInt32* tile_cells_for_read(TileGrid* grid, SInt32 column, SInt32 row) {
  TileEntry* e = grid_entry(grid, column, row);
  // The resident test must come before the blank test: tile_cells_for_write marks a tile dirty
  // without clearing its blank bit, so a painted tile can still have a blank entry.
  if (Handle t = e->tile) {
    stamp_tile(tile_header(t));
    return tile_cells(t);
  }
  if (entry_is_blank(e)) return kZeroTile;
  Handle t = load_tile(grid, column, row);
  return t ? tile_cells(t) : nullptr;
}

// There is no shortcut for blank tiles as in the read path: the caller needs cells it may change,
// so an absent tile is loaded, and null means that load failed.
UInt32* tile_cells_for_write(TileGrid* grid, SInt32 column, SInt32 row) {
  TileEntry* e = grid_entry(grid, column, row);
  Handle t = e->tile;
  if (t)
    stamp_tile(tile_header(t));
  else if (!(t = load_tile(grid, column, row)))
    return nullptr;
  // Without this flag touch_tile_for_undo would take the tile for clean and trust its swap slot to
  // hold the current cells.
  tile_header(t)->flags |= kTileDirty;
  return tile_cells(t);
}

// Cuts a run of `count` cells from `start` (along a row or a column) into
// the pieces that lie in one tile each: fn(tile index, offset in the tile,
// cells, offset in the caller's buffer).
namespace {
// With start 100 and count 300 the pieces are 20 cells at offset 100 of tile 0, 120 each in tiles
// 1 and 2, and 40 in tile 3, at buffer offsets 0, 20, 140 and 260. A count of zero or less calls
// nothing; start must not be negative, or the remainder would be too.
template <class F>
void for_each_tile_piece(SInt32 start, SInt32 count, F&& fn) {
  SInt32 done = 0;
  while (done < count) {
    SInt32 at = start + done;
    SInt32 off = at % kTileSide;
    SInt32 n = std::min(count - done, kTileSide - off);
    fn(at / kTileSide, off, n, done);
    done += n;
  }
}
}  // namespace

Boolean tile_grid_read_row(TileGrid* grid, SInt32 row, SInt32 first_column, SInt32 count, UInt32* buffer) {
  if (!grid || !grid->entries) return false;
  Boolean ok = true;
  // Row 130 lies in tile row 1 with y = 10, so its cells begin 10 * 120 = 1,200 cells into the
  // tile.
  SInt32 tr = row / kTileSide, y = row % kTileSide;
  for_each_tile_piece(first_column, count, [&](SInt32 tc, SInt32 ox, SInt32 n, SInt32 at) {
    if (const UInt32* cells = tile_cells_for_read(grid, tc, tr)) {
      copy_segment(buffer + at, cells + y * kTileSide + ox, size_t(n) * 4);
    } else {
      std::memset(buffer + at, 0, size_t(n) * 4);
      ok = false;
    }
  });
  return ok;
}

Boolean tile_grid_read_column(TileGrid* grid, SInt32 first_row, SInt32 column, SInt32 count, UInt32* buffer) {
  if (!grid || !grid->entries) return false;
  Boolean ok = true;
  SInt32 tc = column / kTileSide, x = column % kTileSide;
  for_each_tile_piece(first_row, count, [&](SInt32 tr, SInt32 oy, SInt32 n, SInt32 at) {
    if (const UInt32* cells = tile_cells_for_read(grid, tc, tr)) {
      const UInt32* p = cells + oy * kTileSide + x;
      // Vertical neighbours are a whole tile row apart, so the pointer steps by 120 cells while
      // the buffer index steps by 1.
      for (SInt32 i = 0; i < n; ++i, p += kTileSide) buffer[at + i] = *p;
    } else {
      std::memset(buffer + at, 0, size_t(n) * 4);
      ok = false;
    }
  });
  return ok;
}

Boolean tile_grid_write_row(TileGrid* grid, SInt32 row, SInt32 first_column, SInt32 count, const UInt32* buffer) {
  if (!grid || !grid->entries) return false;
  Boolean ok = true;
  SInt32 tr = row / kTileSide, y = row % kTileSide;
  for_each_tile_piece(first_column, count, [&](SInt32 tc, SInt32 ox, SInt32 n, SInt32 at) {
    // Pieces already written stay written when a later tile fails, so false can mean a partly
    // changed row.
    if (UInt32* cells = tile_cells_for_write(grid, tc, tr))
      copy_segment(cells + y * kTileSide + ox, buffer + at, size_t(n) * 4);
    else
      ok = false;
  });
  return ok;
}

Boolean tile_grid_write_column(TileGrid* grid, SInt32 first_row, SInt32 column, SInt32 count,
                               const UInt32* buffer) {
  if (!grid || !grid->entries) return false;
  Boolean ok = true;
  SInt32 tc = column / kTileSide, x = column % kTileSide;
  for_each_tile_piece(first_row, count, [&](SInt32 tr, SInt32 oy, SInt32 n, SInt32 at) {
    if (UInt32* cells = tile_cells_for_write(grid, tc, tr)) {
      UInt32* p = cells + oy * kTileSide + x;
      for (SInt32 i = 0; i < n; ++i, p += kTileSide) *p = buffer[at + i];
    } else {
      ok = false;
    }
  });
  return ok;
}

Boolean wet_layer_write_row(TileGrid* wet_grid, SInt32 row, SInt32 first_column, SInt32 count,
                            const UInt32* buffer) {
  if (!wet_grid || !wet_grid->entries) return false;
  Boolean ok = true;
  SInt32 tr = row / kTileSide, y = row % kTileSide;
  for_each_tile_piece(first_column, count, [&](SInt32 tc, SInt32 ox, SInt32 n, SInt32 at) {
    // For a blank tile the call zero-fills the cells and clears the blank bit, so cells outside
    // this run read as zero and later runs keep what was painted.
    TileEntry* e = grid_entry(wet_grid, tc, tr);
    // A blank wet tile is cleared (and saved for undo) before its first paint.
    if (!e->tile || entry_is_blank(e)) touch_wet_tile_for_undo(wet_grid->owner, tc, tr);
    if (UInt32* cells = tile_cells_for_write(wet_grid, tc, tr))
      copy_segment(cells + y * kTileSide + ox, buffer + at, size_t(n) * 4);
    else
      ok = false;
  });
  return ok;
}

const UInt32* tile_cells_before_change(PictureRecord* record, SInt32 column, SInt32 row) {
  TileGrid* source = undo_of_wet_layer ? &record->wet_grid : &record->pixel_grid;
  TileGrid* undo = &record->undo_grid;
  if (!source->entries) return nullptr;
  // The same column and row name the same tile only when both layouts agree. In an undo grid a
  // blank entry means not saved yet, and then the live tile is read.
  const bool undo_matches = undo->entries && undo->grid_columns == source->grid_columns &&
                            undo->grid_rows == source->grid_rows;
  const bool saved = undo_matches && !entry_is_blank(grid_entry(undo, column, row));
  return tile_cells_for_read(saved ? undo : source, column, row);
}

Boolean read_row_before_change(PictureRecord* record, SInt32 row, SInt32 first_column, SInt32 count,
                               UInt32* buffer) {
  TileGrid* source = undo_of_wet_layer ? &record->wet_grid : &record->pixel_grid;
  if (!source->entries) return false;
  Boolean ok = true;
  SInt32 tr = row / kTileSide, y = row % kTileSide;
  // The source is chosen anew for each tile, so one row can mix saved and live pieces.
  for_each_tile_piece(first_column, count, [&](SInt32 tc, SInt32 ox, SInt32 n, SInt32 at) {
    if (const UInt32* cells = tile_cells_before_change(record, tc, tr)) {
      copy_segment(buffer + at, cells + y * kTileSide + ox, size_t(n) * 4);
    } else {
      std::memset(buffer + at, 0, size_t(n) * 4);
      ok = false;
    }
  });
  return ok;
}

SInt32 count_tiles_in_rect(PictureRecord* record, const Rect* rect) {
  SInt32 top = 0, left = 0, bottom = record->height, right = record->width;
  if (rect) {
    top = std::max<SInt32>(top, rect->top);
    left = std::max<SInt32>(left, rect->left);
    bottom = std::min<SInt32>(bottom, rect->bottom);
    right = std::min<SInt32>(right, rect->right);
  }
  // A rectangle outside the picture collapses to no height or width instead of a negative one; the
  // count is still at least 1.
  if (bottom < top) bottom = top;
  if (right < left) right = left;
  SInt32 t = top / kTileSide, l = left / kTileSide;
  // For 240 x 240 pixels at the origin b = 239 / 120 + 1 = 2, already one past the last tile row,
  // so the result is 3 * 3 = 9 for four tiles met.
  SInt32 b = (bottom - 1) / kTileSide + 1, r = (right - 1) / kTileSide + 1;
  return (b - t + 1) * (r - l + 1);
}
