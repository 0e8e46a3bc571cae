#include "selection/colour_range_trace.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "picture/tile_lending.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/rects.h"
#include "selection/frisket_palette.h"
#include "selection/mask_render.h"
#include "selection/model/outline.h"
#include "selection/model/outline_transform.h"
#include "shell/framework/program_hooks.h"

namespace {

// Directions along pixel edges, y downwards: east, south, west, north.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

// The directed boundary edges, inside always on the right-hand side: bits
// 0-3 of a vertex say which leave it, bits 4-7 which were traced.
struct EdgeGrid {
  SInt32 w = 0, h = 0;  // pixels; vertices are (w + 1) x (h + 1)
  UInt8* bits = nullptr;
  UInt8& at(SInt32 x, SInt32 y) { return bits[y * (w + 1) + x]; }
};

struct Contour {
  std::vector<OutlinePoint> points;  // picture pixels, 16.16
  SInt64 twice_area = 0;             // positive: a region's outer edge; negative: a hole
  Fixed test_x = 0, test_y = 0;      // a pixel centre just outside it, on its parent's side
  Fixed left = 0, top = 0, right = 0, bottom = 0;
  SInt32 parent = -1;
  OutlineRecord* record = nullptr;
};

bool is_inside(UInt32 pixel) { return (pixel >> 24) < 128; }

Ptr new_ptr_lending(Size bytes) {
  Ptr p = NewPtrClear(bytes);
  while (!p && lendable_tile_memory() > 0) {
    if (release_tile_memory(57632) <= 0) break;
    p = NewPtrClear(bytes);
  }
  return p;
}

// Marks every boundary edge of the area's mask; false without memory.
bool build_edges(PictureRecord* picture, const Rect& area, EdgeGrid* g) {
  g->w = area.right - area.left;
  g->h = area.bottom - area.top;
  g->bits = reinterpret_cast<UInt8*>(new_ptr_lending(Size(g->w + 1) * Size(g->h + 1)));
  if (!g->bits) return false;
  const size_t w = size_t(g->w);
  // Inside flags with an outside column either side and an outside row above and below.
  std::vector<UInt8> above(w + 2, 0), here(w + 2, 0);
  std::vector<UInt32> row(w);
  for (SInt32 y = 0; y <= g->h; ++y) {
    if (y < g->h) {
      tile_grid_read_row(&picture->pixel_grid, area.top + y, area.left, g->w, row.data());
      for (size_t x = 0; x < w; ++x) here[x + 1] = UInt8(is_inside(row[x]));
    } else {
      std::fill(here.begin(), here.end(), UInt8(0));
    }
    UInt8* v = &g->at(0, y);
    for (size_t x = 0; x < w; ++x) {
      const UInt8 in = here[x + 1], up = above[x + 1];
      if (in != up) {
        if (in) v[x] |= 1 << 0;       // top edge, eastwards
        else v[x + 1] |= 1 << 2;      // the bottom of the pixel above, westwards
      }
    }
    if (y < g->h) {
      UInt8* below = &g->at(0, y + 1);
      for (size_t x = 0; x <= w; ++x) {
        const UInt8 left = here[x], right = here[x + 1];
        if (left == right) continue;
        if (right) below[x] |= 1 << 3;  // left edge of the pixel on the right, northwards
        else v[x] |= 1 << 1;            // right edge of the pixel on the left, southwards
      }
    }
    above.swap(here);
  }
  return true;
}

// From an edge ending at a vertex, the next one: a right turn first (it
// keeps to the pixel just passed, so corner-touching regions stay apart),
// then straight on, then left.
int next_direction(EdgeGrid& g, SInt32 x, SInt32 y, int d) {
  const UInt8 out = g.at(x, y);
  for (int turn : {1, 0, 3}) {
    const int n = (d + turn) & 3;
    if (out & (1 << n)) return n;
  }
  return -1;
}

void trace_from(EdgeGrid& g, SInt32 x0, SInt32 y0, int d0, const Rect& area, Contour* c) {
  SInt32 x = x0, y = y0;
  int d = d0;
  c->points.push_back(OutlinePoint{Fixed(area.left + x) << 16, Fixed(area.top + y) << 16});
  for (;;) {
    g.at(x, y) |= UInt8(0x10 << d);
    x += kDx[d];
    y += kDy[d];
    const int n = next_direction(g, x, y, d);
    if (x == x0 && y == y0 && n == d0) {
      if (n == d && c->points.size() > 1) c->points.erase(c->points.begin());  // the start was no turn
      break;
    }
    if (n < 0) break;  // cannot happen on a closed boundary
    if (n != d) c->points.push_back(OutlinePoint{Fixed(area.left + x) << 16, Fixed(area.top + y) << 16});
    d = n;
  }
  SInt64 twice = 0;
  const size_t k = c->points.size();
  for (size_t i = 0; i < k; ++i) {
    const OutlinePoint& a = c->points[i];
    const OutlinePoint& b = c->points[(i + 1) % k];
    twice += (SInt64(a.x >> 16) * (b.y >> 16)) - (SInt64(b.x >> 16) * (a.y >> 16));
  }
  c->twice_area = twice;
  c->left = c->right = c->points[0].x;
  c->top = c->bottom = c->points[0].y;
  for (const OutlinePoint& q : c->points) {
    c->left = std::min(c->left, q.x);
    c->right = std::max(c->right, q.x);
    c->top = std::min(c->top, q.y);
    c->bottom = std::max(c->bottom, q.y);
  }
  // The pixel on the first edge's left (outside a region's edge, inside a
  // hole's, so that a hole's test pixel lies in the region around it):
  // for a hole, take the pixel on the right instead.
  const int side = twice > 0 ? (d0 + 3) & 3 : (d0 + 1) & 3;
  const double mx = area.left + x0 + 0.5 * kDx[d0] + 0.5 * kDx[side];
  const double my = area.top + y0 + 0.5 * kDy[d0] + 0.5 * kDy[side];
  c->test_x = Fixed(mx * 65536.0);
  c->test_y = Fixed(my * 65536.0);
}

// Even-odd: whether the point lies inside the contour's polygon.
bool contains(const Contour& c, Fixed px, Fixed py) {
  if (px < c.left || px > c.right || py < c.top || py > c.bottom) return false;
  bool in = false;
  const size_t k = c.points.size();
  for (size_t i = 0, j = k - 1; i < k; j = i++) {
    const OutlinePoint& a = c.points[i];
    const OutlinePoint& b = c.points[j];
    if ((a.y > py) != (b.y > py)) {
      const double x = double(b.x - a.x) * double(py - a.y) / double(b.y - a.y) + a.x;
      if (px < x) in = !in;
    }
  }
  return in;
}

void free_contour_records(std::vector<Contour>& contours) {
  for (Contour& c : contours)
    if (c.record && c.parent < 0) free_outline_tree(c.record);
}

}  // namespace

namespace {

Boolean trace_into(PictureRecord* picture, const Rect& requested, ListHead* list, EdgeGrid& g,
                   std::vector<Contour>& contours) {
  Rect area = requested;
  const Rect whole{0, 0, picture->height, picture->width};
  if (!SectRect(&area, &whole, &area)) return true;
  if (!build_edges(picture, area, &g)) return false;
  for (SInt32 y = 0; y <= g.h; ++y) {
    const UInt8* row = &g.at(0, y);
    for (SInt32 x = 0; x <= g.w; ++x) {
      // Most vertices have no edge, or only traced ones.
      if (!(row[x] & 0x0F & ~(row[x] >> 4))) continue;
      for (int d = 0; d < 4; ++d) {
        const UInt8 b = row[x];
        if (!(b & (1 << d)) || (b & (0x10 << d))) continue;
        Contour c;
        trace_from(g, x, y, d, area, &c);
        if (std::llabs(c.twice_area) >= 8) contours.push_back(std::move(c));
      }
    }
  }
  DisposePtr(reinterpret_cast<Ptr>(g.bits));
  g.bits = nullptr;

  // Each contour nests under the smallest larger one around its test pixel.
  std::vector<size_t> order(contours.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::llabs(contours[a].twice_area) > std::llabs(contours[b].twice_area);
  });
  for (size_t k = 0; k < order.size(); ++k) {
    Contour& c = contours[order[k]];
    for (size_t j = k; j-- > 0;) {
      Contour& p = contours[order[j]];
      if ((p.twice_area > 0) == (c.twice_area > 0)) continue;
      if (contains(p, c.test_x, c.test_y)) {
        // The nearest enclosing one of the other kind is the smallest: the
        // loop runs from the smallest larger contour upwards.
        c.parent = SInt32(order[j]);
        break;
      }
    }
  }
  for (size_t i : order) {
    Contour& c = contours[i];
    c.record = new_outline(SInt32(c.points.size()) + 1);
    if (!c.record || !set_outline_points(c.record, c.points.data(), SInt32(c.points.size()))) {
      if (c.record) free_outline_tree(c.record);
      c.record = nullptr;
      free_contour_records(contours);
      return false;
    }
    c.record->flags = kOutlineSelected;
    update_outline_bounds(c.record);
    if (c.parent >= 0) append_outline(&contours[size_t(c.parent)].record->holes, c.record);
  }
  for (size_t i : order) {
    Contour& c = contours[i];
    if (c.parent >= 0) continue;
    normalize_outline_orientation(c.record);
    append_outline(list, c.record);
  }
  return true;
}

}  // namespace

Boolean trace_mask_into_list(PictureRecord* picture, const Rect& area, ListHead* list) {
  EdgeGrid g;
  std::vector<Contour> contours;
  try {
    return trace_into(picture, area, list, g, contours);
  } catch (const std::bad_alloc&) {
    // The contours' points outgrew memory: nothing is kept.
    if (g.bits) DisposePtr(reinterpret_cast<Ptr>(g.bits));
    free_contour_records(contours);
    return false;
  }
}

Boolean trace_mask_to_outlines(const Rect& area) {
  PictureRecord* p = current_picture;
  if (!p) return false;
  if (!p->outlines.next) list_init(&p->outlines);
  if (!trace_mask_into_list(p, area, &p->outlines)) return false;
  update_outline_list_bounds(&p->outlines);
  rebuild_mask_from_outlines();
  set_frisket_display_mode(2);
  set_frisket_draw_mode(2);
  menus_changed();
  return true;
}
