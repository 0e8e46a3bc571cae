/*
 * Resamples a picture by one factor for both sides and brings everything positioned on it along.
 * resize_picture_pixels checks the new size, dries wet paint and has resample_record build
 * complete new grids beside the old ones. Rows travel from the old grid through resize_row_source,
 * the resampler and resize_row_sink into the new grid, and the record takes the new grid only
 * after all of that succeeded. Outlines, annotations and floaters are scaled afterwards, so a
 * failure before the swap leaves the old pixels and size in place.
 */
#include "color/resize_pixels.h"

#include <cmath>

#include "brush/wet_paint.h"
#include "color/model/annotations.h"
#include "color/model/row_resampler.h"
#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "picture/tile_spans.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/mask_render.h"
#include "selection/model/outline.h"
#include "selection/model/outline_transform.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

namespace {

constexpr SInt32 kMaxSide = 32767;
// Limit on groups nested in groups: levels 0 to 7 are scaled, and the recursion stops at 8.
constexpr SInt32 kFloaterLevels = 8;

// A cursor over one grid. Each call takes the next row, so the resampler must ask for rows in
// order and a feed serves one pass.
struct GridFeed {
  TileGrid* grid;
  SInt32 width;
  SInt32 row = 0;
  SInt32 rows = 0;
  Boolean failed = false;
};

// Rounds halves up: 101 at 0.5 is 50.5 and gives 51. The result is 64-bit so that side_fits can
// judge it before it is narrowed.
SInt64 scaled(SInt32 size, double factor) { return SInt64(std::floor(double(size) * factor + 0.5)); }

bool side_fits(SInt64 v) { return v >= 1 && v <= kMaxSide; }

// The record's pixels resampled into new grids that replace its own.
bool resample_record(PictureRecord* r, SInt32 h2, SInt32 w2, bool with_undo_grid, bool progress) {
  // Height comes before width in this function's arguments, but create_tile_grid takes the width
  // first.
  TileGrid pixels{}, undo{};
  if (!create_tile_grid(&pixels, r, w2, h2, kGridWithTiles)) {
    show_message(res::message::no_memory_to_resize);
    return false;
  }
  if (with_undo_grid && !create_tile_grid(&undo, r, w2, h2, kGridEntriesOnly)) {
    free_tile_grid(&pixels);
    show_message(res::message::no_memory_to_resize);
    return false;
  }
  if (progress) {
    Str255 title;
    title[0] = 0;
    GetIndString(title, res::string_list::message, res::message::resizing);
    begin_progress(title);
  }
  GridFeed from{&r->pixel_grid, r->width, 0, r->height}, to{&pixels, w2, 0, h2};
  const SInt16 result =
      resample_rows(true, r->height, r->width, h2, w2, resize_row_source, &from, resize_row_sink, &to, false);
  if (progress) end_progress();
  // The row source returns nothing, so a failed read shows only in its flag; the resampler may
  // still report success.
  if (result != kResampleDone || from.failed) {
    free_tile_grid(&pixels);
    if (with_undo_grid) free_tile_grid(&undo);
    if (result == kResampleNoMemory) show_message(res::message::out_of_memory);
    return false;
  }
  // The old grid is freed only now that the new one is complete. The new grid was built in a local
  // variable, so its owner is set again at its final address.
  free_tile_grid(&r->pixel_grid);
  r->pixel_grid = pixels;
  set_tile_grid_owner(&r->pixel_grid, r);
  if (with_undo_grid) {
    free_tile_grid(&r->undo_grid);
    r->undo_grid = undo;
    set_tile_grid_owner(&r->undo_grid, r);
  }
  r->height = SInt16(h2);
  r->width = SInt16(w2);
  return true;
}

void scale_outlines(ListHead* list, double factor) {
  // A null `next` marks a list head that was never set up, which would not pass for an empty ring.
  if (!list->next || list_is_empty(list)) return;
  // 16.16 fixed point: a factor of 0.5 becomes 32768.
  const Fixed f = Fixed(std::floor(factor * 65536.0 + 0.5));
  apply_outline_matrix(list, 0, 0, f, f, 0, 0);
  update_outline_list_bounds(list);
}

SInt16 scale_coordinate(SInt16 v, double factor) {
  const double s = std::floor(double(v) * factor + 0.5);
  return SInt16(s < -32768 ? -32768 : s > 32767 ? 32767 : s);
}

void scale_annotations(ListHead* ring, double factor) {
  if (!ring->next || list_is_empty(ring)) return;
  for (ListHead* l = ring->next; l != ring; l = l->next) {
    // The cast relies on the link being the first member of the annotation.
    ColorAnnotation* a = reinterpret_cast<ColorAnnotation*>(l);
    a->a = Point{scale_coordinate(a->a.v, factor), scale_coordinate(a->a.h, factor)};
    a->b = Point{scale_coordinate(a->b.v, factor), scale_coordinate(a->b.h, factor)};
  }
}

// Floaters keep their place relative to the picture: position, pixels,
// outlines and annotations scaled alike (group members too).
bool scale_floaters(ListHead* list, double factor, SInt32 level) {
  if (!list->next || list_is_empty(list) || level >= kFloaterLevels) return true;
  bool ok = true;
  for (ListHead* l = list->next; l != list; l = l->next) {
    PictureRecord* f = picture_of_link(l);
    Rect& r = f->selection_rect;
    // Both are taken from the old rectangle before anything below overwrites it.
    const SInt16 top = scale_coordinate(r.top, factor), left = scale_coordinate(r.left, factor);
    if (f->is_group) {
      // The recursive call stands before `&& ok`, so an earlier failure does not keep this group's
      // members from being scaled.
      ok = scale_floaters(&f->floaters, factor, level + 1) && ok;
      r = Rect{top, left, scale_coordinate(r.bottom, factor), scale_coordinate(r.right, factor)};
      continue;
    }
    const SInt64 h2 = scaled(f->height, factor), w2 = scaled(f->width, factor);
    if (f->height > 0 && f->width > 0 && side_fits(h2) && side_fits(w2) &&
        resample_record(f, SInt32(h2), SInt32(w2), false, false)) {
      scale_outlines(&f->outlines, factor);
      scale_annotations(&f->annotations, factor);
    } else {
      ok = false;  // it keeps its size, moved with the rest
    }
    // Built from the real pixel size, not by scaling the far corner, so the rectangle matches the
    // grid. At factor 1.5, top 1 and height 1 give 2 + 2 = 4, whereas scaling the old bottom 2
    // would give 3.
    r = Rect{top, left, SInt16(top + f->height), SInt16(left + f->width)};
  }
  return ok;
}

}  // namespace

void resize_row_source(void* context, UInt32* buffer) {
  GridFeed& s = *static_cast<GridFeed*>(context);
  if (!tile_grid_read_row(s.grid, s.row++, 0, s.width, buffer)) s.failed = true;
}

SInt16 resize_row_sink(void* context, const UInt32* buffer) {
  GridFeed& s = *static_cast<GridFeed*>(context);
  if (!tile_grid_write_row(s.grid, s.row++, 0, s.width, buffer)) return 1;
  // Progress is a 16.16 fraction of the rows written: row 120 of 480 gives 16384, the last row
  // 65536.
  update_progress(SInt32((SInt64(s.row) << 16) / (s.rows > 0 ? s.rows : 1)));
  return 0;
}

Boolean resize_picture_pixels(PictureRecord* p, double factor) {
  if (!p || !std::isfinite(factor) || factor <= 0) return false;
  const SInt64 h2 = scaled(p->height, factor), w2 = scaled(p->width, factor);
  if (!side_fits(h2) || !side_fits(w2)) {
    show_message(res::message::number_out_of_range);
    return false;
  }
  // The wet layer's grid keeps the old size: its paint goes into the pixels first.
  if (p->wet_layer_on) dry_wet_layer(p);
  if (!resample_record(p, SInt32(h2), SInt32(w2), true, true)) return false;
  // The layer is dry by now, so it gets a new grid of the new size. If that cannot be made, the
  // layer is turned off and the resize still counts as done.
  if (p->wet_layer_on) {
    free_tile_grid(&p->wet_grid);
    if (!create_tile_grid(&p->wet_grid, p, SInt32(w2), SInt32(h2), kGridWithTiles)) p->wet_layer_on = false;
    p->wet_layer_painted = false;
  }
  // Remembered scroll positions and window sizes belong to the old dimensions; these values mark
  // them as unset.
  for (auto& s : p->zoom_scroll_memory) s = Point{-1, -1};
  for (auto& z : p->zoom_window_memory) z = ZoomWindowSize{0, 0};
  scale_outlines(&p->outlines, factor);
  scale_annotations(&p->annotations, factor);
  // The result is not used: a floater that cannot be scaled does not undo the picture's own
  // resize.
  scale_floaters(&p->floaters, factor, 0);
  p->selection_rect = Rect{0, 0, p->height, p->width};
  // Must follow the scaling of the outlines and the new size, as the mask is drawn from them.
  if (p->mask_from_outlines) rebuild_mask_from_outlines(p);
  return true;
}
