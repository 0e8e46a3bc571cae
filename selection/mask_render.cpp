/*
 * Scan-converts outlines into the mask, the top byte of each pixel, where 255 is the refilled
 * value and 0 the inside of a normal outline. Contours become edges sorted into buckets by first
 * sub-row; a sweep keeps the active edges, counts samples in a per-pixel accumulator and writes it
 * out after four sub-rows. Partly covered pixels scale the mask already there, so a rebuild
 * refills the old area before rasterising. mask_changed_rect carries the extent from the
 * rasteriser to feathering, recording and the picture's mask bounds.
 */
#include "selection/mask_render.h"

#include <algorithm>
#include <cstring>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_lending.h"
#include "picture/tile_spans.h"
#include "picture/view_mapping.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/feather.h"
#include "selection/frisket_palette.h"
#include "selection/selection_recording.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/progress.h"

Rect mask_changed_rect = {0, 0, 0, 0};

namespace {

constexpr int kMaxCrossings = 50;
constexpr SInt32 kEdgeReserve = 128000;

// Quarter-pixel coordinates in 48.16 so pictures up to 32,767 pixels fit.
struct Edge {
  // Links the edge first into its bucket, later into the active list.
  Edge* next;
  SInt32 first_row;  // sub-row
  SInt64 x;          // at the current sub-row
  SInt64 slope;      // dx per sub-row
  SInt64 end_y;
};

struct Scan {
  PictureRecord* pic;
  bool inverted;
  SInt32 acc_left = 0, acc_right = 0;  // pixel columns covered by the accumulator, inclusive
  // Samples covered per pixel, 0 to 16, for the pixel row in progress.
  UInt16* acc = nullptr;
  UInt32* row = nullptr;
  bool wrote = false;
  Rect written = {0, 0, 0, 0};
};

SInt64 quarter(Fixed v) { return SInt64(v) << 2; }  // 16.16 pixels -> 48.16 quarter pixels
// Gives the first sample at or after a position: 1.5 becomes 2 and 1.0 stays 1.
SInt64 ceil16(SInt64 v) { return (v + 0xFFFF) >> 16; }

void widen(Rect& r, SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
  r.top = SInt16(std::min<SInt32>(r.top, top));
  r.left = SInt16(std::min<SInt32>(r.left, left));
  r.bottom = SInt16(std::max<SInt32>(r.bottom, bottom));
  r.right = SInt16(std::max<SInt32>(r.right, right));
}

// A partial weight scales the mask, so overlapping outlines combine. With weight 127, a mask of
// 255 becomes 127; for an inverted outline the distance from 255 is scaled instead, and a mask of
// 0 becomes 128. The run is clipped to the picture first, and the colour bytes are kept.
void write_run(Scan& s, SInt32 y, SInt32 x0, SInt32 n, SInt32 weight /* -1 = full */) {
  PictureRecord* p = s.pic;
  if (y < 0 || y >= p->height) return;
  if (x0 < 0) {
    n += x0;
    x0 = 0;
  }
  if (x0 + n > p->width) n = p->width - x0;
  if (n <= 0) return;
  UInt32* px = s.row;
  tile_grid_read_row(&p->pixel_grid, y, x0, n, px);
  for (SInt32 i = 0; i < n; ++i) {
    UInt32 m = px[i] >> 24;
    if (weight < 0)
      m = s.inverted ? 255 : 0;
    else if (s.inverted)
      m = 255 - ((255 - m) * UInt32(weight) + 127) / 255;
    else
      m = (m * UInt32(weight) + 127) / 255;
    px[i] = (px[i] & 0x00FFFFFFu) | (m << 24);
  }
  tile_grid_write_row(&p->pixel_grid, y, x0, n, px);
  if (!s.wrote) {
    s.written = {SInt16(y), SInt16(x0), SInt16(y + 1), SInt16(x0 + n)};
    s.wrote = true;
  } else {
    widen(s.written, y, x0, y + 1, x0 + n);
  }
}

void flush_row(Scan& s, SInt32 y) {
  SInt32 width = s.acc_right - s.acc_left + 1;
  SInt32 i = 0;
  while (i < width) {
    UInt16 c = s.acc[i];
    if (c == 0) {
      ++i;
      continue;
    }
    if (c >= 16) {
      SInt32 j = i;
      while (j < width && s.acc[j] >= 16) ++j;
      write_run(s, y, s.acc_left + i, j - i, -1);
      i = j;
      continue;
    }
    // With 8 of 16 samples covered the weight is 255 - 128 = 127.
    write_run(s, y, s.acc_left + i, 1, 255 - 16 * c);
    ++i;
  }
  // The next pixel row must start counting from zero.
  std::memset(s.acc, 0, size_t(width) * sizeof(UInt16));
}

// Adds the samples x0 <= k < x1 (quarter columns) to the accumulator: four
// per whole pixel at once, single samples at the ends.
void cover(Scan& s, SInt64 x0, SInt64 x1) {
  // Clipped to the accumulator and the picture, so no index falls outside. The span from 3 up to
  // 10 then adds 1 to pixel 0, 4 to pixel 1 and 2 to pixel 2.
  SInt64 lo = std::max<SInt64>(x0, SInt64(s.acc_left) * 4);
  SInt64 hi = std::min<SInt64>(x1, SInt64(s.acc_right + 1) * 4);
  lo = std::max<SInt64>(lo, 0);
  hi = std::min<SInt64>(hi, SInt64(s.pic->width) * 4);
  if (lo >= hi) return;
  SInt64 k = lo;
  while (k < hi && (k & 3)) s.acc[(k >> 2) - s.acc_left]++, ++k;
  while (k + 4 <= hi) s.acc[(k >> 2) - s.acc_left] += 4, k += 4;
  while (k < hi) s.acc[(k >> 2) - s.acc_left]++, ++k;
}

template <class F>
void for_each_contour(OutlineRecord* o, F&& f) {
  // Holes go into the same edge table as their outer contour; even-odd pairing is what leaves them
  // out.
  f(o);
  for (OutlineRecord* h : OutlineRange{&o->holes}) for_each_contour(h, f);
}

}  // namespace

void rasterize_outline(OutlineRecord* o) {
  PictureRecord* pic = current_picture;
  // Cleared before any return, so a failed or empty run reports no change.
  mask_changed_rect = {0, 0, 0, 0};
  if (!pic || pic->height <= 0 || pic->width <= 0 || o->point_count < 1) return;
  show_watch_cursor();
  const SInt64 subRows = SInt64(pic->height) * 4;

  Scan s{pic, (o->flags & kOutlineInverted) != 0};
  // Bounds become quarter pixels widened by one pixel each way. Left 10.0 gives 40 - 4 = 36,
  // column 9; right 20.0 gives 80 + 4 = 84, column 21.
  SInt64 bl = ((SInt64(o->left) + 0x2000) >> 14) - 4;
  SInt64 br = ((SInt64(o->right) + 0x2000) >> 14) + 4;
  s.acc_left = SInt32(std::max<SInt64>(bl >> 2, 0));
  s.acc_right = SInt32(std::min<SInt64>((br + 3) >> 2, pic->width - 1));
  if (s.acc_right < s.acc_left) return;
  SInt32 accWidth = s.acc_right - s.acc_left + 1;

  // Count the edges whose rows meet the picture, then make room for them.
  SInt32 edges = 0;
  bool marked = mark_outline_if_unmarked(o);
  for_each_contour(o, [&](OutlineRecord* c) {
    const OutlinePoint* p = outline_points(c);
    for (SInt32 k = 1; k <= c->point_count; ++k) {
      SInt64 y0 = quarter(p[k - 1].y), y1 = quarter(p[k].y);
      SInt64 top = std::min(y0, y1), bottom = std::max(y0, y1);
      // The same rows are rejected below when the edges are built. Horizontal edges are counted
      // here but not stored, so the count is enough for the table.
      if (bottom < 0 || ceil16(top) >= subRows) continue;
      ++edges;
    }
  });
  SInt64 need = SInt64(edges + 10) * SInt64(sizeof(Edge)) + subRows * SInt64(sizeof(Edge*)) + kEdgeReserve;
  SInt64 shortBy = need - FreeMem();
  if (shortBy > 0) {
    // Half of the 128,000-byte reserve may go short: the run is given up here only if lendable
    // memory misses the shortfall by more than 64,000 bytes.
    if (lendable_tile_memory() < shortBy - 64000) {
      restore_outline_mark(o, marked);
      return;
    }
    release_tile_memory(SInt32(std::min<SInt64>(shortBy, 0x7FFFFFFF)));
  }
  Ptr edgeMem = NewPtr(Size((edges + 10) * SInt64(sizeof(Edge))));
  Ptr bucketMem = NewPtrClear(Size(subRows * SInt64(sizeof(Edge*))));
  Ptr rowMem = NewPtr(Size(pic->width) * 4);
  Ptr accMem = NewPtrClear(Size(accWidth) * Size(sizeof(UInt16)));
  if (!edgeMem || !bucketMem || !rowMem || !accMem) {
    for (Ptr m : {edgeMem, bucketMem, rowMem, accMem})
      if (m) DisposePtr(m);
    restore_outline_mark(o, marked);
    return;
  }
  auto* table = reinterpret_cast<Edge*>(edgeMem);
  auto** buckets = reinterpret_cast<Edge**>(bucketMem);
  s.row = reinterpret_cast<UInt32*>(rowMem);
  s.acc = reinterpret_cast<UInt16*>(accMem);

  // Build the edges, each pushed onto the bucket of its first sub-row.
  SInt32 used = 0;
  SInt64 lastFirst = -1;
  for_each_contour(o, [&](OutlineRecord* c) {
    const OutlinePoint* p = outline_points(c);
    for (SInt32 k = 1; k <= c->point_count; ++k) {
      SInt64 xa = quarter(p[k - 1].x), ya = quarter(p[k - 1].y);
      SInt64 xb = quarter(p[k].x), yb = quarter(p[k].y);
      if (ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
      }
      if (yb < 0) continue;
      SInt64 first = ceil16(ya);
      if (first < 0) first = 0;
      if (first >= subRows) continue;
      if (ya == yb) continue;  // a horizontal edge covers no sub-row
      Edge& e = table[used++];
      e.slope = ((xb - xa) << 16) / (yb - ya);
      // Moves x from the edge's top to its first sub-row. From x 0, y 0.5 to x 8, y 4.5 in quarter
      // pixels the slope is 2, the first sub-row 1, and x there 1.
      e.x = xa + ((e.slope * ((first << 16) - ya)) >> 16);
      e.end_y = yb;
      e.first_row = SInt32(first);
      e.next = buckets[first];
      buckets[first] = &e;
      lastFirst = std::max(lastFirst, first);
    }
  });
  // The points are not read after this, so the mark can go before the sweep.
  restore_outline_mark(o, marked);

  Edge* active = nullptr;
  SInt64 xs[kMaxCrossings];
  SInt64 s_row = 0;
  SInt64 lastProcessed = -1;
  for (; s_row < subRows && (active || s_row <= lastFirst); ++s_row) {
    for (Edge* e = buckets[s_row]; e;) {
      Edge* next = e->next;
      e->next = active;
      active = e;
      e = next;
    }
    SInt64 sy = s_row << 16;
    // An edge ending exactly on a sub-row is removed before it is counted, and one starting there
    // is kept, so where one edge runs on into the next there is a single crossing.
    for (Edge** link = &active; *link;) {
      if ((*link)->end_y <= sy)
        *link = (*link)->next;
      else
        link = &(*link)->next;
    }
    int n = 0;
    for (Edge* e = active; e && n < kMaxCrossings; e = e->next) xs[n++] = ceil16(e->x);
    if (n & 1) --n;
    std::sort(xs, xs + n);
    for (int i = 0; i + 1 < n; i += 2) cover(s, xs[i], xs[i + 1]);
    if ((s_row & 3) == 3) flush_row(s, SInt32(s_row >> 2));
    for (Edge* e = active; e; e = e->next) e->x += e->slope;
    lastProcessed = s_row;
  }
  // Writes the last pixel row when the sweep stopped before its fourth sub-row.
  if (lastProcessed >= 0 && (lastProcessed & 3) != 3) flush_row(s, SInt32(lastProcessed >> 2));

  for (Ptr m : {edgeMem, bucketMem, rowMem, accMem}) DisposePtr(m);
  if (s.wrote) mask_changed_rect = s.written;
}

void rasterize_selected_outlines(ListHead* list) {
  Rect total = {0, 0, 0, 0};
  bool any = false;
  auto pass = [&](bool inverted) {
    for (OutlineRecord* o : OutlineRange{list}) {
      if (!(o->flags & kOutlineSelected) || bool(o->flags & kOutlineInverted) != inverted) continue;
      rasterize_outline(o);
      any = true;
      const Rect& r = mask_changed_rect;
      if (r.bottom > r.top && r.right > r.left) {
        if (total.bottom <= total.top)
          total = r;
        else
          widen(total, r.top, r.left, r.bottom, r.right);
      }
    }
  };
  // Normal outlines lower the mask and inverted ones raise it again, so the inverted pass has to
  // come second to cut into the first.
  pass(false);
  if (any) pass(true);
  mask_changed_rect = total;
  PictureRecord* pic = current_picture;
  if (any && pic && pic->is_feathered) feather_mask(&mask_changed_rect, pic->feather_radius_fixed);
}

void refill_mask_rect(PictureRecord* picture, Rect* r, Boolean progress) {
  r->top = std::max<SInt16>(r->top, 0);
  r->left = std::max<SInt16>(r->left, 0);
  r->bottom = std::min<SInt16>(r->bottom, picture->height);
  r->right = std::min<SInt16>(r->right, picture->width);
  if (r->bottom <= r->top || r->right <= r->left) return;
  show_watch_cursor();
  SInt32 n = r->right - r->left;
  Ptr rowMem = NewPtr(Size(n) * 4);
  if (!rowMem) return;
  auto* row = reinterpret_cast<UInt32*>(rowMem);
  if (progress) {
    Str255 title;
    GetIndString(title, res::string_list::message, res::message::filling_mask);
    begin_progress(title);
  }
  for (SInt32 y = r->top; y < r->bottom; ++y) {
    tile_grid_read_row(&picture->pixel_grid, y, r->left, n, row);
    for (SInt32 i = 0; i < n; ++i) row[i] |= 0xFF000000u;
    tile_grid_write_row(&picture->pixel_grid, y, r->left, n, row);
    if (progress) update_progress(SInt32((SInt64(y - r->top) * 65536) / (r->bottom - r->top)));
  }
  if (progress) end_progress();
  DisposePtr(rowMem);
}

void refresh_mask_area() {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  // A mask made from outlines is refilled only within its bounds; for one made otherwise no such
  // bounds are relied on, so the whole picture is refilled.
  if (pic->mask_from_outlines) {
    Rect r = pic->mask_bounds;
    refill_mask_rect(pic, &r, false);
    pic->mask_from_outlines = false;
    invalidate_image_rect(pic, &r);
  } else if (pic->mask_made_otherwise) {
    Rect r = {0, 0, pic->height, pic->width};
    refill_mask_rect(pic, &r, false);
    pic->mask_from_outlines = false;
    pic->mask_made_otherwise = false;
    invalidate_image_rect(pic, &r);
  }
}

void rebuild_mask_from_outlines() {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  // Must come first: it refills by the old mask_bounds, which are replaced below. Recording then
  // reads mask_changed_rect straight after rasterising.
  refresh_mask_area();
  rasterize_selected_outlines(&pic->outlines);
  if (session_recording) record_frisket_selection();
  Rect old = pic->mask_bounds;
  invalidate_image_rect(pic, &old);
  pic->mask_bounds = mask_changed_rect;
  pic->mask_from_outlines = true;
  pic->mask_made_otherwise = false;
  pic->outlines_changed = false;
  invalidate_image_rect(pic, &pic->mask_bounds);
  show_arrow_cursor();
  update_frisket_palette_buttons();
}

void rebuild_mask_from_outlines(PictureRecord* target) {
  Rect whole{0, 0, target->height, target->width};
  refill_mask_rect(target, &whole, false);
  // The rasteriser works on current_picture, so the target takes its place and the previous one is
  // put back afterwards.
  PictureRecord* was_current = current_picture;
  current_picture = target;
  rasterize_selected_outlines(&target->outlines);
  current_picture = was_current;
  target->mask_bounds = mask_changed_rect;
}
