#include "picture/grid_render.h"

#include <algorithm>
#include <cmath>

namespace {

// One band of lines across the block: each line's first buffer index and
// its width, both in buffer pixels, clipped to [0, extent).
template <typename Band>
void walk_bands(float first, float spacing, SInt32 block_extent, SInt32 factor, SInt32 width, SInt32 extent,
                Band band) {
  // A spacing below a pixel would never advance past the block.
  if (!(spacing >= 0.5f)) return;
  for (float at = first;; at += spacing) {
    const SInt32 c = SInt32(std::floor(at));
    if (c >= block_extent) break;
    const SInt32 start = c >= 0 ? c / factor : -((-c + factor - 1) / factor);
    const SInt32 lo = std::max<SInt32>(start, 0), hi = std::min<SInt32>(extent, start + width);
    if (hi > lo) band(lo, hi);
  }
}

// The first line's edge relative to the block: the line of index
// floor((block edge - offset) / spacing), moved back by half its thickness.
float first_edge(SInt32 block_edge, float offset, float spacing, float thickness) {
  const float n = std::floor((float(block_edge) - offset) / spacing);
  return n * spacing + offset - thickness * 0.5f - float(block_edge);
}

void render(const GridSettings& g, UInt32* buffer, const Rect& block, SInt32 f) {
  const SInt32 block_w = block.right - block.left, block_h = block.bottom - block.top;
  const SInt32 w = block_w / f, h = block_h / f;
  if (w <= 0 || h <= 0) return;
  if (!g.transparent) std::fill(buffer, buffer + size_t(w) * size_t(h), g.background_colour);
  // Line width: 1.5 pixels draws 1, 1.6 draws 2; in a reduced view the same in buffer pixels.
  SInt32 p;
  if (f == 1) {
    p = SInt32(g.thickness);
    if (g.thickness - 0.5f > float(p)) ++p;
  } else {
    p = SInt32(g.thickness) / f;
    if (float(p) < g.thickness / float(f) - 0.5f) ++p;
  }
  p = std::max<SInt32>(p, 1);
  const UInt32 colour = g.line_colour;
  const bool vertical = g.kind == 1 || g.kind == 2 || g.kind == 4;
  const bool horizontal = g.kind == 1 || g.kind == 3 || g.kind == 4;
  const float x0 = vertical ? first_edge(block.left, g.offset_h, g.spacing_h, g.thickness) : 0.0f;
  const float y0 = horizontal ? first_edge(block.top, g.offset_v, g.spacing_v, g.thickness) : 0.0f;
  if (g.kind == 4) {
    walk_bands(y0, g.spacing_v, block_h, f, p, h, [&](SInt32 r0, SInt32 r1) {
      walk_bands(x0, g.spacing_h, block_w, f, p, w, [&](SInt32 c0, SInt32 c1) {
        for (SInt32 r = r0; r < r1; ++r) std::fill(buffer + r * w + c0, buffer + r * w + c1, colour);
      });
    });
    return;
  }
  if (vertical)
    walk_bands(x0, g.spacing_h, block_w, f, p, w, [&](SInt32 c0, SInt32 c1) {
      for (SInt32 r = 0; r < h; ++r) std::fill(buffer + r * w + c0, buffer + r * w + c1, colour);
    });
  if (horizontal)
    walk_bands(y0, g.spacing_v, block_h, f, p, h,
               [&](SInt32 r0, SInt32 r1) { std::fill(buffer + r0 * w, buffer + r1 * w, colour); });
}

}  // namespace

void render_grid_rows(const GridSettings& settings, UInt32* buffer, const Rect& block) {
  render(settings, buffer, block, 1);
}

void render_grid_rows_masked(const GridSettings& settings, UInt32* buffer, const Rect& block, SInt32 factor) {
  render(settings, buffer, block, std::max<SInt32>(factor, 1));
}
