/*
 * Turns a cubic curve into points by repeated halving, with an explicit stack of frames in place
 * of recursion. prepare_flattening makes and locks two handle blocks, one for the points and one
 * for the stack, and must succeed before flatten_bezier writes anything. Each stack entry holds a
 * piece of curve and which half of it is being worked on; chord_flatness decides whether a piece
 * is split again. The points and their count stay in the shared globals until the next flattening
 * or free.
 */
#include "selection/bezier_flatten.h"

#include <cmath>
#include <cstdlib>

#include "platform/memory/memory.h"
#include "shell/framework/fixed_math.h"

OutlinePoint* flatten_output = nullptr;
SInt32 flatten_count = 0;

namespace {

enum : SInt16 { kExamine = 1, kFirstHalf = 2, kSecondHalf = 3 };

// One level of the stack: the piece's four control points, then the split point and controls from
// which its second half is rebuilt once the first half is done.
struct Frame {
  SInt16 state;
  OutlinePoint p0, c1, c2, p3;
  OutlinePoint mid, second_c1, second_c2;
  Fixed flatness;
};

Handle output_area = nullptr;
Handle frame_area = nullptr;
Frame* frames = nullptr;

OutlinePoint half(OutlinePoint a, OutlinePoint b) {
  // The sum is taken in 64 bits because two Fixed values can overflow 32. The division rounds
  // toward zero, so -3 / 2 gives -1.
  return {Fixed((SInt64(a.x) + b.x) / 2), Fixed((SInt64(a.y) + b.y) / 2)};
}

bool same(OutlinePoint a, OutlinePoint b) { return a.x == b.x && a.y == b.y; }

// Fixed square root of a 16.16 squared length held in 32.32.
Fixed fixed_length(SInt64 dx, SInt64 dy) {
  const double d = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
  return d >= 2147483647.0 ? 0x7FFFFFFF : Fixed(d);
}

void put(OutlinePoint p) {
  // Points past the end of the area are dropped without notice.
  if (flatten_count < kFlattenOutputPoints) flatten_output[flatten_count++] = p;
}

// Splits the frame's piece: its mid point, its first half left in place
// for the child and the second half's controls kept.
void split(Frame& f, Frame& first) {
  const OutlinePoint m01 = half(f.p0, f.c1), m12 = half(f.c1, f.c2), m23 = half(f.c2, f.p3);
  const OutlinePoint m012 = half(m01, m12), m123 = half(m12, m23);
  f.mid = half(m012, m123);
  f.second_c1 = m123;
  f.second_c2 = m23;
  first = Frame{kExamine, f.p0, m01, m012, f.mid, {}, {}, {}, 0};
}

}  // namespace

bool prepare_flattening() {
  // Frees earlier areas first, so a repeated call does not leak them; the same call clears up when
  // only one allocation succeeds.
  free_flattening();
  output_area = NewHandle(kFlattenOutputPoints * SInt32(sizeof(OutlinePoint)));
  frame_area = NewHandle(kGlyphFlattenFrames * SInt32(sizeof(Frame)));
  if (!output_area || !frame_area) {
    free_flattening();
    return false;
  }
  lock_flattening();
  return true;
}

void lock_flattening() {
  if (!output_area || !frame_area) return;
  // Unlocked handle blocks may move, so the raw pointers are taken only after both are locked.
  HLock(output_area);
  HLock(frame_area);
  flatten_output = reinterpret_cast<OutlinePoint*>(*output_area);
  frames = reinterpret_cast<Frame*>(*frame_area);
}

void free_flattening() {
  if (output_area) DisposeHandle(output_area);
  if (frame_area) DisposeHandle(frame_area);
  output_area = frame_area = nullptr;
  flatten_output = nullptr;
  frames = nullptr;
  flatten_count = 0;
}

Fixed chord_flatness(OutlinePoint p0, OutlinePoint p3, OutlinePoint mid) {
  const SInt64 dx = SInt64(p3.x) - p0.x, dy = SInt64(p3.y) - p0.y;
  const SInt64 mx = SInt64(mid.x) - p0.x, my = SInt64(mid.y) - p0.y;
  // Ends that coincide have no chord: the distance from them is the measure.
  if (dx == 0 && dy == 0) return fixed_length(mx, my);
  const Fixed len = fixed_length(dx, dy);
  if (len == 0) return fixed_length(mx, my);
  // The chord scaled to length 1 in 16.16; its cross product with the vector to mid is the
  // distance. A chord of (3, 4) pixels with mid 5 pixels down from p0 gives about 0.6 * 5 = 3
  // pixels.
  const SInt64 ux = (dx << 16) / len, uy = (dy << 16) / len;
  const SInt64 cross = (ux * my - uy * mx) >> 16;
  const SInt64 a = cross < 0 ? -cross : cross;
  return a > 0x7FFFFFFF ? 0x7FFFFFFF : Fixed(a);
}

void flatten_bezier(OutlinePoint p0, OutlinePoint c1, OutlinePoint c2, OutlinePoint p3, Fixed tolerance,
                    SInt32 depth) {
  flatten_count = 0;
  // A depth outside the range becomes the default, not the nearest limit: 0 and 11 both give 9.
  if (depth < 1 || depth > kGlyphFlattenFrames) depth = kFlattenFrames;
  if (!flatten_output || !frames) return;
  put(p0);
  // Both controls on their ends make a straight line, so two points are enough.
  if (same(p0, c1) && same(c2, p3)) {
    put(p3);
    return;
  }
  SInt32 top = 0;
  frames[0] = Frame{kExamine, p0, c1, c2, p3, {}, {}, {}, 0};
  for (;;) {
    Frame& f = frames[top];
    Frame child;
    split(f, child);
    // The whole curve counts as not flat, since the middle of a symmetric S lies on its chord and
    // would end the work at once.
    f.flatness = top == 0 ? tolerance : chord_flatness(f.p0, f.p3, f.mid);
    // With depth 10 the leaves lie nine halvings down: 512 leaves of two points and the start make
    // the 1025 the area holds.
    if (f.flatness >= tolerance && top + 1 < depth) {
      f.state = kFirstHalf;
      frames[++top] = child;
      continue;
    }
    // The leaf's start is already out, as p0 or as the end of the piece before it.
    put(f.mid);
    put(f.p3);
    // Up to the nearest parent whose second half is still to do.
    for (--top; top >= 0 && frames[top].state == kSecondHalf; --top) {
    }
    if (top < 0) return;
    Frame& parent = frames[top];
    // Marked before the second half runs, so the walk up passes over this parent once that half is
    // finished.
    parent.state = kSecondHalf;
    frames[top + 1] = Frame{kExamine, parent.mid, parent.second_c1, parent.second_c2, parent.p3, {}, {}, {}, 0};
    ++top;
  }
}
