/*
 * Draws a rectangle of a picture into its window tile by tile, at the record's zoom. For a tile,
 * draw_canvas_rect loads the cells, lays wet paint over a scratch copy, runs a display kernel or a
 * reduction where needed, composes floaters and grid, and hands the result to CopyBits. A tile
 * with nothing to add is shown from its own cells through tile_view_pixmap; other results are
 * built in display_pixmap's buffer. Both pixmaps are shared and get new geometry during a redraw,
 * so redraws must not overlap. With a region given, pending input stops the drawing and the
 * undrawn area is added to it.
 */
#include "picture/canvas_redraw.h"

#include <algorithm>
#include <cstring>

#include "picture/composite_kernels.h"
#include "picture/display_kernels.h"
#include "picture/floater_walk.h"
#include "picture/grid.h"
#include "picture/grid_render.h"
#include "picture/input_check.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_lending.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/view_mapping.h"
#include "picture/wet_display.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/copybits.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"
#include "shell/framework/preferences.h"

// Owns its cells, a whole tile's worth, which dispose_display_pixmaps frees with it.
PixMapHandle display_pixmap = nullptr;
// Owns no cells: its base address is pointed at a tile, the scratch copy or the grid buffer before
// it is shown, so that memory is never freed through it.
PixMapHandle tile_view_pixmap = nullptr;

namespace {

constexpr UInt16 kPrefFullResolutionReduced = 0x08;

PixMapHandle new_direct_pixmap() {
  PixMapHandle pm = NewPixMap();
  if (!pm) return nullptr;
  (**pm).pixelType = 16;
  (**pm).pixelSize = 32;
  (**pm).cmpCount = 3;
  (**pm).cmpSize = 8;
  return pm;
}

// `side` is in cells of 4 bytes, so a side of 64 gives 256 bytes a row. The flag bit in rowBytes
// tells QuickDraw that this is a PixMap and not a BitMap.
void set_pixmap_geometry(PixMapHandle pm, Ptr base, SInt32 side) {
  (**pm).baseAddr = base;
  (**pm).rowBytes = SInt32(side * 4) | kPixMapFlag;
  (**pm).bounds = Rect{0, 0, SInt16(side), SInt16(side)};
}

// The cells are a non-relocatable block, so this address stays good while tiles are loaded.
UInt32* display_cells() { return reinterpret_cast<UInt32*>((**display_pixmap).baseAddr); }

// A redraw buffer: on failure the pool lends the bytes and it is tried once more.
Handle new_redraw_handle(SInt32 bytes) {
  Handle h = NewHandle(bytes);
  if (!h) {
    release_tile_memory(bytes);
    h = NewHandle(bytes);
  }
  return h;
}

// Edges are half-open: rectangles that merely share an edge do not meet.
inline bool rects_meet(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
inline bool rect_inside(const Rect& a, const Rect& outer) {
  return a.left >= outer.left && a.right <= outer.right && a.top >= outer.top && a.bottom <= outer.bottom;
}
// Rectangles that do not meet give a result with its edges crossed, so callers test with
// rects_meet first or check the result for emptiness.
inline Rect sect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
              std::min(a.right, b.right)};
}
inline bool rect_empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }
// Rounds down for negative values too, where plain division rounds towards zero: floor_div(-3, 2)
// is -2, not -1. The divisor must be positive.
inline SInt32 floor_div(SInt32 a, SInt32 f) { return a >= 0 ? a / f : -((-a + f - 1) / f); }
// Rounds up by negating twice: ceil_div(5, 2) is -floor_div(-5, 2), which is 3.
inline SInt32 ceil_div(SInt32 a, SInt32 f) { return -floor_div(-a, f); }

// The pixels of such a floater simply replace what lies below, so they can be read straight into
// the buffer without a composite kernel.
bool is_plain_floater(const PictureRecord* f) {
  return !f->is_masked && !f->mask_limit_on && f->floater_opacity == 0xFFFF && f->composite_method == 0;
}

// A mask tint comes first, and within it tracing goes before tone. Without a tint, a tone limited
// by the mask goes before tracing, and tracing before plain tone. Null means that no kernel is
// needed: the tile is then reduced, copied or shown as it is.
DisplayKernel choose_kernel(const PictureRecord* r, bool tint, bool tracing, bool tone) {
  if (tint) {
    // These two flags index the tables: by_m false and half true picks
    // tint_by_inverse_mask_half_kernel from the plain one.
    const bool by_m = r->mask_limit_outside, half = r->mask_tint_half;
    static const DisplayKernel plain[2][2] = {
        {tint_by_inverse_mask_kernel, tint_by_inverse_mask_half_kernel},
        {tint_by_mask_kernel, tint_by_mask_half_kernel}};
    static const DisplayKernel toned[2][2] = {
        {tone_tint_by_inverse_mask_kernel, tone_tint_by_inverse_mask_half_kernel},
        {tone_tint_by_mask_kernel, tone_tint_by_mask_half_kernel}};
    static const DisplayKernel traced[2][2] = {
        {tracing_tint_by_inverse_mask_kernel, tracing_tint_by_inverse_mask_half_kernel},
        {tracing_tint_by_mask_kernel, tracing_tint_by_mask_half_kernel}};
    if (tracing) return traced[by_m][half];
    if (tone) return toned[by_m][half];
    return plain[by_m][half];
  }
  if (r->mask_limit_on && tone) return tone_limited_by_mask_kernel;
  if (tracing) return tracing_kernel;
  if (tone) return tone_kernel;
  return nullptr;
}

// One table serves all three colour bytes; the top byte passes through, so 0x80102030 keeps its
// 0x80.
void map_through_tone(UInt32* row, SInt32 n) {
  const UInt8* t = display_tone_table;
  for (SInt32 i = 0; i < n; ++i) {
    const UInt32 p = row[i];
    row[i] = (p & 0xFF000000u) | (UInt32(t[(p >> 16) & 0xFF]) << 16) | (UInt32(t[(p >> 8) & 0xFF]) << 8) |
             t[p & 0xFF];
  }
}

// What one redraw keeps while it walks the tiles.
struct Redraw {
  PictureRecord* record;
  SInt32 f;        // reduction factor (1 unless zoomed out)
  bool reduced;    // tiles are reduced here, not by CopyBits
  bool has_floaters;
  // Spares the covering test on every tile when no floater is plain.
  bool any_plain;
  // The union of the floaters' rectangles, a cheap test before walking them; it means something
  // only with has_floaters.
  Rect floater_bounds;
  DisplayKernel kernel;
  bool tracing;
  Handle scratch;  // wet paint composited into a copy of the tile
  bool wet;
  // Clamped to the picture, and set only when the record shows a painted wet layer.
  Rect wet_rect;
};

// A floater's row from x composited by the kernel straight out of its tiles,
// piece by piece, without copying it first; a piece that cannot be read
// composites as zeros, as a failed row read gives.
void compose_from_floater_tiles(PictureRecord* F, SInt32 fy, SInt32 x, SInt32 n, UInt32* dst,
                                CompositeRowKernel kernel) {
  static const UInt32 zeros[kTileSide] = {};
  const SInt32 tr = fy / kTileSide, y = fy % kTileSide;
  for (SInt32 done = 0; done < n;) {
    // A piece ends at the tile's right edge. If the side were 64, x = 60 and n = 10 would take 4
    // pixels from one tile and 6 from the next. x and fy must not be negative, which the caller's
    // clipping to the floater ensures.
    const SInt32 at = x + done, off = at % kTileSide, piece = std::min(n - done, kTileSide - off);
    const UInt32* cells = tile_cells_for_read(&F->pixel_grid, at / kTileSide, tr);
    kernel(dst + done, cells ? cells + y * kTileSide + off : zeros, piece);
    done += piece;
  }
}

// Floaters read straight into the display buffer replace every byte there:
// the part of the tile under the largest such one need not be copied first.
bool is_straight_floater(const Redraw& d, const PictureRecord* F) {
  // Has to match the branch in compose_floaters that reads rows straight into the buffer. If this
  // answered true for a floater blended there instead, it would blend with stale cells that were
  // never copied.
  return is_plain_floater(F) && F->pixel_grid.entries && !(display_tone_table && F == d.record->current_floater);
}

// The tile part Ap (tile coordinates) copied into the display buffer, less
// the part a straight floater will write over.
void copy_tile_for_floaters(const Redraw& d, const UInt32* cells, const Rect& A, const Rect& Ap) {
  // Other floaters may compose onto stale cells inside this part, but the straight floater
  // overwrites whatever they left before it is shown.
  Rect skip = {0, 0, 0, 0};
  SInt32 best = 0;
  begin_floater_walk(&d.record->floaters, false);
  while (PictureRecord* F = next_floater()) {
    if (!is_straight_floater(d, F) || !rects_meet(F->selection_rect, A)) continue;
    const Rect S = sect(A, F->selection_rect);
    const SInt32 area = SInt32(S.bottom - S.top) * (S.right - S.left);
    // Only the largest area is skipped, so a row never needs more than two copies.
    if (area > best) best = area, skip = S;
  }
  // A and Ap are the same part in picture and tile coordinates, so their difference is the tile's
  // origin: A.left 300 with Ap.left 44 gives 256. The skipped part is then moved into tile
  // coordinates.
  const SInt32 tile_x = A.left - Ap.left, tile_y = A.top - Ap.top;
  const SInt32 sl = skip.left - tile_x, sr = skip.right - tile_x, st = skip.top - tile_y, sb = skip.bottom - tile_y;
  UInt32* out = display_cells();
  for (SInt32 y = Ap.top; y < Ap.bottom; ++y) {
    UInt32* to = out + y * kTileSide;
    const UInt32* from = cells + y * kTileSide;
    if (best == 0 || y < st || y >= sb) {
      std::memcpy(to + Ap.left, from + Ap.left, size_t(Ap.right - Ap.left) * 4);
      continue;
    }
    // Rows crossing the skipped part copy just what remains on its left and right.
    if (sl > Ap.left) std::memcpy(to + Ap.left, from + Ap.left, size_t(sl - Ap.left) * 4);
    if (sr < Ap.right) std::memcpy(to + sr, from + sr, size_t(Ap.right - sr) * 4);
  }
}

bool floaters_meet(const Redraw& d, const Rect& A) {
  // The union may span gaps between floaters, so passing this test still needs the walk below.
  if (!d.has_floaters || !rects_meet(A, d.floater_bounds)) return false;
  // next_floater takes no argument, so the walk's place is shared state: walks must not nest, and
  // each has to start with begin_floater_walk.
  begin_floater_walk(&d.record->floaters, false);
  while (PictureRecord* F = next_floater())
    if (rects_meet(F->selection_rect, A)) return true;
  return false;
}

// The floaters over the tile part A (picture coordinates) composed into the
// display buffer; in a reduced view the buffer holds the pixels at multiples
// of f, so the floaters are sampled at the same places.
void compose_floaters(const Redraw& d, const Rect& A, SInt32 tile_x, SInt32 tile_y) {
  UInt32 row[kTileSide];
  UInt32* out = display_cells();
  const SInt32 f = d.reduced ? d.f : 1;
  // A reduced tile is packed in the buffer, with kTileSide / f cells to a row.
  const SInt32 row_length = kTileSide / f;
  begin_floater_walk(&d.record->floaters, false);
  while (PictureRecord* F = next_floater()) {
    if (!rects_meet(F->selection_rect, A) || !F->pixel_grid.entries) continue;
    const Rect S = sect(A, F->selection_rect);
    // Display cells k whose source pixel tile + k x f lies in S.
    const SInt32 k_top = ceil_div(S.top - tile_y, f), k_bottom = floor_div(S.bottom - 1 - tile_y, f) + 1;
    // With f = 4, tile_x = 0 and S from 5 to 14, k_left is 2 and k_right is 4: cells 2 and 3, for
    // source pixels 8 and 12.
    const SInt32 k_left = ceil_div(S.left - tile_x, f), k_right = floor_div(S.right - 1 - tile_x, f) + 1;
    // A narrow floater can fall between the sampled pixels: at f = 4, S from 5 to 8 holds no
    // multiple of 4.
    if (k_bottom <= k_top || k_right <= k_left) continue;
    const SInt32 first_x = tile_x + k_left * f - F->selection_rect.left;
    // Ends at the last sampled pixel, so the read does not run past the floater: 2 cells at f = 4
    // need 5 pixels, not 8.
    const SInt32 span = (k_right - k_left - 1) * f + 1;  // source pixels read per row
    const bool plain = is_plain_floater(F);
    const bool toned = display_tone_table && F == d.record->current_floater;
    CompositeRowKernel kernel = nullptr;
    if (!plain || toned) {
      // The choice is left in the global composite_row_kernel, so it is copied at once and made
      // again for the next floater that needs one.
      select_composite_kernel(F);
      kernel = composite_row_kernel;
    }
    for (SInt32 k = k_top; k < k_bottom; ++k) {
      const SInt32 fy = tile_y + k * f - F->selection_rect.top;
      UInt32* dst = out + k * row_length + k_left;
      const SInt32 n = k_right - k_left;
      if (plain && !toned && f == 1) {  // straight into the display buffer
        tile_grid_read_row(&F->pixel_grid, fy, first_x, n, dst);
        continue;
      }
      if (kernel && !toned && f == 1) {  // straight from the floater's tiles
        compose_from_floater_tiles(F, fy, first_x, n, dst, kernel);
        continue;
      }
      tile_grid_read_row(&F->pixel_grid, fy, first_x, span, row);
      // Packs the samples in place; going forwards, i * f is never behind i, so no pixel is
      // overwritten before it is read.
      if (f > 1)
        for (SInt32 i = 0; i < n; ++i) row[i] = row[i * f];
      // The live tone preview changes the current floater's pixels before they are blended, not
      // the picture beneath.
      if (toned) map_through_tone(row, n);
      // Without a kernel the colour is replaced and the buffer cell's top byte is kept.
      if (kernel)
        kernel(dst, row, n);
      else
        for (SInt32 i = 0; i < n; ++i) dst[i] = (row[i] & 0x00FFFFFFu) | (dst[i] & 0xFF000000u);
    }
  }
}

// The display grid over a whole tile, every f-th pixel in a reduced view.
void draw_grid(UInt32* buffer, const Rect& tile, SInt32 f) {
  if (f > 1)
    render_grid_rows_masked(grid_settings, buffer, tile, f);
  else
    render_grid_rows(grid_settings, buffer, tile);
}

// One plain floater must hold the whole part by itself; two that cover it together do not count.
// The picture's own tile then need not be loaded.
bool tile_covered_by_plain_floater(const Redraw& d, const Rect& A) {
  begin_floater_walk(&d.record->floaters, false);
  while (PictureRecord* F = next_floater())
    if (is_plain_floater(F) && rect_inside(A, F->selection_rect)) return true;
  return false;
}

}  // namespace

Boolean alloc_display_pixmaps() {
  if (display_pixmap && tile_view_pixmap) return true;
  // Clears away a half-made pair, so the steps below start from nothing.
  dispose_display_pixmaps();
  display_pixmap = new_direct_pixmap();
  Ptr cells = display_pixmap ? NewPtrClear(kTileCellBytes) : nullptr;
  if (cells) tile_view_pixmap = new_direct_pixmap();
  // tile_view_pixmap is made last, so if it exists everything does; the failure path therefore has
  // only the cells and display_pixmap to dispose.
  if (!display_pixmap || !cells || !tile_view_pixmap) {
    if (cells) DisposePtr(cells);
    if (display_pixmap) DisposePixMap(display_pixmap);
    display_pixmap = nullptr;
    tile_view_pixmap = nullptr;
    show_message(res::message::out_of_memory);
    return false;
  }
  set_pixmap_geometry(display_pixmap, cells, kTileSide);
  set_pixmap_geometry(tile_view_pixmap, nullptr, kTileSide);
  return true;
}

void dispose_display_pixmaps() {
  if (display_pixmap) {
    // The cells go first, because their address is read through the pixmap.
    if ((**display_pixmap).baseAddr) DisposePtr((**display_pixmap).baseAddr);
    DisposePixMap(display_pixmap);
  }
  if (tile_view_pixmap) DisposePixMap(tile_view_pixmap);
  display_pixmap = tile_view_pixmap = nullptr;
}

// True only when pending input cut the drawing short; refusals and failures answer false, just as
// a finished redraw does. A null rect means the whole picture and a null region a redraw that is
// not interrupted. The current port is left set to the record's window.
Boolean draw_canvas_rect(PictureRecord* record, const Rect* rect, RgnHandle region) {
  if (!record || !record->window || !record->pixel_grid.entries) return false;
  if (!alloc_display_pixmaps()) return false;
  const bool interruptible = region != nullptr;
  // The sample stroke picture is drawn without tracing, tone preview or grid.
  const bool pad = record == sample_stroke_picture;
  const SInt16 zoom = record->zoom_level;
  // A negative level reduces by f and a positive one enlarges by F; the other factor stays 1.
  // Levels beyond 8 use the factor of level 8.
  const SInt32 f = zoom < 0 ? zoom_factors[std::min<SInt32>(-zoom, 8)] : 1;
  const SInt32 F = zoom > 0 ? zoom_factors[std::min<SInt32>(zoom, 8)] : 1;
  Redraw d{};
  d.record = record;
  d.f = f;
  // With the preference bit set, full-size tiles go to CopyBits, which shrinks them; f then still
  // shapes the rectangles, but the buffers stay unreduced.
  d.reduced = zoom < 0 && !(preference_flags & kPrefFullResolutionReduced);
  const bool tint = record->frisket_display_on && record->mask_tint_on;
  PictureRecord* source = clone_source_picture;
  // The source must have the same size, because its tiles are fetched by the same tx and ty as the
  // record's.
  d.tracing = clone_offset_pending && tracing_on && source && source != record &&
              source->width == record->width && source->height == record->height && !pad &&
              source->pixel_grid.entries;
  // A tone table handed over is the live preview of a tone effect.
  const bool tone = display_tone_table && !pad && !record->current_floater;

  // Floaters: their union, and whether plain ones can cover whole tiles.
  d.floater_bounds = Rect{0, 0, 0, 0};
  if (record->floaters.next && !list_is_empty(&record->floaters)) {
    begin_floater_walk(&record->floaters, false);
    while (PictureRecord* fl = next_floater()) {
      const Rect& b = fl->selection_rect;
      // The first floater sets the union; joining it with the zero rectangle would stretch it to
      // the picture's corner.
      if (!d.has_floaters)
        d.floater_bounds = b;
      else
        d.floater_bounds = Rect{std::min(d.floater_bounds.top, b.top), std::min(d.floater_bounds.left, b.left),
                                std::max(d.floater_bounds.bottom, b.bottom),
                                std::max(d.floater_bounds.right, b.right)};
      d.has_floaters = true;
      if (is_plain_floater(fl)) d.any_plain = true;
    }
  }
  // With a current floater `tone` is off here, since compose_floaters applies the table to that
  // floater instead.
  d.kernel = choose_kernel(record, tint, d.tracing, tone);

  // An opaque grid is drawn apart and averaged with the picture; without the
  // memory for it the grid goes off rather than the picture staying undrawn.
  bool grid = grid_shown && !pad;
  Handle grid_buffer = nullptr;
  if (grid && !grid_settings.transparent) {
    grid_buffer = new_redraw_handle(kTileCellBytes);
    if (grid_buffer) {
      HLock(grid_buffer);
    } else {
      show_message(res::message::out_of_memory);
      grid_shown = false;
      grid = false;
    }
  }

  // The wet layer shows through a scratch copy of each tile it touches.
  if (record->wet_layer_on && record->wet_layer_painted && record->wet_grid.entries) {
    clamp_wet_rect(record);
    d.wet_rect = record->wet_rect;
    // A redraw that misses the wet rectangle does without the scratch copy and its memory.
    d.wet = !rect || rects_meet(*rect, d.wet_rect);
    if (d.wet) {
      // The scratch takes the tile's place as the source of later steps, so it has a tile block's
      // size and is read through tile_cells too.
      d.scratch = new_redraw_handle(kTileBlockBytes);
      if (!d.scratch) {
        show_message(res::message::out_of_memory);
        // Unlike the grid, wet paint is not left out for lack of memory: the redraw gives up,
        // after freeing the grid buffer made above.
        if (grid_buffer) DisposeHandle(grid_buffer);
        return false;
      }
    }
  }

  GrafPtr port = record->window;
  SetPort(port);
  Rect D = rect ? *rect : Rect{0, 0, record->height, record->width};
  // Has to precede the clipping and the window positions below, both of which read visible_rect.
  update_visible_image_rect(record);
  const Rect whole = {0, 0, record->height, record->width};
  bool interrupted = false;
  if (rects_meet(D, record->visible_rect)) {
    D = sect(sect(D, record->visible_rect), whole);
    const SInt32 step = d.reduced ? f : 1;  // the pixels the display reads
    // The packed side goes into the pixmap as well, so CopyBits steps through rows of the same
    // length as the kernels write.
    const SInt32 side = d.reduced ? kTileSide / f : kTileSide;
    set_pixmap_geometry(display_pixmap, (**display_pixmap).baseAddr, side);
    const Rect content = record->content_rect, visible = record->visible_rect;
    RgnHandle piece = interruptible ? NewRgn() : nullptr;
    // The bottom edge is exclusive, hence the - 1: if the side were 64, a bottom of 128 would end
    // at tile row 1, not 2.
    for (SInt32 ty = D.top / kTileSide; ty <= (D.bottom - 1) / kTileSide; ++ty) {
      for (SInt32 tx = D.left / kTileSide; tx <= (D.right - 1) / kTileSide; ++tx) {
        const SInt32 tile_x = tx * kTileSide, tile_y = ty * kTileSide;
        const Rect tile_rect = {SInt16(tile_y), SInt16(tile_x), SInt16(tile_y + kTileSide),
                                SInt16(tile_x + kTileSide)};
        Rect A = sect(tile_rect, D);
        if (zoom < 0) {  // whole display pixels: multiples of the factor
          // Rounded outwards, so a display pixel that is partly touched is redrawn whole: at f =
          // 4, 5 to 14 becomes 4 to 16.
          A.top = SInt16(floor_div(A.top, f) * f);
          A.left = SInt16(floor_div(A.left, f) * f);
          A.bottom = SInt16(ceil_div(A.bottom, f) * f);
          A.right = SInt16(ceil_div(A.right, f) * f);
        }
        Rect Ap = {SInt16(A.top - tile_y), SInt16(A.left - tile_x), SInt16(A.bottom - tile_y),
                   SInt16(A.right - tile_x)};
        Rect W;
        if (zoom == 0) {
          W = Rect{SInt16(A.top - visible.top + content.top), SInt16(A.left - visible.left + content.left),
                   SInt16(A.bottom - visible.top + content.top), SInt16(A.right - visible.left + content.left)};
        } else if (zoom > 0) {
          W.top = SInt16(content.top + (A.top - visible.top) * F);
          W.left = SInt16(content.left + (A.left - visible.left) * F);
          W.bottom = SInt16(W.top + (A.bottom - A.top) * F);
          W.right = SInt16(W.left + (A.right - A.left) * F);
        } else {
          // A.top was rounded down and may lie above visible.top. With f = 4, A.top 4 and
          // visible.top 6 this gives -1; plain division would give 0 and shift the tile by a
          // pixel.
          W.top = SInt16(content.top + floor_div(A.top - visible.top, f));
          W.left = SInt16(content.left + floor_div(A.left - visible.left, f));
          W.bottom = SInt16(W.top + (A.bottom - A.top) / f);
          W.right = SInt16(W.left + (A.right - A.left) / f);
        }
        // Tiles hidden in the window are passed over before their cells are loaded.
        if (rect_empty(W) || rect_empty(Ap) || !RectInRgn(&W, port->visRgn)) continue;
        // Once input is pending the question is not asked again: the remaining tiles just add
        // their visible window area to the caller's region, so it can be drawn later.
        if (interruptible && !interrupted) interrupted = event_pending();
        if (interrupted) {
          RectRgn(piece, &W);
          SectRgn(piece, port->visRgn, piece);
          UnionRgn(region, piece, region);
          continue;
        }

        const bool tile_floaters = floaters_meet(d, A);
        const bool covered = tile_floaters && d.any_plain && tile_covered_by_plain_floater(d, A);
        PixMapHandle target = display_pixmap;
        const UInt32* shown_cells = nullptr;  // the tile's own cells, when shown as they are
        bool composed = false;
        if (!covered) {
          Handle tile = load_tile(&record->pixel_grid, tx, ty);
          // One tile that cannot be loaded is left undrawn and the rest go on.
          if (!tile) {
            vx_log("picture", "redraw: a tile could not be loaded");
            continue;
          }
          Handle src = tile;
          if (d.wet && rects_meet(A, d.wet_rect)) {
            TileEntry* we = grid_entry(&record->wet_grid, tx, ty);
            // A wet tile that is blank and not in memory holds no paint, so neither the load nor
            // the copy is needed.
            if (we->tile || !entry_is_blank(we)) {
              // Loading another tile may move memory, so this one is locked meanwhile; cell
              // addresses are taken only after both loads.
              HLock(tile);
              Handle wet = load_tile(&record->wet_grid, tx, ty);
              HUnlock(tile);
              if (wet) {
                const UInt32* cells = tile_cells(tile);
                const UInt32* wcells = tile_cells(wet);
                UInt32* s = tile_cells(d.scratch);
                // Only the rows the display will read are composited, and within them every
                // step-th pixel.
                for (SInt32 y = Ap.top; y < Ap.bottom; y += step) {
                  std::memcpy(s + y * kTileSide + Ap.left, cells + y * kTileSide + Ap.left,
                              size_t(Ap.right - Ap.left) * 4);
                  composite_wet_span(s + y * kTileSide + Ap.left, wcells + y * kTileSide + Ap.left,
                                     (Ap.right - Ap.left) / step, step);
                }
                // The paint went into the copy, so the picture's own tile stays as it was.
                src = d.scratch;
              }
            }
          }
          if (d.kernel) {
            Handle second = nullptr;
            if (d.tracing) {
              HLock(src);
              second = load_tile(&source->pixel_grid, tx, ty);
              HUnlock(src);
            }
            if (!second && d.tracing) continue;
            // Ap is still in full tile coordinates here; the kernel writes the reduced cells
            // itself.
            d.kernel(src, second, display_cells(), kTileSide * step, side, step, &Ap);
            composed = true;
          } else if (d.reduced) {
            downsample_tile(tile_cells(src), display_cells(), f);
            composed = true;
          } else if (!tile_floaters) {
            // Shown without copying. The address has to hold only until CopyBits below, and no
            // further tile is loaded before that.
            set_pixmap_geometry(tile_view_pixmap, reinterpret_cast<Ptr>(tile_cells(src)), kTileSide);
            target = tile_view_pixmap;
            shown_cells = tile_cells(src);
          }
          // Reached without a kernel or reduction: the floaters need the picture's cells in the
          // buffer to compose onto.
          if (tile_floaters && !composed) {
            copy_tile_for_floaters(d, tile_cells(src), A, Ap);
            composed = true;
          }
        }
        // From here Ap counts buffer cells. The end comes from the last pixel included: at f = 4,
        // a right edge of 16 gives 15 / 4 + 1 = 4. The steps above need the full coordinates, so
        // this must follow them.
        if (d.reduced)
          Ap = Rect{SInt16(Ap.top / f), SInt16(Ap.left / f), SInt16((Ap.bottom - 1) / f + 1),
                    SInt16((Ap.right - 1) / f + 1)};
        if (tile_floaters) compose_floaters(d, A, tile_x, tile_y);
        if (grid) {
          // The buffers hold the whole tile, so the grid is laid over all of it.
          const SInt32 grid_step = d.reduced ? f : 1;
          if (grid_settings.transparent) {
            if (shown_cells) {
              // The grid is drawn into the cells, so a tile shown directly is copied first;
              // otherwise the lines would end up in the picture itself.
              std::memcpy(display_cells(), shown_cells, kTileCellBytes);
              target = display_pixmap;
            }
            draw_grid(display_cells(), tile_rect, grid_step);
          } else {
            UInt32* lines = reinterpret_cast<UInt32*>(*grid_buffer);
            draw_grid(lines, tile_rect, grid_step);
            if (shown_cells) {
              // The average lands in the grid buffer, which is then shown, so the picture's cells
              // are only read.
              average_spans(lines, shown_cells, kTileSide * kTileSide, 0x8000);
              set_pixmap_geometry(tile_view_pixmap, reinterpret_cast<Ptr>(lines), kTileSide);
            } else {
              // The display buffer holds side * side packed cells, fewer than a full tile in a
              // reduced view.
              average_spans(display_cells(), lines, side * side, 0x8000);
            }
          }
        }
        // Ap and W differ in size when zoomed in, or when zoomed out with unreduced tiles;
        // CopyBits does that scaling.
        CopyBits(reinterpret_cast<const BitMap*>(*target), &port->portBits, &Ap, &W, ditherCopy, nullptr);
      }
    }
    if (piece) DisposeRgn(piece);
  }
  if (d.scratch) DisposeHandle(d.scratch);
  if (grid_buffer) DisposeHandle(grid_buffer);
  return interrupted;
}

// Each edge is clamped by itself: -5 to 300 in a picture 200 high becomes 0 to 200.
void clamp_wet_rect(PictureRecord* r) {
  r->wet_rect.top = std::max<SInt16>(r->wet_rect.top, 0);
  r->wet_rect.left = std::max<SInt16>(r->wet_rect.left, 0);
  r->wet_rect.bottom = std::min<SInt16>(r->wet_rect.bottom, r->height);
  r->wet_rect.right = std::min<SInt16>(r->wet_rect.right, r->width);
}

void invalidate_wet_rect() {
  PictureRecord* p = current_picture;
  if (!p || !current_picture_window || !p->wet_layer_on || !p->wet_layer_painted) return;
  // InvalRect works on the current port, so the picture's window is made current first, and it
  // stays so afterwards.
  SetPort(current_picture_window);
  const Point a = image_to_window_point(p, Point{p->wet_rect.top, p->wet_rect.left});
  const Point b = image_to_window_point(p, Point{p->wet_rect.bottom, p->wet_rect.right});
  const Rect w = {a.v, a.h, b.v, b.h};
  InvalRect(&w);
}
