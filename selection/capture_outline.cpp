/*
 * Collects a stroke into one shared outline, drawing it as it grows. OutlineSampler reads samples,
 * drops those too close together, smooths the rest and hands them to the begin and append calls,
 * which all end in add_point. A stroke starts with a begin call, because appends are ignored while
 * the outline is empty; closing repeats the first point at the end. The finished line can then be
 * widened into a closed band using the pressures stored beside the points. The window helpers set
 * the drawing clip and put samples into the port's coordinates.
 */
#include "selection/capture_outline.h"

#include <cstdlib>

#include "brush/sampling.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/memory/memory.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "shell/framework/fixed_math.h"

OutlineRecord* capture_outline = nullptr;
Fixed* capture_values = nullptr;

namespace {

constexpr SInt32 kMinTicks = 3;
constexpr SInt32 kMinDistance2 = 10;
constexpr Fixed kChordDistance = 5 << 16;
constexpr SInt32 kBandLimit = 625;

// End of the line drawn so far, in whole window pixels; the next segment starts here.
Point last_drawn = {0, 0};

void add_point(FixedPoint window, Fixed value, bool first, const FixedPoint* picture = nullptr) {
  OutlineRecord* o = capture_outline;
  PictureRecord* pic = current_picture;
  if (!o || !pic) return;
  if (!first && (o->point_count == 0 || o->point_count >= kCapturePoints)) return;
  // A given picture point is stored untouched; otherwise the window point is converted. The window
  // point is used for drawing in both cases.
  const FixedPoint at = picture ? *picture : window_fixed_to_image_fixed(pic, window);
  const SInt32 i = first ? 0 : o->point_count;
  outline_points(o)[i] = {at.x, at.y};
  capture_values[i] = value;
  if (first) {
    // The first point sets the bounds afresh, so nothing remains of an earlier stroke; later
    // points only widen them.
    o->left = o->right = at.x;
    o->top = o->bottom = at.y;
    o->point_count = 1;
    o->flags |= kOutlineBusy;
  } else {
    if (at.x < o->left) o->left = at.x;
    if (at.x > o->right) o->right = at.x;
    if (at.y < o->top) o->top = at.y;
    if (at.y > o->bottom) o->bottom = at.y;
    ++o->point_count;
  }
  // Adding half a pixel before the shift rounds to the nearest: 2.5 is 0x28000 and becomes 3.
  const Point w = {SInt16((window.y + 0x8000) >> 16), SInt16((window.x + 0x8000) >> 16)};
  if (first) {
    MoveTo(w.h, w.v);
    // A line to its own start leaves a dot.
    LineTo(w.h, w.v);
  } else {
    MoveTo(last_drawn.h, last_drawn.v);
    LineTo(w.h, w.v);
  }
  last_drawn = w;
}

Point rounded(const OutlineSample& s) {
  return {SInt16((s.y + 0x8000) >> 16), SInt16((s.x + 0x8000) >> 16)};
}

}  // namespace

void alloc_capture_outline() {
  if (capture_outline) return;
  // 1,250 points and the closing point after them.
  capture_outline = new_outline(kCapturePoints);
  capture_values = reinterpret_cast<Fixed*>(NewPtrClear(Size(kCapturePoints) * Size(sizeof(Fixed))));
  // Without room for the values the outline goes too, so a non-null capture_outline always comes
  // with its values.
  if (!capture_values && capture_outline) {
    free_outline_tree(capture_outline);
    capture_outline = nullptr;
  }
}

void reset_capture_outline() {
  OutlineRecord* o = capture_outline;
  if (!o) return;
  // Only the holes are freed; the point storage stays for the next stroke.
  free_outline_list(&o->holes);
  list_init(&o->work_list);
  o->flags = 0;
  o->point_count = 0;
}

void begin_outline_capture(FixedPoint window, Fixed value) { add_point(window, value, true); }
void begin_outline_capture(FixedPoint window) { add_point(window, 0, true); }
void append_outline_point(FixedPoint window, Fixed value) { add_point(window, value, false); }
void append_outline_point(FixedPoint window) { add_point(window, 0, false); }

void begin_capture_at_picture_point(FixedPoint picture) {
  if (!current_picture) return;
  add_point(image_fixed_to_window_fixed(current_picture, picture), 0, true, &picture);
}
void append_capture_picture_point(FixedPoint picture) {
  if (!current_picture) return;
  add_point(image_fixed_to_window_fixed(current_picture, picture), 0, false, &picture);
}

void close_capture_outline() {
  OutlineRecord* o = capture_outline;
  OutlinePoint* p = outline_points(o);
  // Needs an existing outline with at least one point. The copy lies past point_count, which does
  // not change.
  p[o->point_count] = p[0];
  o->flags &= UInt16(~kOutlineBusy);
}

// Turns the line into a loop in place: one side forward, the last point as a tip, the other side
// backward. With n = 4 the first side is 0 to 2, the tip is 3, and the other side is 4 and 5, six
// points in all.
bool widen_capture_into_band() {
  OutlineRecord* o = capture_outline;
  const SInt32 n = o->point_count;
  // The result has 2n - 2 points, so 625 gives 1248, within the 1250 there is room for.
  if (n > kBandLimit || n < 2) return false;
  OutlinePoint* p = outline_points(o);
  Fixed* w = capture_values;
  Fixed ox = 0, oy = 0;
  for (SInt32 i = 0; i <= n - 2; ++i) {
    const Fixed dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
    const Fixed L = fixed_hypot(dy, -dx);
    // A repeated sample has no direction: it keeps the previous offset.
    if (i == 0) {
      // No offset at the start, so the band begins in a point, as it ends in one.
      ox = oy = 0;
    } else if (L != 0) {
      // Makes the offset perpendicular to the segment and 8 pixels times the pressure long. A
      // segment 10 pixels to the right at pressure 0.5 gives k = 0.4 and an offset of 4 pixels.
      const Fixed k = FixDiv(w[i], L) << 3;
      ox = FixMul(k, dy);
      oy = FixMul(k, -dx);
    }
    // Written from the far end down to index n, so the points still to be read are not touched;
    // p[i] is replaced only after its use here.
    p[2 * n - 2 - i] = {p[i].x - ox, p[i].y - oy};
    p[i] = {p[i].x + ox, p[i].y + oy};
  }
  o->point_count = 2 * n - 2;
  p[o->point_count] = p[0];
  update_outline_bounds(o);
  return true;
}

Rect picture_content_rect(GrafPtr window) {
  Rect r = window->portRect;
  r.right = SInt16(r.right - 15);
  r.bottom = SInt16(r.bottom - 15);
  return r;
}

void clip_to_picture_content(GrafPtr window) {
  Rect r = picture_content_rect(window);
  ClipRect(&r);
}

void clip_to_everything() {
  Rect all = {-32767, -32767, 32767, 32767};
  ClipRect(&all);
}

OutlineSample first_outline_sample() {
  wait_first_sample();
  OutlineSample s{};
  Point origin = {0, 0};
  // The global origin in local terms is what must be added to global samples: for a port at h 100,
  // v 50 it is h -100, v -50.
  GlobalToLocal(&origin);
  if (!read_sample(&s.x, &s.y, &s.pressure, &s.time, &s.tilt, &s.bearing)) {
    // No sample came: the mouse where it is, at full pressure.
    Point m;
    GetMouse(&m);
    // GetMouse already answers in local coordinates, so the origin is not added.
    s = OutlineSample{Fixed(m.h) << 16, Fixed(m.v) << 16, SInt32(TickCount()), FIXED_ONE, 0, 0};
    return s;
  }
  s.x += Fixed(origin.h) << 16;
  s.y += Fixed(origin.v) << 16;
  return s;
}

// Keeps the first sample but adds no outline point; point 0 is written when offer accepts a second
// one.
void OutlineSampler::start(const OutlineSample& first, bool values) {
  with_values = values;
  ring[0] = first;
  count = 1;
  last_time = first.time;
  last = rounded(first);
}

bool OutlineSampler::offer(const OutlineSample& s) {
  const Point p = rounded(s);
  const SInt32 dx = p.h - last.h, dy = p.v - last.v;
  const SInt32 d2 = dx * dx + dy * dy;
  // A step of one pixel along one axis gives 1 and is refused, a diagonal step gives 2 and passes
  // after 3 ticks. Sooner than that it takes 10, such as 3 across and 1 down.
  if (d2 < 2 || (s.time - last_time < kMinTicks && d2 < kMinDistance2)) return false;
  // The mask wraps the index, so the fifth sample replaces the first; ring[0] is the stroke's
  // start only until then.
  ring[count & 3] = s;
  ++count;
  last_time = s.time;
  last = p;
  const OutlineSample& first = ring[0];
  if (count == 2) {
    const FixedPoint at = {first.x, first.y};
    if (with_values)
      begin_outline_capture(at, first.pressure);
    else
      begin_outline_capture(at);
    return true;
  }
  // What gets appended is the sample before the newest, so the outline runs one accepted sample
  // behind and the newest stays in the ring.
  const OutlineSample& prev = ring[(count - 3) & 3];
  const OutlineSample& mid = ring[(count - 2) & 3];
  const OutlineSample& cur = ring[(count - 1) & 3];
  const Fixed cx = cur.x - prev.x, cy = cur.y - prev.y;
  const Fixed L = fixed_hypot(cx, cy);
  FixedPoint at = {mid.x, mid.y};
  bool pull = L == 0;
  if (L != 0) {
    // Signed distance of mid from the line through prev and cur. At 5 pixels or more the point
    // stays put, which keeps corners sharp.
    const Fixed off = FixMul(FixDiv(cx, L), mid.y - prev.y) - FixMul(FixDiv(cy, L), mid.x - prev.x);
    pull = std::abs(off) < kChordDistance;
  }
  if (pull) {
    // Weights 1, 2, 1, summed in 64 bits: heights 0, 4, 0 give 2.
    at.x = Fixed((SInt64(prev.x) + 2 * SInt64(mid.x) + cur.x) >> 2);
    at.y = Fixed((SInt64(prev.y) + 2 * SInt64(mid.y) + cur.y) >> 2);
  }
  // The pressure is smoothed even when the point is not moved.
  const Fixed pressure = Fixed((SInt64(prev.pressure) + 2 * SInt64(mid.pressure) + cur.pressure) >> 2);
  if (with_values)
    append_outline_point(at, pressure);
  else
    append_outline_point(at);
  return true;
}

// Samples that offer refuses are read and dropped, so the loop ends when none is waiting.
void OutlineSampler::drain() {
  Point origin = {0, 0};
  GlobalToLocal(&origin);
  OutlineSample s{};
  while (read_sample(&s.x, &s.y, &s.pressure, &s.time, &s.tilt, &s.bearing)) {
    s.x += Fixed(origin.h) << 16;
    s.y += Fixed(origin.v) << 16;
    offer(s);
  }
}
