// Runs of pixels across tiles: one row or one column of a grid, read into or
// written from a caller's buffer of 32-bit pixels. Runs lie inside the grid.
// Each answers false when a tile could not be had (the pool's check is
// logged); the pixels of the other tiles are still moved.
#pragma once
#include <algorithm>

#include "picture/tile_types.h"

Boolean tile_grid_read_row(TileGrid* grid, SInt32 row, SInt32 first_column, SInt32 count, UInt32* buffer);
Boolean tile_grid_read_column(TileGrid* grid, SInt32 first_row, SInt32 column, SInt32 count, UInt32* buffer);
Boolean tile_grid_write_row(TileGrid* grid, SInt32 row, SInt32 first_column, SInt32 count, const UInt32* buffer);
Boolean tile_grid_write_column(TileGrid* grid, SInt32 first_row, SInt32 column, SInt32 count,
                               const UInt32* buffer);
Boolean wet_layer_write_row(TileGrid* wet_grid, SInt32 row, SInt32 first_column, SInt32 count,
                            const UInt32* buffer);
Boolean read_row_before_change(PictureRecord* record, SInt32 row, SInt32 first_column, SInt32 count,
                               UInt32* buffer);
// Tiles of the rectangle (the whole picture when none) clipped to the
// picture, counted with one more row and column than it meets.
SInt32 count_tiles_in_rect(PictureRecord* record, const Rect* rect);

// Walks the rows of the rectangle (inside the grid) for an operation whose
// rows and pixels do not depend on one another, tile by tile: band row by
// band row and, within a band, every row of one tile before the next tile.
// Each tile is then loaded once, however much wider than the pool the band
// is. fn(row, first column, count) for every run.
template <class F>
void for_each_tile_run(const Rect& r, F&& fn) {
  for (SInt32 band = r.top; band < r.bottom;) {
    const SInt32 band_end = std::min<SInt32>(r.bottom, (band / kTileSide + 1) * kTileSide);
    for (SInt32 x = r.left; x < r.right;) {
      const SInt32 x_end = std::min<SInt32>(r.right, (x / kTileSide + 1) * kTileSide);
      for (SInt32 y = band; y < band_end; ++y) fn(y, x, x_end - x);
      x = x_end;
    }
    band = band_end;
  }
}

// The cells of a tile for reading: the resident tile (stamped), zeros for a
// blank tile that is not resident, else the loaded tile; none on failure.
const UInt32* tile_cells_for_read(TileGrid* grid, SInt32 column, SInt32 row);
// The cells of a tile for writing: loaded or stamped, and marked dirty.
UInt32* tile_cells_for_write(TileGrid* grid, SInt32 column, SInt32 row);
// The cells of a record's tile as they were before the change the undo
// level holds: its saved copy when there is one, else the live tile; none
// on failure.
const UInt32* tile_cells_before_change(PictureRecord* record, SInt32 column, SInt32 row);
