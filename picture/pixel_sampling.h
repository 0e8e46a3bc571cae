// Bilinear sampling of a raster at a 16.16 position (pixel centres at half
// pixels), each of the four bytes interpolated on its own.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;
struct TileGrid;

// Where a sample at (x, y) falls: the 2 x 2 block (clamped inside the
// raster) and the 15-bit fractions between its columns and rows.
struct SamplePlace {
  SInt32 x0, y0, x1, y1;
  SInt32 fx, fy;
};
SamplePlace bilinear_place(const PictureRecord* record, Fixed x, Fixed y);

UInt32 sample_bilinear(PictureRecord* record, Fixed x, Fixed y);
UInt32 sample_bilinear_rows(PictureRecord* record, Fixed x, Fixed y);
// Over the undo grid's saved copies (valid where the area was saved).
UInt32 sample_bilinear_undo(PictureRecord* record, Fixed x, Fixed y);
// The tile a run of samples last read, kept at hand: valid until the grid's
// tiles are read any other way (another tile may be loaded in its place).
struct TileReadCache {
  const UInt32* cells = nullptr;
  SInt32 column = -1, row = -1;
};
// tile_cells_for_read through the cache.
const UInt32* cached_tile_cells(TileGrid* grid, SInt32 column, SInt32 row, TileReadCache* cache);
// sample_bilinear through the cache.
UInt32 sample_bilinear_cached(PictureRecord* record, Fixed x, Fixed y, TileReadCache* cache);
// Over any grid of a width x height raster (a floater's tiles saved in its
// picture's undo grid).
UInt32 sample_bilinear_grid(TileGrid* grid, SInt32 width, SInt32 height, Fixed x, Fixed y);

// One byte: a + (((b - a) x f x 2) >> 16), f a 15-bit fraction.
inline SInt32 bilinear_lerp(SInt32 a, SInt32 b, SInt32 f) { return a + (((b - a) * f * 2) >> 16); }

// A 2 x 2 block's pixels mixed by the fractions, each byte on its own.
inline UInt32 bilinear_mix(UInt32 p00, UInt32 p01, UInt32 p10, UInt32 p11, SInt32 fx, SInt32 fy) {
  UInt32 out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    SInt32 a = (p00 >> sh) & 0xFF, b = (p01 >> sh) & 0xFF, c = (p10 >> sh) & 0xFF, d = (p11 >> sh) & 0xFF;
    SInt32 l = bilinear_lerp(a, c, fy), r = bilinear_lerp(b, d, fy);
    out |= UInt32(bilinear_lerp(l, r, fx) & 0xFF) << sh;
  }
  return out;
}
