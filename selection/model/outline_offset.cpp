#include "selection/model/outline_offset.h"

#include <vector>

#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "selection/model/outline_math.h"

namespace {

constexpr Fract kFractOne = 0x40000000;

struct Vec {
  Fixed x, y;
};

// The unit direction of a to b as 16.16 values; (0, 0) for a repeated point.
Vec unit(const OutlinePoint& a, const OutlinePoint& b) {
  const Fixed dx = b.x - a.x, dy = b.y - a.y;
  const Fixed len = outline_length(dx, dy);
  if (len == 0) return {0, 0};
  return {outline_fix_div(dx, len), outline_fix_div(dy, len)};
}

// The same as a 2.30 fraction.
Vec unit_fract(const OutlinePoint& a, const OutlinePoint& b) {
  const Fixed dx = b.x - a.x, dy = b.y - a.y;
  const Fixed len = outline_length(dx, dy);
  if (len == 0) return {0, 0};
  return {FracDiv(dx, len), FracDiv(dy, len)};
}

// Where the line through a along r (2.30) meets the line through b along w.
OutlinePoint meet(const OutlinePoint& a, Vec r, const OutlinePoint& b, Vec w) {
  Fract den = FracMul(r.x, w.y) - FracMul(r.y, w.x);
  if (den == 0) den = kFractOne;  // parallel: no meeting point, stay near a
  const Fixed qx = b.x - a.x, qy = b.y - a.y;
  const Fixed num = FracMul(qx, w.y) - FracMul(qy, w.x);
  const Fixed t = FracDiv(num, den);
  return {a.x + FracMul(t, r.x), a.y + FracMul(t, r.y)};
}

// The distinct vertices of a contour: a repeated point would give an edge of
// no direction, so it is dropped before offsetting.
std::vector<OutlinePoint> distinct_points(const OutlineRecord* o) {
  const OutlinePoint* p = outline_points(o);
  std::vector<OutlinePoint> v;
  v.reserve(size_t(o->point_count));
  for (SInt32 i = 0; i < o->point_count; ++i)
    if (v.empty() || p[i].x != v.back().x || p[i].y != v.back().y) v.push_back(p[i]);
  while (v.size() > 1 && v.back().x == v.front().x && v.back().y == v.front().y) v.pop_back();
  return v;
}

SInt16 offset_contour(OutlineRecord* o, Fixed d) {
  const std::vector<OutlinePoint> P = distinct_points(o);
  const SInt32 n = SInt32(P.size());
  if (n < 3) return kOffsetVanished;
  Handle h = NewHandle(Size(n + 1) * Size(sizeof(OutlinePoint)));
  Ptr bits = NewPtrClear(Size((n + 7) / 8));
  if (!h || !bits) {
    if (h) DisposeHandle(h);
    if (bits) DisposePtr(bits);
    return kOffsetNoMemory;
  }
  auto* q = reinterpret_cast<OutlinePoint*>(*h);
  auto at = [&](SInt32 i) -> const OutlinePoint& { return P[size_t((i % n + n) % n)]; };

  // Each edge's unit direction once: it is the outgoing one of its first
  // vertex and the incoming one of the next.
  std::vector<Vec> dir(static_cast<size_t>(n));
  for (SInt32 i = 0; i < n; ++i) dir[size_t(i)] = unit(P[size_t(i)], at(i + 1));
  for (SInt32 i = 0; i < n; ++i) {
    const Vec u = dir[size_t((i + n - 1) % n)], v = dir[size_t(i)];
    const Fixed H = FixMul(u.x, v.y) - FixMul(u.y, v.x);
    if (H == 0) {
      q[i] = {P[size_t(i)].x + FixMul(d, v.y), P[size_t(i)].y - FixMul(d, v.x)};
    } else {
      const Fixed M = outline_fix_div(FixMul(u.x, v.x) + FixMul(u.y, v.y) - FIXED_ONE, H);
      const Fixed Md = FixMul(M, d);
      q[i] = {P[size_t(i)].x - (FixMul(Md, u.x) - FixMul(d, u.y)), P[size_t(i)].y - (FixMul(d, u.x) + FixMul(Md, u.y))};
    }
  }
  q[n] = q[0];

  // An edge whose new direction opposes its old one turned back (the
  // direction's length does not change the sign of the product).
  auto* rev = reinterpret_cast<UInt8*>(bits);
  auto reversed = [&](SInt32 i) { return (rev[i >> 3] >> (i & 7)) & 1; };
  SInt32 count = 0;
  for (SInt32 i = 0; i < n; ++i) {
    const SInt64 nx = SInt64(q[i + 1].x) - q[i].x, ny = SInt64(q[i + 1].y) - q[i].y;
    const SInt64 ox = SInt64(at(i + 1).x) - P[size_t(i)].x, oy = SInt64(at(i + 1).y) - P[size_t(i)].y;
    const __int128 dot = (__int128)ox * nx + (__int128)oy * ny;
    if ((nx == 0 && ny == 0) || dot <= 0) {
      rev[i >> 3] = UInt8(rev[i >> 3] | (1 << (i & 7)));
      ++count;
    }
  }
  if (count == n || n - count < 3) {
    DisposeHandle(h);
    DisposePtr(bits);
    return kOffsetVanished;
  }
  if (count) {
    // Each run of turned edges (it may wrap through point 0) is cut out: the
    // vertex after it moves to where the good edges on both sides meet.
    std::vector<OutlinePoint> moved(q, q + n);
    SInt32 start = 0;
    while (reversed(start)) ++start;  // a good edge: runs are found from here
    for (SInt32 k = 1; k <= n; ++k) {
      const SInt32 i = (start + k) % n;
      if (!reversed(i) || reversed((i - 1 + n) % n)) continue;
      SInt32 end = i;
      while (reversed(end % n)) ++end;
      const SInt32 before = (i - 1 + n) % n, after = end % n;
      const Vec r = unit_fract(q[before], q[before + 1]);
      const Vec w = unit_fract(q[after], q[after + 1]);
      moved[size_t(after)] = meet(q[before], r, q[after], w);
    }
    SInt32 m = 0;
    for (SInt32 i = 0; i < n; ++i)
      if (!reversed(i)) q[m++] = moved[size_t(i)];
    q[m] = q[0];
    HUnlock(h);
    SetHandleSize(h, Size(m + 1) * Size(sizeof(OutlinePoint)));
    o->point_count = m;
  } else {
    o->point_count = n;
  }
  DisposePtr(bits);
  DisposeHandle(o->points);
  o->points = h;
  update_outline_bounds(o);
  return kOffsetDone;
}

}  // namespace

SInt16 grow_shrink_outline(OutlineRecord* o, Fixed distance) {
  const SInt16 r = offset_contour(o, distance);
  if (r != kOffsetDone) return r;
  for (ListHead* n = o->holes.next; n != &o->holes;) {
    ListHead* next = n->next;
    OutlineRecord* hole = outline_of(n);
    const SInt16 hr = grow_shrink_outline(hole, distance);
    if (hr == kOffsetNoMemory) return kOffsetNoMemory;
    if (hr == kOffsetVanished) {
      list_unlink(n);
      free_outline_tree(hole);
    }
    n = next;
  }
  return kOffsetDone;
}
