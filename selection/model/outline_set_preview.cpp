// The silhouette of a frisket library item: its polygons fitted into a
// rectangle and filled row by row, even-odd.
#include "selection/model/outline_set_preview.h"

#include <algorithm>

#include "platform/memory/memory.h"
#include "platform/quickdraw/drawing.h"
#include "selection/model/outline_set.h"
#include "shell/framework/fixed_math.h"

namespace {

constexpr size_t kMaxCrossings = 50;

// Holes become polygons beside their parents, and the even-odd fill then cuts them out. The
// closing point is copied as well, so the last edge is present.
void add_contours(std::vector<std::vector<OutlinePoint>>& out, ListHead* list) {
  for (OutlineRecord* o : OutlineRange{list}) {
    if (o->point_count > 0 && o->points) {
      const OutlinePoint* p = outline_points(o);
      out.emplace_back(p, p + o->point_count + 1);
    }
    add_contours(out, &o->holes);
  }
}

// Without the magic, the block is taken as a bare array of at least two 8-byte points, and
// leftover bytes are ignored. A set that fails to parse leaves the list empty and yields no
// polygons.
std::vector<std::vector<OutlinePoint>> block_polygons(Handle block) {
  std::vector<std::vector<OutlinePoint>> polygons;
  const SInt32 size = GetHandleSize(block);
  if (size >= 4 && *reinterpret_cast<SInt32*>(*block) == kOutlineSetMagic) {
    ListHead list;
    list_init(&list);
    parse_outline_set(&list, block, false);
    add_contours(polygons, &list);
    free_outline_list(&list);
  } else if (size >= 16) {
    const OutlinePoint* p = reinterpret_cast<const OutlinePoint*>(*block);
    polygons.emplace_back(p, p + size / 8);
  }
  return polygons;
}

}  // namespace

std::vector<std::pair<SInt32, SInt32>> silhouette_row_spans(const std::vector<std::vector<OutlinePoint>>& polygons,
                                                            Fixed y) {
  std::vector<Fixed> xs;
  for (const auto& poly : polygons) {
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
      const OutlinePoint a = poly[i], b = poly[i + 1];
      // An edge counts when its lower y is below the row and its higher y is at or above it. A
      // vertex where the contour passes through the row thus counts once, and a horizontal edge
      // never counts, which also keeps the divisor below from being zero.
      if (std::min(a.y, b.y) >= y || std::max(a.y, b.y) < y) continue;
      if (xs.size() == kMaxCrossings) break;
      const SInt64 dx = SInt64(b.x) - a.x;
      // The product of two 16.16 values needs 64 bits. From (0, 0) to (10, 20), row 5 crosses at
      // 10 * 5 / 20 = 2.5.
      xs.push_back(Fixed(a.x + dx * (SInt64(y) - a.y) / (SInt64(b.y) - a.y)));
    }
  }
  // An unclosed bare array can give an odd count; the crossing found last is dropped so that the
  // rest pair up.
  if (xs.size() % 2) xs.pop_back();
  std::sort(xs.begin(), xs.end());
  std::vector<std::pair<SInt32, SInt32>> spans;
  for (size_t i = 0; i + 1 < xs.size(); i += 2) {
    // Ends round to the nearest pixel, 2.5 to 3, but the test compares unrounded values, so a
    // narrow span may have l equal to r.
    const SInt32 l = (xs[i] + 0x8000) >> 16, r = (xs[i + 1] + 0x8000) >> 16;
    if (xs[i] < xs[i + 1]) spans.emplace_back(l, r);
  }
  return spans;
}

void draw_outline_set_preview(Handle block, const Rect* box) {
  if (!block) return;
  std::vector<std::vector<OutlinePoint>> polygons = block_polygons(block);
  // The polygons are copies, so the block can go before the early return below.
  DisposeHandle(block);
  Fixed minx = 0x7FFFFFFF, miny = 0x7FFFFFFF, maxx = -0x7FFFFFFF, maxy = -0x7FFFFFFF;
  for (const auto& poly : polygons)
    for (const OutlinePoint& p : poly) {
      minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
      miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    }
  // A shape flat in either direction would make a scale's divisor zero.
  if (polygons.empty() || maxx <= minx || maxy <= miny) return;
  const SInt32 bw = box->right - box->left, bh = box->bottom - box->top;
  const Fixed sx = fixed_div(Fixed(bw) << 16, maxx - minx), sy = fixed_div(Fixed(bh) << 16, maxy - miny);
  // The smaller scale fits both ways. A 200 by 200 shape in a 100 by 50 box has scales 0.5 and
  // 0.25; at 0.25 it is 50 wide and moves 25 to the right.
  const Fixed scale = std::min(sx, sy);
  // Centred along the axis that does not limit the scale.
  Fixed ox = Fixed(box->left) << 16, oy = Fixed(box->top) << 16;
  const SInt64 usedW = (SInt64(maxx - minx) * scale) >> 16, usedH = (SInt64(maxy - miny) * scale) >> 16;
  if (sx > sy) ox += Fixed(((SInt64(bw) << 16) - usedW) / 2);
  else oy += Fixed(((SInt64(bh) << 16) - usedH) / 2);
  for (auto& poly : polygons)
    for (OutlinePoint& p : poly) {
      p.x = Fixed(ox + ((SInt64(p.x - minx) * scale) >> 16));
      p.y = Fixed(oy + ((SInt64(p.y - miny) * scale) >> 16));
    }
  for (SInt32 row = box->top; row < box->bottom; ++row) {
    for (const auto& [l, r] : silhouette_row_spans(polygons, Fixed(row) << 16)) {
      MoveTo(SInt16(l), SInt16(row));
      LineTo(SInt16(r), SInt16(row));
    }
  }
}
