/*
 * Fills an area of the current picture, or of its current floater, starting from one point.
 * bucket_fill_at clips the search bounds, picks a helper by fill kind and redraws what the helper
 * reports as filled. Each helper finds its area, measures the ends a diagonal gradation needs,
 * saves undo and then paints. Coordinates stay in the target's own frame until the result is
 * shifted by the floater's offset. The seed fill's mask is shared state that lives only from its
 * allocation to its release within one region fill.
 */
#include "selection/paint_bucket.h"

#include <algorithm>
#include <memory>

#include "color/model/painting_colours.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "selection/colour_range_tables.h"
#include "selection/fill_render.h"
#include "selection/model/outline.h"
#include "selection/seed_fill.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"

FillOptions fill_options;
HookList<PictureRecord*, PictureRecord*, const FilledArea*> bucket_area_filled;

bool FilledArea::holds(SInt16 h, SInt16 v) const {
  // Point stores the vertical coordinate first. The rectangle excludes its right and bottom edges,
  // and it is tested first so that the region is asked only about pixels inside it.
  const Point p{v, h};
  if (!PtInRect(p, &rect)) return false;
  return !region || region->marked(h, v);
}

Boolean bucket_range_drag_active = false;
Boolean bucket_rect_drag_active = false;
WindowObject* fill_palette_object = nullptr;

namespace {

Rect search_bounds{0, 0, 0, 0};
Boolean search_bounds_set = false;

Rect whole_of(const PictureRecord* t) { return Rect{0, 0, t->height, t->width}; }

// Pixels of `r` whose mask byte is not 0 set the diagonal's ends.
void diagonal_ends_of_rect(SInt16 direction, const Rect& area, const Rect& r, SInt32* lo, SInt32* hi) {
  // Only the corner pixels are measured; right and bottom are exclusive, hence the - 1. A
  // rectangle 20 wide and 10 high at 0,0 uses (0,0), (19,0), (0,9) and (19,9). Taking the least
  // and greatest of all four avoids assuming which corner a direction starts from.
  const SInt32 c[4] = {diagonal_position(direction, area, r.left, r.top),
                       diagonal_position(direction, area, r.right - 1, r.top),
                       diagonal_position(direction, area, r.left, r.bottom - 1),
                       diagonal_position(direction, area, r.right - 1, r.bottom - 1)};
  *lo = *std::min_element(c, c + 4);
  *hi = *std::max_element(c, c + 4);
}

void diagonal_ends_of_region(SInt16 direction, const RegionMask& m, SInt32* lo, SInt32* hi) {
  const Rect& b = m.bounds;
  // The extreme start values double as a sign that nothing was marked, in which case both ends
  // come out as 0.
  SInt32 l = INT32_MAX, h = INT32_MIN;
  for (SInt32 y = b.top; y < b.bottom; ++y) {
    for (SInt32 x = b.left; x < b.right; ++x) {
      if (!m.marked(x, y)) continue;
      // Only the two ends of a marked run are measured. For a run from 3 to 7 these are 3 and 7,
      // and x then jumps to 7 so that the loop goes on at 8.
      SInt32 e = x;
      while (e + 1 < b.right && m.marked(e + 1, y)) ++e;
      for (SInt32 end : {x, e}) {
        const SInt32 p = diagonal_position(direction, b, end, y);
        l = std::min(l, p);
        h = std::max(h, p);
      }
      x = e;
    }
  }
  *lo = l == INT32_MAX ? 0 : l;
  *hi = h == INT32_MIN ? 0 : h;
}

void diagonal_ends_of_mask_inside(PictureRecord* t, SInt16 direction, const Rect& r, SInt32* lo, SInt32* hi) {
  SInt32 l = INT32_MAX, h = INT32_MIN;
  const SInt32 w = r.right - r.left;
  // The lower limit of 1 keeps an empty or inverted rectangle from turning into a huge unsigned
  // size.
  std::unique_ptr<UInt32[]> row(new UInt32[size_t(std::max<SInt32>(w, 1))]);
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    tile_grid_read_row(&t->pixel_grid, y, r.left, w, row.get());
    // A pixel counts when its top byte is not 0, however small the value. Positions are measured
    // relative to r, the same rectangle the colours are built on.
    for (SInt32 i = 0; i < w; ++i)
      if (row[i] >> 24) {
        const SInt32 p = diagonal_position(direction, r, r.left + i, y);
        l = std::min(l, p);
        h = std::max(h, p);
      }
  }
  *lo = l == INT32_MAX ? 0 : l;
  *hi = h == INT32_MIN ? 0 : h;
}

bool inside_selected_outline(PictureRecord* t, SInt32 x, SInt32 y) {
  if (!t->outlines.next) return false;
  // The test is made at the pixel's centre: 0x8000 is one half in 16.16, so x = 10 is tested at
  // 10.5.
  const Fixed px = (x << 16) + 0x8000, py = (y << 16) + 0x8000;
  for (OutlineRecord* o : OutlineRange{&t->outlines})
    if ((o->flags & kOutlineSelected) && point_in_outline(px, py, o)) return true;
  return false;
}

// A list head that was never set up has a null next, so that is checked before the list is asked
// whether it is empty.
bool has_outlines(const PictureRecord* t) { return t->outlines.next && !list_is_empty(&t->outlines); }

Point target_offset(PictureRecord* t) {
  // A floater's pixels count from its own corner, so its selection rectangle's top left turns them
  // into picture coordinates.
  return is_floater(t) ? Point{t->selection_rect.top, t->selection_rect.left} : Point{0, 0};
}

// The undoable change of the filled rectangle (or of the whole floater).
void begin_fill_undo(PictureRecord* picture, PictureRecord* target, const Rect& r) {
  // Callers run this before painting, while the old pixels are still there to save.
  if (target != picture) save_floater_for_undo(picture);
  else save_rect_for_undo(picture, &r);
}

// Seed fill of kinds 0 and 4; false when nothing was filled.
bool fill_region(PictureRecord* picture, PictureRecord* t, SInt32 x, SInt32 y, bool by_mask, Rect* filled) {
  if (!alloc_fill_mask(t)) {
    show_message(res::message::out_of_memory);
    return false;
  }
  seed_fill.search = search_bounds;
  // The mask kind overrides the colour ranges; those in turn override the exact colour test.
  seed_fill.test = by_mask ? kTestMaskAbove : fill_options.use_colour_ranges ? kTestColourRanges : kTestExactColour;
  seed_fill.threshold = fill_options.threshold;
  seed_fill_from(x, y);
  const Rect b = seed_fill.mask.bounds;
  bool done = false;
  if (!EmptyRect(&b)) {
    SInt32 lo = 0, hi = 0;
    // Only a gradation in an odd direction needs the region's diagonal ends; otherwise the pass
    // over the mask is spared and both stay 0.
    if (fill_options.fill_with == kFillGradation && (fill_options.fill_direction & 1))
      diagonal_ends_of_region(fill_options.fill_direction, seed_fill.mask, &lo, &hi);
    FillColours colours(fill_options.fill_with, fill_options.fill_direction, b, lo, hi, target_offset(t));
    begin_fill_undo(picture, t, b);
    if (!colours.ok() || !fill_marked_region(t, seed_fill.mask, colours, by_mask))
      show_message(res::message::out_of_memory);
    *filled = b;
    done = true;
    // The area borrows the seed fill's mask, so listeners must be called before free_fill_mask and
    // must not keep the pointer.
    FilledArea area;
    area.region = &seed_fill.mask;
    area.rect = b;
    bucket_area_filled(picture, t, &area);
  }
  free_fill_mask();
  return done;
}

bool fill_rect_kind(PictureRecord* picture, PictureRecord* t, const Rect& r, Rect* filled) {
  SInt32 lo = 0, hi = 0;
  diagonal_ends_of_rect(fill_options.fill_direction, r, r, &lo, &hi);
  FillColours colours(fill_options.fill_with, fill_options.fill_direction, r, lo, hi, target_offset(t));
  begin_fill_undo(picture, t, r);
  if (!colours.ok() || !fill_whole_rect(t, r, colours)) show_message(res::message::out_of_memory);
  *filled = r;
  // With region left null, holds() accepts each pixel of the rectangle.
  FilledArea area;
  area.rect = r;
  bucket_area_filled(picture, t, &area);
  return true;
}

bool fill_frisket_kind(PictureRecord* picture, PictureRecord* t, SInt32 x, SInt32 y, Rect* filled) {
  const bool outlines = has_outlines(t);
  if (!outlines && !t->mask_made_otherwise) {
    SysBeep(1);
    return false;
  }
  const bool second = t->mask_limit_outside;
  Rect r = whole_of(t);
  bool inside = second;
  // With a mask made from outlines the click must fall on the side being filled: inside a selected
  // outline when mask_limit_outside is set, else outside them all. The wrong side beeps and
  // changes nothing. A mask made otherwise has no outline to test, so the whole target is used.
  if (!t->mask_made_otherwise && second) {
    if (!inside_selected_outline(t, x, y)) {
      SysBeep(1);
      return false;
    }
    r = t->mask_bounds;
    const Rect whole = whole_of(t);
    // Mask bounds lying wholly off the target end the fill quietly, before undo is saved.
    if (!SectRect(&r, &whole, &r)) return false;
  } else if (!t->mask_made_otherwise) {
    if (inside_selected_outline(t, x, y)) {
      SysBeep(1);
      return false;
    }
  }
  SInt32 lo = 0, hi = 0;
  // Only the inside of an outline mask is scanned pixel by pixel; the other cases use the
  // rectangle's corners.
  if (inside && !t->mask_made_otherwise)
    diagonal_ends_of_mask_inside(t, fill_options.fill_direction, r, &lo, &hi);
  else
    diagonal_ends_of_rect(fill_options.fill_direction, r, r, &lo, &hi);
  FillColours colours(fill_options.fill_with, fill_options.fill_direction, r, lo, hi, target_offset(t));
  begin_fill_undo(picture, t, r);
  if (!colours.ok() || !fill_frisket_side(t, r, colours, inside)) show_message(res::message::out_of_memory);
  *filled = r;
  return true;
}

}  // namespace

PictureRecord* fill_target() {
  PictureRecord* p = current_picture;
  if (!p) return nullptr;
  return p->current_floater ? p->current_floater : p;
}

void reset_fill_search_bounds() { search_bounds_set = false; }

void set_fill_search_bounds(const Rect& r) {
  search_bounds = r;
  search_bounds_set = true;
}

void bucket_fill_at(SInt32 x, SInt32 y) {
  PictureRecord* picture = current_picture;
  PictureRecord* t = fill_target();
  if (!t || t->is_group) return;
  const Rect whole = whole_of(t);
  if (!search_bounds_set) search_bounds = whole;
  // Bounds that miss the target fall back to all of it. On a target 100 wide, 90..150 is cut to
  // 90..100, but 120..150 becomes 0..100.
  if (!SectRect(&search_bounds, &whole, &search_bounds)) search_bounds = whole;
  if (fill_options.fill_with == kFillCloneSource && !clone_source_picture) {
    stop_alert(res::alert::fill_needs_clone_source);
    return;
  }
  show_watch_cursor();
  // A point off the target moves to the nearest edge pixel: x = 120 on a width of 100 becomes 99.
  // The target must be at least one pixel each way.
  x = std::clamp<SInt32>(x, 0, t->width - 1);
  y = std::clamp<SInt32>(y, 0, t->height - 1);
  Rect filled{0, 0, 0, 0};
  bool done = false;
  switch (fill_options.fill_what) {
    case kFillColourRegion: done = fill_region(picture, t, x, y, false, &filled); break;
    case kFillMaskRegion: done = fill_region(picture, t, x, y, true, &filled); break;
    case kFillSelectionRect: {
      Boolean rectangular = false, floater = false;
      // The selection rectangle is in picture coordinates, so it counts only when the picture
      // itself is the target. A floater, or a click outside the selection, gets the whole target
      // filled instead.
      const bool selected = t == picture && get_selection_kind(picture, &rectangular, &floater) && rectangular &&
                            !floater;
      Rect r = picture->selection_rect;
      const Point pt{SInt16(y), SInt16(x)};
      if (selected && SectRect(&r, &whole, &r) && PtInRect(pt, &r)) done = fill_rect_kind(picture, t, r, &filled);
      else done = fill_rect_kind(picture, t, whole, &filled);
      break;
    }
    case kFillFrisketSide: done = fill_frisket_kind(picture, t, x, y, &filled); break;
    case kFillWholePicture: done = fill_rect_kind(picture, t, whole, &filled); break;
  }
  search_bounds_set = false;
  if (done) {
    // A floater at left 30 with a fill starting at 5 is redrawn from 35 in the picture. Both
    // records are marked changed, since the picture contains the floater.
    const Point off = target_offset(t);
    OffsetRect(&filled, off.h, off.v);
    invalidate_image_rect(picture, &filled);
    t->changed = true;
    picture->changed = true;
    menus_changed();
  }
  show_arrow_cursor();
  if (seed_fill.overflow) SysBeep(1);
  // Cleared after the beep so that a later fill doesn't report this overflow again.
  seed_fill.overflow = false;
}
