// Every pixel of a picture's grid, row after row: what effect tests compare
// before and after a command. Header-only: it needs the picture module.
#pragma once
#include <vector>

#include "picture/picture_record.h"
#include "picture/tile_spans.h"

inline std::vector<UInt32> all_pixels(PictureRecord* p) {
  std::vector<UInt32> out(size_t(p->width) * size_t(p->height));
  for (SInt32 y = 0; y < p->height; ++y)
    tile_grid_read_row(&p->pixel_grid, y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
  return out;
}
