/*
 * Turns a 16.16 position into a 2 x 2 block and two fractions, fetches the four pixels from a tile
 * grid and mixes them. The direct path reads through a pointer into the tile and falls back to
 * copying rows when the two columns lie in different tiles. The public functions differ in the
 * grid they read and in whether the tile pointer is kept between calls. A grid without entries
 * samples as 0.
 */
#include "picture/pixel_sampling.h"

#include "picture/picture_record.h"
#include "picture/tile_spans.h"

namespace {

// Step 1: the clamp keeps x0 + 1 and y0 + 1 inside; a raster one pixel wide
// (or high) samples its only column (row) twice.
void place_axis(Fixed v, SInt32 size, SInt32* p0, SInt32* p1, SInt32* f) {
  // Pixel centres lie at .5, so half a pixel comes off. At size 4, v = 0x2C000 (2.75) gives X =
  // 0x24000: columns 2 and 3, with f = 0x2000, a quarter of 0x8000.
  SInt32 X = v - 0x8000;
  if (X < 0) X = 0;
  SInt32 hi = (size - 1) * 65536 - 1;
  if (X > hi) X = hi;
  if (size <= 1) {
    *p0 = *p1 = 0;
    *f = 0;
    return;
  }
  *p0 = X >> 16;
  *p1 = *p0 + 1;
  *f = (X & 0xFFFF) / 2;
}

SamplePlace place_in(SInt32 width, SInt32 height, Fixed x, Fixed y) {
  SamplePlace s;
  place_axis(x, width, &s.x0, &s.x1, &s.fx);
  place_axis(y, height, &s.y0, &s.y1, &s.fy);
  return s;
}

SamplePlace place(const PictureRecord* r, Fixed x, Fixed y) { return place_in(r->width, r->height, x, y); }

UInt32 interpolate(UInt32 p00, UInt32 p01, UInt32 p10, UInt32 p11, SInt32 fx, SInt32 fy) {
  return bilinear_mix(p00, p01, p10, p11, fx, fy);
}

UInt32 sample_rows(TileGrid* g, const SamplePlace& s) {
  UInt32 top[2], bottom[2];
  if (s.x1 == s.x0) {
    tile_grid_read_row(g, s.y0, s.x0, 1, top);
    tile_grid_read_row(g, s.y1, s.x0, 1, bottom);
    top[1] = top[0];
    bottom[1] = bottom[0];
  } else {
    tile_grid_read_row(g, s.y0, s.x0, 2, top);
    tile_grid_read_row(g, s.y1, s.x0, 2, bottom);
  }
  return interpolate(top[0], top[1], bottom[0], bottom[1], s.fx, s.fy);
}

UInt32 sample_direct(TileGrid* g, const SamplePlace& s, TileReadCache* cache = nullptr) {
  if (!g->entries) return 0;
  // The right-hand column is in the next tile. Row reads may bring in other tiles, so the cached
  // pointer is dropped.
  if (s.x0 % kTileSide == kTileSide - 1) {
    if (cache) cache->cells = nullptr;
    return sample_rows(g, s);
  }
  SInt32 tc = s.x0 / kTileSide, tr = s.y0 / kTileSide;
  const UInt32* cells = cache ? cached_tile_cells(g, tc, tr, cache) : tile_cells_for_read(g, tc, tr);
  if (!cells) return 0;
  const UInt32* p = cells + (s.y0 % kTileSide) * kTileSide + s.x0 % kTileSide;
  SInt32 dx = s.x1 - s.x0;
  // Both upper pixels are copied before the tile below is fetched, as that fetch may replace the
  // tile p points into.
  UInt32 p00 = p[0], p01 = p[dx];
  UInt32 p10, p11;
  if (s.y1 == s.y0) {
    p10 = p00, p11 = p01;
  } else if (s.y0 % kTileSide != kTileSide - 1) {
    p10 = p[kTileSide], p11 = p[kTileSide + dx];
  } else {
    const UInt32* below = tile_cells_for_read(g, tc, tr + 1);
    if (cache) cache->cells = nullptr;
    if (!below) return 0;
    const UInt32* q = below + s.x0 % kTileSide;
    p10 = q[0], p11 = q[dx];
  }
  return interpolate(p00, p01, p10, p11, s.fx, s.fy);
}

}  // namespace

const UInt32* cached_tile_cells(TileGrid* grid, SInt32 column, SInt32 row, TileReadCache* cache) {
  // The key leaves out the grid, so a cache must stay with one grid. A null result is tried again
  // on the next call.
  if (!cache->cells || cache->column != column || cache->row != row) {
    cache->cells = tile_cells_for_read(grid, column, row);
    cache->column = column;
    cache->row = row;
  }
  return cache->cells;
}

UInt32 sample_bilinear_cached(PictureRecord* record, Fixed x, Fixed y, TileReadCache* cache) {
  return sample_direct(&record->pixel_grid, place(record, x, y), cache);
}

SamplePlace bilinear_place(const PictureRecord* r, Fixed x, Fixed y) {
  return place_in(r->width, r->height, x, y);
}

UInt32 sample_bilinear(PictureRecord* record, Fixed x, Fixed y) {
  return sample_direct(&record->pixel_grid, place(record, x, y));
}

UInt32 sample_bilinear_rows(PictureRecord* record, Fixed x, Fixed y) {
  // sample_rows does not test for a grid without entries itself.
  if (!record->pixel_grid.entries) return 0;
  return sample_rows(&record->pixel_grid, place(record, x, y));
}

UInt32 sample_bilinear_undo(PictureRecord* record, Fixed x, Fixed y) {
  return sample_direct(&record->undo_grid, place(record, x, y));
}

UInt32 sample_bilinear_grid(TileGrid* grid, SInt32 width, SInt32 height, Fixed x, Fixed y) {
  // place_axis takes sizes below 1 as one pixel, so an empty raster would otherwise read pixel 0.
  if (width <= 0 || height <= 0) return 0;
  return sample_direct(grid, place_in(width, height, x, y));
}
