// The paint bucket's clicks and drags: a Control drag samples colour
// ranges, a plain drag sets a limit rectangle symmetric about the click.
#include <algorithm>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "picture/view_mapping.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/quickdraw/rects.h"
#include "selection/colour_range_tables.h"
#include "selection/paint_bucket.h"
#include "selection/selection_recording.h"
#include "shell/framework/cursor_globals.h"

namespace {

constexpr SInt16 kMinimumLimitPixels = 16;  // window pixels
constexpr SInt16 kCrossCursorId = 2;

Point click_target{0, 0};  // the click, target coordinates
Point click_window{0, 0};
// The frame now on the screen, in window coordinates; it must be kept exactly, since drawing it
// again is what erases it.
Rect drawn_limit{0, 0, 0, 0};
bool limit_drawn = false;
// The same limit in target coordinates, meaningful only while limit_set is true.
Rect limit_target{0, 0, 0, 0};
bool limit_set = false;

// A floater's pixels start at its selection rectangle, so its corner is subtracted from picture
// coordinates; other targets start at 0, 0.
Point target_offset(PictureRecord* t) {
  return is_floater(t) ? Point{t->selection_rect.top, t->selection_rect.left} : Point{0, 0};
}

Point window_to_target(PictureRecord* p, PictureRecord* t, Point w) {
  Point q = window_to_image_point(p, w);
  const Point off = target_offset(t);
  return Point{SInt16(q.v - off.v), SInt16(q.h - off.h)};
}

Point mouse_in_window(PictureRecord* p, const EventRecord* event) {
  GrafPtr saved;
  GetPort(&saved);
  // GlobalToLocal and GetMouse work in the current port, so the picture's window is made current
  // and the old port put back. Without an event the mouse is polled.
  SetPort(p->window);
  Point m = event ? event->where : Point{0, 0};
  if (event) GlobalToLocal(&m);
  else GetMouse(&m);
  SetPort(saved);
  return m;
}

void xor_limit(PictureRecord* p, const Rect& r) {
  if (!p->window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(p->window);
  PenNormal();
  // In XOR mode a second drawing of the same frame restores the pixels beneath.
  PenMode(patXor);
  FrameRect(&r);
  PenNormal();
  SetPort(saved);
}

// Appends the settings first and the click last, so the click record follows the options, ranges
// and limit it was made with.
void record_fill(bool with_ranges, bool with_limit) {
  record_paint_bucket_options(fill_options.fill_what, fill_options.fill_with, fill_options.fill_direction);
  if (with_ranges && colour_range_tables) {
    const SInt16 ranges[6] = {colour_range.hue_min,        colour_range.hue_max,   colour_range.saturation_min,
                              colour_range.saturation_max, colour_range.value_min, colour_range.value_max};
    record_seed_fill_data(ranges, colour_range.hue_wraps, colour_range_tables->sampled_hues);
  }
  if (with_limit) record_paint_bucket_limit_rect(limit_target);
  record_paint_bucket_click(click_target.h, click_target.v);
}

}  // namespace

// True means a drag has begun and the fill waits for bucket_mouse_up; false means the click was
// refused or the fill has already been done.
Boolean bucket_mouse_down(const EventRecord* at) {
  PictureRecord* p = current_picture;
  PictureRecord* t = fill_target();
  if (!p || !t || t->is_group) return false;
  reset_fill_search_bounds();
  limit_set = false;
  limit_drawn = false;
  // Used as window coordinates as it stands, while a drag event's point goes through
  // mouse_in_window.
  click_window = at->where;
  click_target = window_to_target(p, t, at->where);
  const SInt32 x = click_target.h, y = click_target.v;
  switch (fill_options.fill_what) {
    case kFillColourRegion: {
      UInt32 c;
      // A click beyond the edge samples the nearest edge pixel; click_target itself is not
      // clamped.
      if (!colour_range_pixel(t, std::clamp<SInt32>(x, 0, t->width - 1), std::clamp<SInt32>(y, 0, t->height - 1), &c))
        return false;
      // The top byte is left out of the comparison, so only the three colour bytes must match for
      // the lock to refuse the click.
      if (fill_options.colour_lock && (c & 0x00FFFFFFu) == (fill_options.lock_colour & 0x00FFFFFFu)) return false;
      alloc_colour_range_tables();
      set_colour_ranges_to(c);
      if (at->modifiers & controlKey) {
        widen_colour_ranges_around(t, x, y, false);
        bucket_range_drag_active = true;
      } else {
        bucket_rect_drag_active = true;
        set_document_cursor(kCrossCursorId);
      }
      return true;
    }
    case kFillMaskRegion:
      bucket_rect_drag_active = true;
      set_document_cursor(kCrossCursorId);
      return true;
    default:
      bucket_fill_at(x, y);
      record_fill(false, false);
      return false;
  }
}

void bucket_mouse_drag(const EventRecord* event) {
  PictureRecord* p = current_picture;
  PictureRecord* t = fill_target();
  if (!p || !t) return;
  const Point m = mouse_in_window(p, event);
  if (bucket_range_drag_active) {
    const Point q = window_to_target(p, t, m);
    widen_colour_ranges_around(t, q.h, q.v, true);
    return;
  }
  if (!bucket_rect_drag_active) return;
  // The corner opposite the mouse, mirrored through the click. A click at h 100, v 100 with the
  // mouse at h 130, v 120 gives h 70, v 80, so the frame runs 70 to 130 across and 80 to 120 down.
  const Point o{SInt16(2 * click_window.v - m.v), SInt16(2 * click_window.h - m.h)};
  const Rect r{std::min(m.v, o.v), std::min(m.h, o.h), std::max(m.v, o.v), std::max(m.h, o.h)};
  // The old frame must be erased with its own rectangle before drawn_limit is replaced.
  if (limit_drawn) xor_limit(p, drawn_limit);
  xor_limit(p, r);
  drawn_limit = r;
  limit_drawn = true;
  // An empty frame leaves the last usable limit in force.
  if (r.right > r.left && r.bottom > r.top) {
    const Point a = window_to_target(p, t, Point{r.top, r.left});
    const Point b = window_to_target(p, t, Point{r.bottom, r.right});
    limit_target = Rect{a.v, a.h, b.v, b.h};
    limit_set = true;
    set_fill_search_bounds(limit_target);
  }
}

void bucket_mouse_up(const EventRecord*) {
  PictureRecord* p = current_picture;
  // Copied and cleared before anything can return, so the drag is over even when no picture is
  // left.
  const bool ranges = bucket_range_drag_active, rect = bucket_rect_drag_active;
  bucket_range_drag_active = false;
  bucket_rect_drag_active = false;
  if (!p) return;
  if (ranges) {
    // No saturation sampled: only greys pass.
    if (colour_range.saturation_min > colour_range.saturation_max) colour_range.saturation_min = 0;
    choose_hue_range();
    fill_colour_range_tables();
    // Switched on for this one fill only, so later fills do not use the sampled ranges.
    fill_options.use_colour_ranges = true;
    bucket_fill_at(click_target.h, click_target.v);
    fill_options.use_colour_ranges = false;
    record_fill(true, false);
    return;
  }
  if (!rect) return;
  if (limit_drawn) xor_limit(p, drawn_limit);
  // No drag, or a frame under 16 window pixels on either side, counts as a plain click and fills
  // without a limit: 15 by 200 is too small. As the frame is symmetric, the mouse must end 8
  // pixels away on both axes.
  const bool small = !limit_drawn || drawn_limit.right - drawn_limit.left < kMinimumLimitPixels ||
                     drawn_limit.bottom - drawn_limit.top < kMinimumLimitPixels;
  limit_drawn = false;
  PictureRecord* t = fill_target();
  if (small || !t) {
    reset_fill_search_bounds();
    limit_set = false;
  } else {
    const Rect whole{0, 0, t->height, t->width};
    // The frame may reach past the target's edges, so the limit is cut to its pixels before
    // searching and recording.
    SectRect(&limit_target, &whole, &limit_target);
    set_fill_search_bounds(limit_target);
  }
  const bool with_limit = limit_set;
  bucket_fill_at(click_target.h, click_target.v);
  record_fill(false, with_limit);
}
