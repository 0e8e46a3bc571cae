// The stroke point buffer: up to 20 points of a stroke are packed into one
// record of deltas (1/256 pixel or exact), a lone point is stored whole.
#include <algorithm>

#include "session/recording/record_builder.h"
#include "brush/brush_recording.h"
#include "brush/stroke_point.h"
#include "session/recording/session_recorder.h"

namespace {

// Points of the stroke under way not yet written (a stroke start empties it).
constexpr int kStrokePointBuffer = 20;
StrokePoint pending_points[kStrokePointBuffer];
int pending_point_count = 0;

constexpr SInt32 kDelta16Limit = 8388606;  // beyond it a 16-bit 1/256-pixel delta cannot hold the move
constexpr UInt8 kWideX = 0x01, kWideY = 0x02, kHasTilt = 0x04, kHasBearing = 0x08;

SInt32 diff32(SInt32 a, SInt32 b) { return SInt32(UInt32(a) - UInt32(b)); }

// The 16-bit delta written for a move from `rebuilt` to `actual`.
SInt32 short_delta(SInt32 actual, SInt32 rebuilt) { return diff32(actual, rebuilt) >> 8; }

UInt16 cap16(Fixed v) { return UInt16(std::clamp<SInt32>(v, 0, 0xFFFF)); }

// True when every position delta fits the 16-bit form, checked against the
// positions the reader rebuilds (they trail the exact ones by up to 255).
bool fits_short(const StrokePoint* p, int n, Fixed StrokePoint::*axis) {
  SInt32 rebuilt = p[0].*axis;
  for (int i = 1; i < n; ++i) {
    SInt32 exact = diff32(p[i].*axis, p[i - 1].*axis);
    if (exact < -kDelta16Limit || exact > kDelta16Limit) return false;
    SInt32 d = short_delta(p[i].*axis, rebuilt);
    if (d < -32768 || d > 32767) return false;
    rebuilt = SInt32(UInt32(rebuilt) + UInt32(d) * 256u);
  }
  return true;
}

void append_point_record(const StrokePoint& p) {
  SessionRecordBuilder(op_stroke_point).fixed(p.x).fixed(p.y).s32(p.time).fixed(p.pressure).fixed(p.tilt).fixed(p.bearing).append();
}

void append_packed_points(const StrokePoint* p, int n) {
  UInt8 flags = 0;
  if (!fits_short(p, n, &StrokePoint::x)) flags |= kWideX;
  if (!fits_short(p, n, &StrokePoint::y)) flags |= kWideY;
  for (int i = 1; i < n; ++i) {
    if (p[i].tilt != p[0].tilt) flags |= kHasTilt;
    if (p[i].bearing != p[0].bearing) flags |= kHasBearing;
  }
  SessionRecordBuilder b(op_packed_stroke_points, flags);
  b.s16(SInt16(n));
  b.fixed(p[0].x).fixed(p[0].y).s32(p[0].time).fixed(p[0].pressure).fixed(p[0].tilt).fixed(p[0].bearing);
  SInt32 rx = p[0].x, ry = p[0].y;
  for (int i = 1; i < n; ++i) {
    if (flags & kWideX) {
      b.s32(diff32(p[i].x, p[i - 1].x));
    } else {
      SInt32 d = short_delta(p[i].x, rx);
      b.s16(SInt16(d));
      rx = SInt32(UInt32(rx) + UInt32(d) * 256u);
    }
    if (flags & kWideY) {
      b.s32(diff32(p[i].y, p[i - 1].y));
    } else {
      SInt32 d = short_delta(p[i].y, ry);
      b.s16(SInt16(d));
      ry = SInt32(UInt32(ry) + UInt32(d) * 256u);
    }
    SInt16 dt = SInt16(UInt16(UInt16(p[i].time) - UInt16(p[i - 1].time)));
    b.u8(dt > 255 ? 255 : UInt8(dt));
    b.u8(UInt8(cap16(p[i].pressure) >> 8));
    if (flags & kHasTilt) b.s16(SInt16(cap16(p[i].tilt)));
    if (flags & kHasBearing) b.s16(SInt16(cap16(p[i].bearing)));
  }
  b.append();
}

void flush_stroke_points() {
  if (pending_point_count == 1) append_point_record(pending_points[0]);
  else if (pending_point_count > 1) append_packed_points(pending_points, pending_point_count);
  pending_point_count = 0;
}

}  // namespace

void record_stroke_start() {
  if (!session_hooks_active()) return;
  pending_point_count = 0;
  record_plain_command(op_stroke_start);
}

void record_session_stroke_point(const StrokePoint& point) {
  if (!session_hooks_active()) return;
  pending_points[pending_point_count++] = point;
  if (pending_point_count == kStrokePointBuffer) flush_stroke_points();
}

void record_stroke_end() {
  if (!session_hooks_active()) return;
  flush_stroke_points();
  record_plain_command(op_stroke_end);
}
