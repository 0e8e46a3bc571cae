#include "brush/clone_source_spans.h"

#include <algorithm>
#include <cstring>

#include "brush/clone_state.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"

namespace {

using RowReader = void (*)(PictureRecord* source, SInt32 row, SInt32 column, SInt32 count, UInt32* out);

void read_grid_row(PictureRecord* s, SInt32 row, SInt32 column, SInt32 count, UInt32* out) {
  tile_grid_read_row(&s->pixel_grid, row, column, count, out);
}

void read_composited_row(PictureRecord* s, SInt32 row, SInt32 column, SInt32 count, UInt32* out) {
  composite_floaters_into_row(s, row, column, count, out);
}

inline SInt32 wrap(SInt32 v, SInt32 n) {
  const SInt32 r = v % n;
  return r < 0 ? r + n : r;
}

void fill(UInt32* out, SInt32 count, UInt32 value) { std::fill(out, out + count, value); }

void read_span(PictureRecord* s, SInt32 row, SInt32 column, SInt32 count, UInt32* out, UInt32 outside,
               RowReader read) {
  if (count <= 0) return;
  const SInt32 w = s->width, h = s->height;
  if (w <= 0 || h <= 0 || !s->pixel_grid.entries) {
    fill(out, count, outside);
    return;
  }
  if (clone_source_wraps) {
    row = wrap(row, h);
    column = wrap(column, w);
    if (column + count <= w) {
      read(s, row, column, count, out);
      return;
    }
    // The piece to the right edge, one whole row read once, then copies of it.
    const SInt32 first = w - column;
    read(s, row, column, first, out);
    UInt32* whole = out + first;
    SInt32 left = count - first;
    const SInt32 n0 = std::min(left, w);
    read(s, row, 0, n0, whole);
    UInt32* at = whole + n0;
    left -= n0;
    while (left > 0) {
      const SInt32 n = std::min(left, w);
      std::memcpy(at, whole, size_t(n) * sizeof(UInt32));
      at += n;
      left -= n;
    }
    return;
  }
  if (row < 0 || row >= h || column >= w || column + count <= 0) {
    fill(out, count, outside);
    return;
  }
  const SInt32 before = column < 0 ? -column : 0;
  const SInt32 end = std::min(column + count, w);
  fill(out, before, outside);
  read(s, row, column + before, end - (column + before), out + before);
  fill(out + (end - column), column + count - end, outside);
}

}  // namespace

void read_clone_source_span(SInt32 row, SInt32 column, SInt32 count, UInt32* destination) {
  PictureRecord* s = clone_source_picture;
  if (!s) return fill(destination, std::max<SInt32>(count, 0), 0);
  read_span(s, row + clone_offset.v, column + clone_offset.h, count, destination, 0, read_grid_row);
}

void read_clone_source_span_filled(SInt32 row, SInt32 column, SInt32 count, UInt32* destination) {
  PictureRecord* s = clone_source_picture;
  if (!s) return fill(destination, std::max<SInt32>(count, 0), 0);
  read_span(s, row + clone_offset.v, column + clone_offset.h, count, destination, s->picture_paper_color,
            read_grid_row);
}

void read_clone_source_span_composited(SInt32 row, SInt32 column, SInt32 count, UInt32* destination) {
  PictureRecord* s = clone_source_picture;
  if (!s) return fill(destination, std::max<SInt32>(count, 0), 0);
  read_span(s, row, column, count, destination, s->picture_paper_color, read_composited_row);
}
