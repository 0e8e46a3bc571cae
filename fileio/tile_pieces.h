// Rows of a tile grid worked on in place, tile by tile: the transfers of
// the plug-in hosts convert straight into or out of the tiles' cells.
#pragma once
#include <algorithm>

#include "picture/tile_types.h"

// fn(tile column, tile row, offset of the first cell, count, offset in the
// row) for each tile's part of row y, columns left..left+count.
template <class F>
void each_tile_piece(SInt32 y, SInt32 left, SInt32 count, F&& fn) {
  const SInt32 tr = y / kTileSide, cy = y % kTileSide;
  for (SInt32 done = 0; done < count;) {
    const SInt32 x = left + done, cx = x % kTileSide, n = std::min(count - done, kTileSide - cx);
    fn(x / kTileSide, tr, cy * kTileSide + cx, n, done);
    done += n;
  }
}
