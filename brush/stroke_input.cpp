/*
 * Pointer events of a painting tool become begin_stroke, continue_stroke and end_stroke calls in
 * picture coordinates. begin_brush_stroke handles the press, track_brush_stroke the idle steps and
 * end_brush_stroke the release, and the caller must keep that order because the three share the
 * globals below. Freehand samples are moved into the window, thinned, kept in a small ring and
 * smoothed there, so painting runs one accepted point behind the pointer until the release. In
 * straight-line mode the idle steps only move a line on the screen, and the stroke is painted at
 * the release.
 */
#include "brush/stroke_input.h"

#include <cstdlib>

#include "brush/sampling.h"
#include "brush/recorded_strokes.h"
#include "brush/stroke_engine.h"
#include "picture/grid_snap.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "brush/brush_recording.h"
#include "brush/stroke_point.h"
#include "picture/picture_clients.h"
#include "shell/framework/fixed_math.h"
#include "brush/tablet_driver.h"

Boolean brush_stroke_active = false;
Boolean stroke_source_mode = false;
Boolean straight_line_mode = false;
Boolean line_anchor_set = false;
Boolean rubber_band_shown = false;
Boolean line_marker_shown = false;
FixedPoint line_first_point = {0, 0};
Point line_anchor_window_point = {0, 0};
Point line_end_window_point = {0, 0};
StrokePoint input_point_ring[kInputRingEntries] = {};
SInt32 input_ring_write = 0;
SInt32 input_ring_count = 0;
Point input_last_accepted = {0, 0};
SInt32 input_last_accepted_time = 0;
Boolean input_sample_accepted = false;

namespace {

constexpr Fixed kOne = 0x10000;
constexpr UInt16 kShift = 0x0200, kCommand = 0x0100;
Point g_marker_point = {0, 0};  // where the anchor marker was drawn

// Sets the document window as the port for the scope.
struct DocumentPort {
  GrafPtr saved = nullptr;
  DocumentPort() {
    GetPort(&saved);
    if (current_picture_window) SetPort(current_picture_window);
  }
  // Restoring in the destructor covers the early returns of the functions that hold a
  // DocumentPort.
  ~DocumentPort() { SetPort(saved); }
};

// The window's global-to-local offset (GlobalToLocal of (0, 0)) in the current port.
Point local_offset() {
  Point o = {0, 0};
  GlobalToLocal(&o);
  return o;
}

// Halves round up, so 2.5 gives 3 and -1.5 gives -1; the 64-bit sum cannot overflow near the ends
// of the 16.16 range.
SInt32 round_fixed(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }

// Only the position is mapped; time, pressure, tilt and bearing pass through unchanged.
StrokePoint to_picture(const StrokePoint& w) {
  StrokePoint p = w;
  const FixedPoint f = window_fixed_to_image_fixed(current_picture, FixedPoint{w.x, w.y});
  p.x = f.x;
  p.y = f.y;
  return p;
}

// Window point -> picture, snapped, and back to the window.
Point snapped_window_point(Point window, FixedPoint* picture) {
  FixedPoint f = window_to_image_fixed(current_picture, window);
  snap_to_grid(&f);
  if (picture) *picture = f;
  return image_fixed_to_window_point(current_picture, f);
}

// The caller sets the xor pen first. Drawing the same line twice removes it, so the old line is
// drawn again before an end point moves.
void draw_rubber_band() {
  MoveTo(line_anchor_window_point.h, line_anchor_window_point.v);
  LineTo(line_end_window_point.h, line_end_window_point.v);
}

void draw_anchor_marker(Point a) {
  const Rect oval = {SInt16(a.v - 3), SInt16(a.h - 3), SInt16(a.v + 4), SInt16(a.h + 4)};
  PenNormal();
  FillOval(&oval, &qd.white);
  FrameOval(&oval);
  MoveTo(SInt16(a.h - 6), a.v);
  LineTo(SInt16(a.h + 6), a.v);
  MoveTo(a.h, SInt16(a.v - 6));
  LineTo(a.h, SInt16(a.v + 6));
  g_marker_point = a;
  line_marker_shown = true;
}

// The write index wraps but the count keeps growing, which lets the tracker recognise the second
// point and all later ones.
void push_input_point(const StrokePoint& p) {
  input_point_ring[input_ring_write] = p;
  input_ring_write = (input_ring_write + 1) % kInputRingEntries;
  ++input_ring_count;
}
const StrokePoint& input_point_back(int k) {  // 0 the newest
  // The added multiple of the ring size keeps the dividend positive: with the write index at 0 and
  // k = 2, 13 % 4 gives entry 1.
  return input_point_ring[(input_ring_write - 1 - k + 4 * kInputRingEntries) % kInputRingEntries];
}

// The middle of the three newest points, smoothed toward its neighbours when
// it lies near their chord; pressure always follows [1 2 1].
StrokePoint smoothed_middle() {
  const StrokePoint &p0 = input_point_back(2), &p1 = input_point_back(1), &p2 = input_point_back(0);
  const Fixed dx = p2.x - p0.x, dy = p2.y - p0.y;
  const Fixed L = fixed_hypot(dx, dy);
  Fixed d;
  if (L == 0) {
    d = fixed_hypot(p1.x - p0.x, p1.y - p0.y);  // no chord: how far the middle strays
  } else {
    // The cross product of the chord's unit vector with the offset of p1 is the distance of p1
    // from the line through p0 and p2.
    d = FixMul(FixDiv(dx, L), p1.y - p0.y) - FixMul(FixDiv(dy, L), p1.x - p0.x);
    if (d < 0) d = -d;
  }
  StrokePoint m = p1;
  // For (0,0), (5,3), (10,0) the distance is 3, so the middle moves to (5,1.5). With (5,6) it is 6
  // and the corner stays sharp. The limit is in window pixels, so this runs before to_picture.
  if (d < input_smooth_limit) {
    m.x = Fixed((SInt64(p0.x) + 2 * SInt64(p1.x) + p2.x) >> 2);
    m.y = Fixed((SInt64(p0.y) + 2 * SInt64(p1.y) + p2.y) >> 2);
  }
  m.pressure = Fixed((SInt64(p0.pressure) + 2 * SInt64(p1.pressure) + p2.pressure) >> 2);
  return m;
}

void end_straight_line() {
  if (rubber_band_shown) {
    PenNormal();
    PenMode(patXor);
    draw_rubber_band();
    PenNormal();
    rubber_band_shown = false;
  }
  FixedPoint end;
  // finish_straight_line clears line_anchor_set before it gets here, which selects the run's first
  // point and closes the shape.
  if (line_anchor_set) snapped_window_point(line_end_window_point, &end);
  else end = line_first_point;
  const Fixed L = fixed_hypot(end.x - line_anchor.x, end.y - line_anchor.y);
  if (L == 0) return;
  StrokePoint a = {line_anchor.x, line_anchor.y, 1000, kOne, 0, 0};
  // The end time grows by one tick per whole pixel plus one, so a 2.5 pixel line runs from 1000 to
  // 1003 and the two times always differ.
  StrokePoint b = {end.x, end.y, SInt32(1000 + ((SInt64(L) + kOne) >> 16)), kOne, 0, 0};
  begin_stroke(&a);
  continue_stroke(&b);
  end_stroke();
  // The next line of the run starts where this one ended.
  line_anchor = end;
}

}  // namespace

// The angle is in 16.16 radians, with dv negated so that up is positive; the bounds lie near 22.5,
// 67.5, 112.5 and 157.5 degrees. Diagonals average the two lengths: (10,-6) lies at about 31
// degrees and becomes (8,-8). Offsets already on one of the directions return unchanged.
void constrain_to_45_degrees(Point anchor, Point* end) {
  SInt32 dh = SInt32(end->h) - anchor.h, dv = SInt32(end->v) - anchor.v;
  if (dh == 0 || dv == 0 || dh == dv || dh == -dv) return;
  const Fixed a = FixATan2(dh, -dv);
  if (a >= 77331 && a <= 128450) {
    dh = 0;
  } else if (a >= 128450 && a <= 180223) {
    dh = dv = (dh + dv) / 2;
  } else if (a >= 180223 || a <= -180223) {
    dv = 0;
  } else if (a >= -180223 && a <= -128450) {
    dv = (dv - dh) / 2;
    dh = -dv;
  } else if (a >= -128450 && a <= -77331) {
    dh = 0;
  } else if (a >= -77331 && a <= -25558) {
    dh = dv = (dh + dv) / 2;
  } else if (a >= -25558 && a <= 25558) {
    dv = 0;
  } else {
    dh = (dh - dv) / 2;
    dv = -dh;
  }
  end->h = SInt16(anchor.h + dh);
  end->v = SInt16(anchor.v + dv);
}

Boolean begin_brush_stroke(const EventRecord* event) {
  if (!current_picture || !current_picture_window) return false;
  DocumentPort port;
  Boolean rectangular = false, floater = false;
  if (get_selection_kind(current_picture, &rectangular, &floater) && floater && current_picture->current_floater &&
      current_picture->current_floater->is_group)
    return false;  // nothing is painted on a group
  // Playback paints at once and returns false, so no tracking follows. Holding Shift and Command
  // together turns centring off.
  if (stroke_source_mode) {
    const FixedPoint at = window_to_image_fixed(current_picture, event->where);
    const Boolean centred = (event->modifiers & (kShift | kCommand)) != (kShift | kCommand);
    if (session_recording) record_stroke_playback(at.x, at.y, centred);
    paint_buffered_stroke(at, centred);
    return false;
  }
  if (straight_line_mode && line_anchor_set) {
    brush_stroke_active = true;
    // This also drops line_anchor_set, which is why the flag is set again on the next line.
    clear_straight_line_marker();
    line_anchor_set = true;
    // The window position is worked out again from the picture point, since the view may have
    // changed after the anchor was placed.
    line_anchor_window_point = image_fixed_to_window_point(current_picture, line_anchor);
    line_end_window_point = event->where;
    rubber_band_shown = false;
    return true;
  }
  if (straight_line_mode) {
    line_anchor_window_point = snapped_window_point(event->where, &line_anchor);
    line_first_point = line_anchor;
    line_anchor_set = true;
    draw_anchor_marker(line_anchor_window_point);
    return false;  // the first click only places the anchor
  }
  painting_cursor_changed();
  start_sampling();
  wait_first_sample();
  StrokePoint w;
  if (read_sample(&w.x, &w.y, &w.pressure, &w.time, &w.tilt, &w.bearing)) {
    // Samples arrive in global coordinates; the port's offset moves them into the window.
    const Point o = local_offset();
    w.x += Fixed(o.h) * kOne;
    w.y += Fixed(o.v) * kOne;
  } else {
    // No sample in time: the stroke starts where the button went down.
    w = {Fixed(event->where.h) * kOne, Fixed(event->where.v) * kOne, SInt32(TickCount()), kOne, 0, 0};
  }
  brush_stroke_active = true;
  input_ring_write = 0;
  input_ring_count = 0;
  push_input_point(w);
  input_last_accepted = {SInt16(round_fixed(w.y)), SInt16(round_fixed(w.x))};
  input_last_accepted_time = w.time;
  input_sample_accepted = false;
  return true;
}

void track_brush_stroke(const EventRecord* event) {
  if (!current_picture || !current_picture_window) return;
  DocumentPort port;
  if (straight_line_mode) {
    PenNormal();
    PenMode(patXor);
    // Under the xor pen this removes the line of the previous step before line_end_window_point
    // changes.
    if (rubber_band_shown) draw_rubber_band();
    Point end = event->where;
    GlobalToLocal(&end);
    end = snapped_window_point(end, nullptr);
    if (event->modifiers & kShift) constrain_to_45_degrees(line_anchor_window_point, &end);
    line_end_window_point = end;
    draw_rubber_band();
    rubber_band_shown = true;
    PenNormal();
    return;
  }
  const bool tablet = tablet_present;
  for (;;) {
    StrokePoint w;
    if (!read_sample(&w.x, &w.y, &w.pressure, &w.time, &w.tilt, &w.bearing)) return;
    const Point o = local_offset();
    w.x += Fixed(o.h) * kOne;
    w.y += Fixed(o.v) * kOne;
    const Point r = {SInt16(round_fixed(w.y)), SInt16(round_fixed(w.x))};
    const SInt32 dh = SInt32(r.h) - input_last_accepted.h, dv = SInt32(r.v) - input_last_accepted.v;
    // A move of (3,1) gives 10 and is accepted at once, while (2,2) gives 8 and waits until 3
    // ticks have passed since the last accepted point.
    const bool accepted = w.time - input_last_accepted_time >= input_accept_ticks ||
                          dh * dh + dv * dv >= input_accept_distance2;
    if (accepted) {
      input_last_accepted = r;
      input_last_accepted_time = w.time;
      push_input_point(w);
      input_sample_accepted = true;
      // The stroke begins at the press point only when a second point is accepted. From the third
      // on, the smoothed middle is painted and the newest point is held back.
      if (input_ring_count == 2) {
        StrokePoint first = to_picture(input_point_back(1));
        begin_stroke(&first);
      } else if (input_ring_count >= 3) {
        StrokePoint m = to_picture(smoothed_middle());
        continue_stroke(&m);
      }
    }
    if (!tablet) return;  // the mouse gives one sample per step
  }
}

void end_brush_stroke(const EventRecord* event) {
  brush_stroke_active = false;
  if (!current_picture || !current_picture_window) {
    stop_sampling();
    return;
  }
  if (straight_line_mode) {
    DocumentPort port;
    end_straight_line();
    return;
  }
  // Sampling pauses first, then the samples still queued go through the tracker, so the end of the
  // movement is not lost.
  pause_sampling();
  while (!sample_ring_empty()) track_brush_stroke(event);
  {
    DocumentPort port;
    StrokePoint last = to_picture(input_point_back(0));
    // The newest point was held back by the smoothing and is painted here as it is. If no sample
    // was accepted, begin_stroke has not run yet, and the press point becomes a stroke of its own.
    if (input_sample_accepted) continue_stroke(&last);
    else begin_stroke(&last);
    end_stroke();
  }
  stop_sampling();
}

void finish_straight_line(const EventRecord* event) {
  clear_straight_line_marker();
  end_brush_stroke(event);
}

void clear_straight_line_marker() {
  if (line_marker_shown && current_picture_window) {
    DocumentPort port;
    // The cross reaches 6 pixels each way, and the rectangle excludes its right and bottom edges,
    // hence the 7.
    const Rect r = {SInt16(g_marker_point.v - 6), SInt16(g_marker_point.h - 6), SInt16(g_marker_point.v + 7),
                    SInt16(g_marker_point.h + 7)};
    InvalRect(&r);
  }
  line_anchor_set = false;
  line_marker_shown = false;
}
