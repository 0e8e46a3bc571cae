// The rectangle selection tool (marquee and corner reshape) and the
// marching ants of the current selection.
#include "picture/selection_tools.h"

#include <algorithm>
#include <cstdlib>

#include "picture/canvas_scroll.h"
#include "picture/floater_bounds.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/picture_recording.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/view_mapping.h"
#include "platform/osutils/clock.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/wm/windows.h"
#include "picture/picture_clients.h"
#include "shell/framework/program_env.h"
#include "shell/framework/window_objects.h"

// The interaction mode in the tool's entry polls this flag: the mouse-down sets it to start the
// drag steps and end_selection_drag clears it.
Boolean selection_drag_active = false;
Boolean floater_drag_active = false;
Point selection_anchor = {};
// Holds a window point between steps, but a picture point from a Shift click until the first
// reshape step converts it.
Point selection_last_point = {};
// Stays set for the whole drag, while selection_resize_first lasts for one step only.
Boolean selection_resizing = false;
Boolean selection_resize_first = false;
Rect selection_saved_frame = {};
Rect drag_start_bounds = {};
Rect drag_start_area = {};
Boolean floater_drag_moved = false;
Boolean floater_drag_duplicate = false;
UInt32 floater_last_click_time = 0;
Point floater_last_click_point = {};
SInt16 marquee_phase = 0;
SInt16 marquee_shown = 0;
// Where the ants were last drawn. Erasing repeats that drawing, so it needs this place even after
// the selection has moved.
Rect marquee_last_rect = {};
Fixed marquee_last_offset[2] = {};
UInt32 marquee_last_tick = 0;
Point drop_target_point = {};

namespace {

constexpr SInt16 kSelectionCursorId = 2;
// Put back as the port's clip after the ants are drawn, so that later drawing is not held to the
// canvas.
constexpr Rect kWideOpenClip{-32767, -32767, 32767, 32767};

bool has_outlines(const PictureRecord* r) { return r->outlines.next && !list_is_empty(&r->outlines); }

// GlobalToLocal converts for the current port, so the caller must have set the picture's window as
// the port.
Point event_window_point(const EventRecord* event) {
  Point m = event->where;
  GlobalToLocal(&m);
  return m;
}

// Keeps the ants out of the 15-pixel strips along the right and bottom edges of the window.
void clip_to_canvas(WindowPtr w) {
  Rect r = w->portRect;
  r.bottom = SInt16(r.bottom - 15);
  r.right = SInt16(r.right - 15);
  ClipRect(&r);
}

// Under patXor a second call with the same rectangle and phase restores the pixels, so neither may
// change between drawing and erasing.
void frame_with_phase(const Rect& r) {
  PenPat(&marching_ants_patterns[marquee_phase & 7]);
  FrameRect(&r);
}

}  // namespace

// Only negative zoom levels reduce: -3 gives zoom_factors[3], -12 is held to zoom_factors[8], and
// zero or above gives 1.
SInt16 reduction_factor(const PictureRecord* p) {
  return p->zoom_level < 0 ? zoom_factors[std::min<SInt16>(SInt16(-p->zoom_level), 8)] : 1;
}

// The upper limit stops f short of the edge because the drag adds f to the far side later. With
// the view ending at 300, width 400 and f 2, the point stops at 298 and the rectangle at 300. The
// upper limit is applied last, so it wins if the two conflict.
void clamp_to_view(const PictureRecord* p, Point* q, SInt16 f) {
  const SInt16 hmax = SInt16(std::min<SInt32>(p->visible_rect.right - f, p->width - f));
  const SInt16 vmax = SInt16(std::min<SInt32>(p->visible_rect.bottom - f, p->height - f));
  q->h = std::max<SInt16>(std::max<SInt16>(q->h, p->visible_rect.left), 0);
  q->v = std::max<SInt16>(std::max<SInt16>(q->v, p->visible_rect.top), 0);
  q->h = std::min(q->h, hmax);
  q->v = std::min(q->v, vmax);
}

// Measured in window pixels, and one long side is enough. At zoom 6 the limit is 8, so 9 by 3
// passes and 8 by 8 does not; negative zoom levels use the first entry, 4.
Boolean selection_min_size_reached() {
  PictureRecord* p = current_picture;
  if (!p) return false;
  static const SInt16 kMinimum[9] = {4, 4, 4, 4, 5, 6, 8, 10, 12};
  const SInt16 z = std::clamp<SInt16>(p->zoom_level, 0, 8);
  const SInt16 m = kMinimum[z];
  const Rect& r = p->selection_window_rect;
  return r.bottom - r.top > m || r.right - r.left > m;
}

// Shift over a plain rectangle reshapes it, a click inside a selection goes to the floater tool,
// and a click elsewhere deselects and starts a new rectangle. False means no drag was started
// here.
Boolean selection_tool_mouse_down(const EventRecord* event) {
  PictureRecord* p = current_picture;
  if (!p || !p->window || !event) return false;
  if (Cursor* c = get_cursor_resource(kSelectionCursorId)) SetCursor(c);
  SetPort(p->window);
  const Point w = event->where;  // the click comes in window coordinates
  const Point pp = window_to_image_point(p, w);
  // Forgets the ants without erasing them, so the first drag step does not draw over the old frame
  // again.
  marquee_shown = 0;
  selection_resizing = false;
  // Taken before the drag changes the rectangle; end_selection_drag needs the old frame to
  // invalidate it after a reshape.
  selection_saved_frame = grown_rect(p->selection_window_rect, 1);
  drag_start_bounds = p->selection_rect;
  drag_start_area = p->selection_window_rect;

  Boolean rectangular = false, floater = false, in_r = false, in_f = false;
  const bool any = get_selection_kind(p, &rectangular, &floater);
  const bool inside = point_in_selection(p, w, &in_r, &in_f);

  if ((event->modifiers & shiftKey) && any && rectangular && !floater) {
    selection_resizing = true;
    selection_resize_first = true;
    const Rect& s = p->selection_rect;
    // Right and bottom lie one past the last pixel, so the corners are compared and anchored on
    // pixels inside the selection.
    const SInt16 last_col = SInt16(s.right - 1), last_row = SInt16(s.bottom - 1);
    Point anchor, moving;
    // The nearer side moves and the opposite one becomes the anchor. For columns 10 to 50, a click
    // at 15 is 5 from the left and 34 from the last column 49, so 49 is the anchor; on a tie the
    // right side moves.
    if (std::abs(pp.h - s.left) < std::abs(pp.h - last_col)) {
      anchor.h = last_col;
      moving.h = s.left;
    } else {
      anchor.h = s.left;
      moving.h = last_col;
    }
    if (std::abs(pp.v - s.top) < std::abs(pp.v - last_row)) {
      anchor.v = last_row;
      moving.v = s.top;
    } else {
      anchor.v = s.top;
      moving.v = last_row;
    }
    selection_anchor = anchor;
    selection_last_point = moving;
    // The click is in window coordinates, and track_selection_drag would convert it a second time
    // if it were passed on unchanged.
    EventRecord step = *event;  // the drag step takes global coordinates
    LocalToGlobal(&step.where);
    track_selection_drag(&step);
    selection_drag_active = true;
    return true;
  }
  if (inside) return floater_tool_mouse_down(event);
  deselect_picture(p);
  // If the button is already up, the click only deselects.
  if (!StillDown()) return false;
  selection_last_point = w;
  selection_anchor = pp;
  Point a = image_to_window_point(p, pp);
  Point b = image_to_window_point(p, Point{SInt16(pp.v + 1), SInt16(pp.h + 1)});
  // Starts the window rectangle at the clicked pixel, so the size test at the end does not measure
  // the old selection if the pointer never moves.
  p->selection_window_rect = Rect{a.v, a.h, b.v, b.h};
  selection_drag_active = true;
  return true;
}

void track_selection_drag(const EventRecord* event) {
  PictureRecord* p = current_picture;
  if (!p || !p->window || !event) return;
  SetPort(p->window);
  const Point w = event_window_point(event);
  Point q = window_to_image_point(p, w);
  Point r;
  // On the first reshape step the last point is still the moving corner in picture coordinates; it
  // is used as it is and stored as a window point for the next step.
  if (selection_resize_first) {
    r = selection_last_point;
    selection_last_point = image_to_window_point(p, r);
    selection_resize_first = false;
  } else {
    r = window_to_image_point(p, selection_last_point);
  }
  // clamp_to_view reads visible_rect, so it has to be brought up to date first.
  update_visible_image_rect(p);
  const SInt16 f = reduction_factor(p);
  clamp_to_view(p, &q, f);
  clamp_to_view(p, &r, f);
  // The pointer is still on the same image pixel, so the rectangle stays and only the ants
  // advance.
  if (q == r) {
    if (selection_min_size_reached()) draw_marching_ants(false);
    return;
  }
  Point a = selection_anchor;
  // A reshape's anchor may lie outside the visible part, so it is held to the picture only;
  // clamping it to the view would cut off the hidden part of the selection.
  if (selection_resizing) {
    a.h = std::clamp<SInt16>(a.h, 0, SInt16(p->width - f));
    a.v = std::clamp<SInt16>(a.v, 0, SInt16(p->height - f));
  } else {
    clamp_to_view(p, &a, f);
  }
  Point c = q;
  if (event->modifiers & cmdKey) {
    // A square from the anchor toward the pointer; the pointer is already
    // held inside the picture, so the shorter side keeps it there.
    const SInt32 dh = q.h - a.h, dv = q.v - a.v;
    // From anchor 100,100 to a pointer at h 130, v 80 the sides are 30 and 20, so the corner
    // becomes h 120, v 80.
    const SInt32 side = std::min(std::abs(dh), std::abs(dv));
    c.h = SInt16(a.h + (dh < 0 ? -side : side));
    c.v = SInt16(a.v + (dv < 0 ? -side : side));
  }
  Rect m{std::min(a.v, c.v), std::min(a.h, c.h), std::max(a.v, c.v), std::max(a.h, c.h)};
  // Adding f takes in the far pixel itself: anchor column 49 and pointer column 20 with f 1 give
  // 20 to 50.
  m.bottom = SInt16(std::min<SInt32>(m.bottom + f, p->height));
  m.right = SInt16(std::min<SInt32>(m.right + f, p->width));
  p->selection_rect = m;
  map_selection_to_window(p);
  if (selection_min_size_reached()) draw_marching_ants(false);
  selection_last_point = w;
}

void end_selection_drag() {
  selection_drag_active = false;
  PictureRecord* p = current_picture;
  if (!p) return;
  if (p->window) SetPort(p->window);
  // The ants are erased while their stored position and phase still match the screen.
  draw_marching_ants(true);
  // A drag that stayed too small ends with no active selection and is not recorded.
  if (!selection_min_size_reached()) {
    clear_selection_active();
    return;
  }
  mark_selection_active();
  const Rect& wr = p->selection_window_rect;
  Point a = window_to_image_point(p, Point{wr.top, wr.left});
  Point b = window_to_image_point(p, Point{wr.bottom, wr.right});
  p->selection_rect = Rect{a.v, a.h, b.v, b.h};
  if (selection_resizing) {
    const Rect now = p->selection_window_rect;
    // invalidate_floater_area reads the window rectangle, so the old frame is swapped in for the
    // call and the new one put back afterwards.
    p->selection_window_rect = selection_saved_frame;
    invalidate_floater_area();
    p->selection_window_rect = now;
  }
  marquee_last_tick = 0;
  log_selection_rect("rectangle", p->selection_rect);
  if (session_recording) record_rectangle_selection();
}

void select_window_area() {
  PictureRecord* p = current_picture;
  if (!p) return;
  // Keeps the deselection below out of the session recording.
  RecordingPaused paused;
  deselect_picture(p);
  update_visible_image_rect(p);
  Rect r = p->visible_rect;
  // The old selection is already gone here, so a view with no picture area leaves nothing
  // selected.
  if (!clip_to_record(p, &r)) return;
  p->selection_rect = r;
  map_selection_to_window(p);
  mark_selection_active();
  marquee_last_tick = 0;
}

// Erases the last ants by drawing them again, then draws new ones unless erase_only is set. The
// phase advances only between the two, since erasing needs the old pattern.
void draw_marching_ants(Boolean erase_only) {
  PictureRecord* p = current_picture;
  if (!p || !p->window) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(p->window);
  clip_to_canvas(p->window);
  PictureRecord* f = p->current_floater;
  if (!f || !has_outlines(f)) {
    PenMode(patXor);
    // Only 1 means ants are on the screen; a drop-target frame, 2, is not erased here.
    if (marquee_shown == 1) {
      frame_with_phase(marquee_last_rect);
      marquee_shown = 0;
    }
    if (!erase_only) {
      marquee_phase = SInt16((marquee_phase + 1) & 7);
      frame_with_phase(p->selection_window_rect);
      marquee_last_rect = p->selection_window_rect;
      marquee_shown = 1;
    }
    PenNormal();
  } else {
    const Fixed dx = SInt32(f->selection_rect.left) << 16, dy = SInt32(f->selection_rect.top) << 16;
    auto draw = [&](Fixed ox, Fixed oy) {
      PenPat(&marching_ants_patterns[marquee_phase & 7]);
      if (f->outlines_slow)
        bounds_drawn_offset(&f->mask_bounds, ox, oy);
      else
        outlines_drawn_offset(&f->outlines, ox, oy);
    };
    bool slow_now = false;
    if (marquee_shown == 1) {
      const UInt32 start = TickCount();
      draw(marquee_last_offset[0], marquee_last_offset[1]);
      marquee_shown = 0;
      // Timed only on a pure erase, and 5 ticks are about a twelfth of a second. The switch to
      // bounds waits until the outlines are erased, so what was drawn and what is erased have the
      // same shape.
      slow_now = !f->outlines_slow && erase_only && TickCount() - start >= 5;
    }
    if (slow_now) {
      // Too slow to follow the pointer: shown by its bounds from now on.
      Rect b;
      compute_floater_outline_bounds(f, &b);
      // Made relative to the floater because draw adds its origin again: bounds from 110 with the
      // floater at 100 are stored from 10.
      OffsetRect(&b, SInt16(-f->selection_rect.left), SInt16(-f->selection_rect.top));
      f->mask_bounds = b;
      f->outlines_slow = true;
    }
    if (!erase_only) {
      marquee_phase = SInt16((marquee_phase + 1) & 7);
      draw(dx, dy);
      marquee_last_offset[0] = dx;
      marquee_last_offset[1] = dy;
      marquee_shown = 1;
    }
    PenNormal();
  }
  // The clip belongs to the port, so it is reset before the caller's port returns.
  ClipRect(&kWideOpenClip);
  SetPort(saved);
}

void invalidate_floater_area() {
  PictureRecord* p = current_picture;
  if (!p || !p->window) return;
  const Rect outer = grown_rect(p->selection_window_rect, 1);
  WindowPeek wp = vx_peek(p->window);
  const bool nothing_pending = !wp->updateRgn || EmptyRgn(wp->updateRgn);
  if (nothing_pending || p->current_floater) {
    invalidate_window_rect(p, &outer);
    return;
  }
  // Only the ring where the ants were: the inside is pending redraw already
  // or unchanged.
  const Rect inner = grown_rect(p->selection_window_rect, -1);
  RgnHandle ring = NewRgn(), hole = NewRgn();
  // If either region cannot be made, the one that was is released and the whole rectangle is
  // invalidated.
  if (!ring || !hole) {
    if (ring) DisposeRgn(ring);
    if (hole) DisposeRgn(hole);
    invalidate_window_rect(p, &outer);
    return;
  }
  RectRgn(ring, &outer);
  RectRgn(hole, &inner);
  // The ring is one pixel wide on either side of the edge: with left 10, outer starts at 9 and
  // inner at 11, leaving columns 9 and 10.
  DiffRgn(ring, hole, ring);
  invalidate_window_region(p, ring);
  DisposeRgn(ring);
  DisposeRgn(hole);
}
