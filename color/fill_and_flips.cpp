/*
 * Flips the selection or floater horizontally or vertically, and fills it with the current colour.
 * Both flip commands go through run_flip, which first floats a selection that is not a plain
 * rectangle, then mirrors either the floater with its outlines or the rectangle in place. The
 * commands follow one order: find the target, save it for undo, change the pixels, invalidate, and
 * record last, so a flip that fails leaves no record.
 */
#include "color/fill_and_flips.h"

#include <algorithm>
#include <utility>

#include "color/effect_commands.h"
#include "color/effect_frame.h"
#include "color/effect_recording.h"
#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/menus/menus.h"
#include "platform/quickdraw/cursors.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/model/outline.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/progress.h"

namespace {

constexpr UInt32 kMask = 0xFF000000u;

void begin_titled_progress(SInt16 item) {
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::message, item);
  begin_progress(title);
}

bool empty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// Two pixels exchange their colour bits, each keeping its own mask byte.
inline void swap_colours(UInt32& a, UInt32& b) {
  // For example 0x80112233 and 0x00AABBCC become 0x80AABBCC and 0x00112233: the picture moves
  // while the mask stays where it is.
  const UInt32 ca = a & ~kMask, cb = b & ~kMask;
  a = (a & kMask) | cb;
  b = (b & kMask) | ca;
}

// Mirrors an outline in place within a box of w by h, all in 16.16, and then its holes by
// recursion with the same box, since they share the floater's coordinates.
void mirror_outline(OutlineRecord* o, Boolean horizontal, Fixed w, Fixed h) {
  OutlinePoint* p = outline_points(o);
  // The loop includes the entry at index point_count; stopping before it would leave that point on
  // the old side.
  for (SInt32 i = 0; i <= o->point_count; ++i) {
    if (horizontal) p[i].x = w - p[i].x;
    else p[i].y = h - p[i].y;
  }
  // The bounds mirror with their two edges exchanged, so they stay ordered.
  if (horizontal) {
    // The old left edge is kept because it is overwritten before the right one needs it. In a box
    // 100 wide, edges 10 and 30 become 70 and 90.
    const Fixed l = o->left;
    o->left = w - o->right;
    o->right = w - l;
  } else {
    const Fixed t = o->top;
    o->top = h - o->bottom;
    o->bottom = h - t;
  }
  if (o->holes.next)
    for (OutlineRecord* hole : OutlineRange{&o->holes}) mirror_outline(hole, horizontal, w, h);
}

// Both flips: the target, the outline selection floated first, the floater
// or rectangle mirrored, the record.
void run_flip(Boolean horizontal) {
  EffectTarget t;
  if (!find_effect_target(&t)) return;
  PictureRecord* doc = t.document;
  Boolean floater = t.floater;
  if (!floater && !t.whole) {
    {
      // Recording is paused just within these braces, so floating the selection does not become a
      // step of its own, while the flip recorded at the end does.
      RecordingPaused paused;
      if (!float_selection(doc, false, false)) return;
    }
    doc->floater_selected = true;
    // Floating may succeed and still leave no floater; then there is nothing to flip.
    floater = doc->current_floater != nullptr;
    if (!floater) return;
  }
  if (floater && doc->current_floater) {
    PictureRecord* f = doc->current_floater;
    // Both saves come before the flip, which overwrites the floater's pixels and is followed by a
    // change to its outlines.
    save_floater_for_undo(doc);
    save_friskets_for_undo(f);
    if (!(horizontal ? flip_floater_horizontal(f) : flip_floater_vertical(f))) {
      show_message(res::message::out_of_memory);
      return;
    }
    mirror_floater_outlines(f, horizontal);
    invalidate_effect_selection(doc);
  } else {
    Rect r = doc->selection_rect;
    save_rect_for_undo(doc, &r);
    if (!(horizontal ? flip_rect_horizontal(doc, &r) : flip_rect_vertical(doc, &r))) {
      show_message(res::message::out_of_memory);
      return;
    }
    invalidate_effect_selection(doc);
    doc->changed = true;
  }
  menus_changed();
  if (horizontal) record_flip_horizontal();
  else record_flip_vertical();
}

}  // namespace

// Mirrors the part of the rectangle that lies on the record, moving colours but not mask bytes. A
// rectangle wholly outside counts as success; false means no memory for a row, or a row that could
// not be read or written, and the loop stops there.
Boolean flip_rect_horizontal(PictureRecord* record, const Rect* rect) {
  Rect r = *rect;
  if (!clip_to_record(record, &r)) return true;
  const SInt32 n = r.right - r.left;
  PixelRow row(n);
  if (!row) return false;
  begin_titled_progress(res::message::flipping_horizontally);
  Boolean ok = true;
  for (SInt32 y = r.top; y < r.bottom && ok; ++y) {
    UInt32* p = row.get();
    ok = tile_grid_read_row(&record->pixel_grid, y, r.left, n, p);
    // The indexes meet in the middle: with 5 pixels, 0 and 4 then 1 and 3 are exchanged, and pixel
    // 2 stays.
    for (SInt32 i = 0, j = n - 1; i < j; ++i, --j) swap_colours(p[i], p[j]);
    ok = ok && tile_grid_write_row(&record->pixel_grid, y, r.left, n, p);
    update_progress(SInt32((SInt64(y - r.top + 1) << 16) / (r.bottom - r.top)));
  }
  end_progress();
  return ok;
}

// Exchanges the rows in pairs from the outside in, again leaving the mask bytes in place, with the
// same results for an empty or failing case as the horizontal flip.
Boolean flip_rect_vertical(PictureRecord* record, const Rect* rect) {
  Rect r = *rect;
  if (!clip_to_record(record, &r)) return true;
  const SInt32 n = r.right - r.left;
  PixelRow a(n), b(n);
  if (!a || !b) return false;
  begin_titled_progress(res::message::flipping_vertically);
  Boolean ok = true;
  // Progress counts pairs, not rows: a height of 5 has 2 pairs, and its middle row is not touched.
  const SInt32 half = (r.bottom - r.top) / 2;
  for (SInt32 i = r.top, j = r.bottom - 1; i < j && ok; ++i, --j) {
    ok = tile_grid_read_row(&record->pixel_grid, i, r.left, n, a.get()) &&
         tile_grid_read_row(&record->pixel_grid, j, r.left, n, b.get());
    if (!ok) break;
    for (SInt32 x = 0; x < n; ++x) swap_colours(a.get()[x], b.get()[x]);
    ok = tile_grid_write_row(&record->pixel_grid, i, r.left, n, a.get()) &&
         tile_grid_write_row(&record->pixel_grid, j, r.left, n, b.get());
    update_progress(SInt32((SInt64(i - r.top + 1) << 16) / std::max<SInt32>(half, 1)));
  }
  end_progress();
  return ok;
}

Boolean flip_floater_horizontal(PictureRecord* f) {
  const SInt32 w = f->width;
  PixelRow row(w);
  if (!row) return false;
  for (SInt32 y = 0; y < f->height; ++y) {
    if (!tile_grid_read_row(&f->pixel_grid, y, 0, w, row.get())) return false;
    // Whole pixels are reversed, mask byte included, because the floater's shape has to turn with
    // its picture; the rectangle flips keep the mask still instead.
    std::reverse(row.get(), row.get() + w);
    if (!tile_grid_write_row(&f->pixel_grid, y, 0, w, row.get())) return false;
  }
  return true;
}

Boolean flip_floater_vertical(PictureRecord* f) {
  const SInt32 w = f->width;
  PixelRow a(w), b(w);
  if (!a || !b) return false;
  for (SInt32 i = 0, j = f->height - 1; i < j; ++i, --j) {
    // Both rows are read before either is written, as each is written to the other's place.
    if (!tile_grid_read_row(&f->pixel_grid, i, 0, w, a.get()) ||
        !tile_grid_read_row(&f->pixel_grid, j, 0, w, b.get()))
      return false;
    if (!tile_grid_write_row(&f->pixel_grid, i, 0, w, b.get()) ||
        !tile_grid_write_row(&f->pixel_grid, j, 0, w, a.get()))
      return false;
  }
  return true;
}

void mirror_floater_outlines(PictureRecord* f, Boolean horizontal) {
  if (!f->outlines.next) return;
  // Outline points are 16.16, so the pixel size is shifted to match: in a floater 100 wide, a
  // point at 10.5 moves to 89.5.
  const Fixed w = Fixed(f->width) << 16, h = Fixed(f->height) << 16;
  for (OutlineRecord* o : OutlineRange{&f->outlines}) mirror_outline(o, horizontal, w, h);
}

void run_flip_horizontal(SInt16) { run_flip(true); }

void run_flip_vertical(SInt16) { run_flip(false); }

void fill_with_current_color(SInt16) {
  EffectTarget t;
  // An empty target returns before the undo save, so the existing undo level is not replaced for
  // nothing.
  if (!find_effect_target(&t) || empty(t.rect)) return;
  PictureRecord* doc = t.document;
  if (t.floater) {
    save_floater_for_undo(doc);
    fill_floater_colour(doc, primary_color);
    invalidate_effect_selection(doc);
  } else {
    save_rect_for_undo(doc, &t.rect);
    // A plain rectangle is filled outright; another selection is filled through its mask, so
    // pixels outside its shape keep their colour.
    if (t.whole) fill_image_rect(doc, &t.rect, primary_color, false, true);
    else fill_rect_through_mask(doc, &t.rect, primary_color, false, true);
    invalidate_effect_selection(doc);
    doc->changed = true;
    menus_changed();
  }
  record_plain_command(op_fill);
}
