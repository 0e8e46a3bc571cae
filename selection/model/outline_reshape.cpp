/*
 * Measures, edits and smooths single contours for reshaping. Places on a contour are positions, a
 * segment and a 16.16 fraction along it, found by projecting points onto the edges. The reshaping
 * part picks one of the two stretches between two positions, blends a stroke with the old outline
 * by matching arc lengths, and splices new points in. The smoothing part either averages
 * neighbours over a stretch or resamples the whole contour and filters it. Lengths and blends are
 * worked out in doubles as pixels, then rounded back to 16.16, and the closing point is rewritten
 * after each edit.
 */
#include "selection/model/outline_reshape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "platform/osutils/osutils.h"
#include "selection/model/outline_math.h"

namespace {

constexpr Fixed kPiFixed = 205888;
// Ten pixels: the unit for cutting up edges in densify_outline and the radius of the filter in
// smooth_outline_points.
constexpr Fixed kSmoothStep = 10 << 16;
constexpr Fixed kFarAway = Fixed(10000) << 16;
constexpr double kUnit = 65536.0;

double to_d(Fixed v) { return v / kUnit; }
// Clamped before the cast, because converting a double outside the range of the integer is
// undefined.
Fixed to_f(double v) {
  const double s = std::round(v * kUnit);
  return Fixed(std::clamp(s, -2147483648.0, 2147483647.0));
}

// Valid up to i = n - 1, whose far end is the closing point.
double seg_length(const OutlinePoint* p, SInt32 i) {
  return std::hypot(to_d(p[i + 1].x) - to_d(p[i].x), to_d(p[i + 1].y) - to_d(p[i].y));
}

// The nearest place on one contour closer than *tol; true when found.
bool nearest_on_contour(OutlinePoint P, Fixed* tol, const OutlineRecord* c, OutlinePosition* at) {
  const OutlinePoint* q = outline_points(c);
  const SInt32 n = c->point_count;
  bool found = false;
  const double px = to_d(P.x), py = to_d(P.y);
  for (SInt32 i = 0; i < n; ++i) {
    // Read again for each edge: every hit shrinks *tol, so the box test rejects more as the search
    // goes on.
    const Fixed t = *tol;
    const OutlinePoint& a = q[i];
    const OutlinePoint& b = q[i + 1];
    // Both ends beyond the same side of the box around P: too far.
    const SInt64 lx = SInt64(P.x) - t, hx = SInt64(P.x) + t, ly = SInt64(P.y) - t, hy = SInt64(P.y) + t;
    if ((a.x < lx && b.x < lx) || (a.x > hx && b.x > hx) || (a.y < ly && b.y < ly) || (a.y > hy && b.y > hy))
      continue;
    const double dx = to_d(b.x) - to_d(a.x), dy = to_d(b.y) - to_d(a.y);
    const double vx = px - to_d(a.x), vy = py - to_d(a.y);
    // The sign tells whether P lies before a along the edge. A repeated point gives 0 and takes
    // the first branch, so len2 below is not 0.
    const double dv = dx * vx + dy * vy;
    double dist;
    OutlinePosition cand;
    if (dv <= 0) {
      cand = {i, 0};
      dist = std::hypot(vx, vy);
    } else if (dx * (px - to_d(b.x)) + dy * (py - to_d(b.y)) >= 0) {
      // The far end is recorded as the start of the next edge, wrapping to 0, so a vertex has one
      // form and t stays below 1.
      cand = {i + 1 == n ? 0 : i + 1, 0};
      dist = std::hypot(px - to_d(b.x), py - to_d(b.y));
    } else {
      const double len2 = dx * dx + dy * dy;
      // For a = (0,0), b = (4,0) and P = (1,3), dv = 4 and len2 = 16 give t = 0.25 and a distance
      // of 12 / 4 = 3. The cap keeps rounding from reaching 1.
      cand = {i, std::min<Fixed>(to_f(dv / len2), 0xFFFF)};
      dist = std::fabs(dx * vy - dy * vx) / std::sqrt(len2);
    }
    const double tolerance = to_d(*tol);
    // Strict, so of two equally near edges the earlier one stays.
    if (dist < tolerance) {
      *tol = Fixed(dist * kUnit + 0.5);
      *at = cand;
      found = true;
    }
  }
  return found;
}

// Output of the splice and smoothing: skips a point too near the last one
// and drops a last one that lies on the line from its predecessor to the new.
struct Emitter {
  std::vector<OutlinePoint>* out;
  size_t capacity;
  Fixed skip;        // |dx| and |dy| both below this: the same point
  bool skip_inclusive;

  // The nearness test comes first, so a skipped point cannot remove its predecessor. Dropping the
  // middle point comes before the capacity check and may make the room needed.
  void emit(OutlinePoint p) {
    std::vector<OutlinePoint>& v = *out;
    if (!v.empty()) {
      const SInt64 dx = std::llabs(SInt64(p.x) - v.back().x), dy = std::llabs(SInt64(p.y) - v.back().y);
      if (skip_inclusive ? (dx <= skip && dy <= skip) : (dx < skip && dy < skip)) return;
    }
    if (v.size() >= 2) {
      const OutlinePoint& a = v[v.size() - 2];
      const OutlinePoint& m = v.back();
      const double bx = to_d(p.x) - to_d(a.x), by = to_d(p.y) - to_d(a.y);
      const double len = std::hypot(bx, by);
      // A length of 0 means p is back at a; there is no line to measure from, and the middle point
      // stays.
      if (len > 0) {
        const double d = std::fabs(bx * (to_d(m.y) - to_d(a.y)) - by * (to_d(m.x) - to_d(a.x))) / len;
        // For a = (0,0), m = (5,0.05) and p = (10,0) the distance is 0.05, under 1/16 pixel, so m
        // goes.
        if (d < 1.0 / 16) v.pop_back();
      }
    }
    // A full output drops the point instead of growing past the agreed capacity.
    if (v.size() >= capacity) {
      DebugStr(reinterpret_cast<ConstStringPtr>("\x09Overflow!"));
      return;
    }
    v.push_back(p);
  }
};

// Needs a not after b, as it does not wrap round point 0. Adds the rest of a's segment, the whole
// ones between, and the part of b's.
double span_length_d(const OutlineRecord* c, OutlinePosition a, OutlinePosition b) {
  const OutlinePoint* p = outline_points(c);
  if (a.segment == b.segment) return seg_length(p, a.segment) * (to_d(b.t) - to_d(a.t));
  double sum = seg_length(p, a.segment) * (1.0 - to_d(a.t));
  for (SInt32 i = a.segment + 1; i < b.segment; ++i) sum += seg_length(p, i);
  return sum + seg_length(p, b.segment) * to_d(b.t);
}

bool between(OutlinePosition x, OutlinePosition a, OutlinePosition b) {
  return !position_before(x, a) && !position_before(b, x);
}

// Blends a stroke S with a stretch of contour c into out. w holds one weight per stroke point: 0
// gives the outline, 1 the stroke. map divides the work and walk emits the points. The members are
// references, so the vectors must outlive it.
struct Splice {
  const OutlineRecord* c;
  const std::vector<OutlinePoint>& S;
  const std::vector<Fixed>& w;
  Emitter& out;

  // Walks stroke range lo..hi and outline range A..B together by arc length.
  void walk(SInt32 lo, SInt32 hi, OutlinePosition A, OutlinePosition B) {
    const OutlinePoint* q = outline_points(c);
    // Running stroke length at each point of the range, starting from 0 at lo.
    std::vector<double> scum(size_t(hi - lo + 1), 0.0);
    for (SInt32 i = lo; i < hi; ++i)
      scum[size_t(i - lo + 1)] =
          scum[size_t(i - lo)] + std::hypot(to_d(S[size_t(i + 1)].x) - to_d(S[size_t(i)].x),
                                            to_d(S[size_t(i + 1)].y) - to_d(S[size_t(i)].y));
    const double s_len = scum.back();
    if (s_len == 0) {
      // A stroke range of one repeated point: that point, blended once.
      const OutlinePoint o = outline_point_at(c, A);
      const OutlinePoint& s0 = S[size_t(lo)];
      const double om = to_d(w[size_t(lo)]);
      out.emit({to_f(to_d(o.x) + om * (to_d(s0.x) - to_d(o.x))), to_f(to_d(o.y) + om * (to_d(s0.y) - to_d(o.y)))});
      return;
    }
    const double o_len = span_length_d(c, A, B);
    // An outline span of no length maps every stroke place onto its one point.
    const double ratio = o_len > 0 ? s_len / o_len : 0;
    // Distances along the stroke where a point is due: each inner stroke vertex, and each outline
    // vertex scaled by ratio. With a stroke of 10 and a stretch of 20, an outline vertex 4 along
    // lands at 2. This keeps the corners of both shapes.
    std::vector<double> events;
    for (size_t i = 1; i + 1 < scum.size(); ++i) events.push_back(scum[i]);
    if (ratio > 0) {
      double d = seg_length(q, A.segment) * (1.0 - to_d(A.t));
      for (SInt32 seg = A.segment + 1; seg <= B.segment; ++seg) {
        if (d * ratio < s_len) events.push_back(d * ratio);
        d += seg_length(q, seg);
      }
    }
    // The start is included but the end is left out, since the next walk begins there;
    // blend_reshape_ends adds the very last point.
    events.push_back(0);
    std::sort(events.begin(), events.end());
    SInt32 si = lo;
    for (double sigma : events) {
      if (sigma >= s_len) break;
      while (si + 1 < hi && scum[size_t(si + 1 - lo)] <= sigma) ++si;
      const double seg = scum[size_t(si + 1 - lo)] - scum[size_t(si - lo)];
      const double f = seg > 0 ? (sigma - scum[size_t(si - lo)]) / seg : 0;
      const OutlinePoint& s0 = S[size_t(si)];
      const OutlinePoint& s1 = S[size_t(si + 1)];
      const double sx = to_d(s0.x) + f * (to_d(s1.x) - to_d(s0.x));
      const double sy = to_d(s0.y) + f * (to_d(s1.y) - to_d(s0.y));
      // The weight is interpolated between the two stroke points just as the place is.
      const double om = to_d(w[size_t(si)]) + f * (to_d(w[size_t(si + 1)]) - to_d(w[size_t(si)]));
      const OutlinePoint o = outline_at_distance(A, ratio > 0 ? sigma / ratio : 0);
      out.emit({to_f(to_d(o.x) + om * (sx - to_d(o.x))), to_f(to_d(o.y) + om * (sy - to_d(o.y)))});
    }
  }

  // Steps over whole segments until the distance fits in one. It stops in the contour's last
  // segment instead of wrapping, and the fraction is capped at 1 against overshoot.
  OutlinePoint outline_at_distance(OutlinePosition A, double dist) const {
    const OutlinePoint* q = outline_points(c);
    SInt32 seg = A.segment;
    double t = to_d(A.t);
    for (;;) {
      const double len = seg_length(q, seg);
      const double left = len * (1.0 - t);
      if (dist <= left || seg + 1 >= c->point_count) {
        const double nt = len > 0 ? std::min(1.0, t + dist / len) : t;
        return {to_f(to_d(q[seg].x) + nt * (to_d(q[seg + 1].x) - to_d(q[seg].x))),
                to_f(to_d(q[seg].y) + nt * (to_d(q[seg + 1].y) - to_d(q[seg].y)))};
      }
      dist -= left;
      ++seg;
      t = 0;
    }
  }

  void map(SInt32 lo, SInt32 hi, OutlinePosition A, OutlinePosition B, SInt32 depth) {
    if (depth > 0 && hi - lo > 1 && B.segment - A.segment > 1) {
      // Projecting the middle stroke point pins both halves to the outline near it, so a mismatch
      // in spacing does not spread over the whole stroke.
      const SInt32 mid = (lo + hi) / 2;
      const OutlinePosition M = project_on_outline(S[size_t(mid)], c);
      // A projection outside A..B would break the order of positions; the range is then walked
      // undivided.
      if (between(M, A, B)) {
        map(lo, mid, A, M, depth - 1);
        map(mid, hi, M, B, depth - 1);
        return;
      }
    }
    walk(lo, hi, A, B);
  }
};

// (1 + cos(pi d / a)) / 2 at squared distances d^2 = a^2 k / cells.
constexpr SInt32 kWeightCells = 4096;
// Built once, on first use. Indexing by squared distance spares a root and a cosine per neighbour:
// cell 0 gives 1, cell 1024 (half the radius) 0.5, and cell 4096 gives 0.
const std::vector<double>& cosine_weights() {
  static const std::vector<double> table = [] {
    std::vector<double> t(kWeightCells + 1);
    for (SInt32 k = 0; k <= kWeightCells; ++k) t[size_t(k)] = (1.0 + std::cos(M_PI * std::sqrt(double(k) / kWeightCells))) / 2;
    return t;
  }();
  return table;
}

}  // namespace

// Rises along half a cosine from 0 at i = 0 through about 0.35 at i = 2 to 1 at i = 5. The shift
// turns the 2.30 cosine into 16.16.
Fixed reshape_end_weight(SInt32 i) {
  const Fixed angle = FixMul(FixRatio(SInt16(i), 5), kPiFixed);
  return (FIXED_ONE - (FracCos(angle) >> 14)) / 2;
}

bool find_nearest_outline_point(OutlinePoint p, Fixed* tolerance, OutlineRecord* contour, OutlineRecord** found,
                                OutlinePosition* at) {
  // The tolerance is shared through the recursion, so a hole wins when it is strictly nearer than
  // what was found before. With no hit, *found and *at keep their old values.
  bool any = nearest_on_contour(p, tolerance, contour, at);
  if (any) *found = contour;
  for (OutlineRecord* h : OutlineRange{&contour->holes})
    if (find_nearest_outline_point(p, tolerance, h, found, at)) any = true;
  return any;
}

// Looks at this contour without its holes. If nothing is within kFarAway, the answer is the start
// of segment 0.
OutlinePosition project_on_outline(OutlinePoint p, const OutlineRecord* contour) {
  Fixed tol = kFarAway;
  OutlinePosition at = {0, 0};
  nearest_on_contour(p, &tol, contour, &at);
  return at;
}

OutlinePoint outline_point_at(const OutlineRecord* c, OutlinePosition at) {
  const OutlinePoint* q = outline_points(c);
  const OutlinePoint& a = q[at.segment];
  const OutlinePoint& b = q[at.segment + 1];
  return {a.x + FixMul(b.x - a.x, at.t), a.y + FixMul(b.y - a.y, at.t)};
}

// Includes the closing edge; a sum beyond the 16.16 range is clamped by to_f.
Fixed outline_arc_length(const OutlineRecord* c) {
  const OutlinePoint* q = outline_points(c);
  double sum = 0;
  for (SInt32 i = 0; i < c->point_count; ++i) sum += seg_length(q, i);
  return to_f(sum);
}

Fixed outline_span_length(const OutlineRecord* c, OutlinePosition a, OutlinePosition b) {
  return to_f(span_length_d(c, a, b));
}

// Shifts the numbering, so positions taken earlier no longer fit: with n = 5 and k = 2, old point
// 2 becomes 0 and old point 1 becomes 4. A k outside 1 to n - 1 changes nothing.
void rotate_outline_start(OutlineRecord* c, SInt32 k) {
  const SInt32 n = c->point_count;
  if (n <= 0 || k <= 0 || k >= n) return;
  OutlinePoint* q = outline_points(c);
  std::rotate(q, q + k, q + n);
  q[n] = q[0];
}

// Takes the shorter way from s to e first, then lets the interior positions vote: if more than
// half lie off that way, the other one is taken. Equal ends give false and leave *out alone.
bool choose_reshape_stretch(const OutlineRecord* c, OutlinePosition s, OutlinePosition e,
                            const std::vector<OutlinePosition>& interior, ReshapeStretch* out) {
  if (same_position(s, e)) return false;
  const double L = to_d(outline_arc_length(c));
  const SInt32 k = SInt32(interior.size());
  SInt32 against = 0;
  bool forward;
  if (position_before(s, e)) {
    forward = span_length_d(c, s, e) < L / 2;
    for (const OutlinePosition& x : interior) {
      const bool inside = position_before(s, x) && position_before(x, e);
      if (forward ? (position_before(x, s) || position_before(e, x)) : inside) ++against;
    }
    // Integer half: one vote of one turns the choice, while two positions must both disagree.
    // Without interior positions the shorter way stands.
    if (against > k / 2) forward = !forward;
    out->wraps = !forward;
  } else {
    // Here going forward from s passes point 0 and covers L minus the span. With L = 100 and a
    // span of 70 that is 30, so forward is the shorter way, and it wraps.
    forward = span_length_d(c, e, s) > L / 2;
    for (const OutlinePosition& x : interior) {
      const bool inside = position_before(e, x) && position_before(x, s);
      if (forward ? inside : (position_before(x, e) || position_before(s, x))) ++against;
    }
    if (against > k / 2) forward = !forward;
    out->wraps = forward;
  }
  out->forward = forward;
  return true;
}

// Needs one weight per stroke point and s not after e, without wrapping. w is taken by value
// because its ends are tapered here. Fewer than two stroke points give an empty result.
std::vector<OutlinePoint> blend_reshape_ends(const OutlineRecord* c, const std::vector<OutlinePoint>& S,
                                             std::vector<Fixed> w, OutlinePosition s, OutlinePosition e) {
  const SInt32 n = SInt32(S.size());
  std::vector<OutlinePoint> out;
  if (n < 2) return out;
  // The first and last five weights ease in from 0, so the blend leaves and rejoins the outline at
  // its own points. In a stroke shorter than ten points, both tapers may apply to the same weight.
  for (SInt32 i = 0; i < 5; ++i) {
    const Fixed r = reshape_end_weight(i);
    if (i < n) w[size_t(i)] = FixMul(w[size_t(i)], r);
    if (n - 1 - i >= 0) w[size_t(n - 1 - i)] = FixMul(w[size_t(n - 1 - i)], r);
  }
  const size_t capacity = size_t(n) + size_t(e.segment - s.segment + 1) + 10;
  out.reserve(capacity);
  // 4095 inclusive means under 1/16 pixel in both directions.
  Emitter em{&out, capacity, 4095, true};
  SInt32 depth = 0;
  // The bit length of n - 1, enough halvings to reach single stroke edges: n = 9 gives 4.
  for (UInt32 v = UInt32(n - 1); v; v >>= 1) ++depth;
  Splice sp{c, S, w, em};
  sp.map(0, n - 1, s, e, depth);
  // walk leaves out its end, so the last point is added here; the taper has made its weight 0,
  // which puts it on the outline at e.
  const OutlinePoint o = outline_point_at(c, e);
  const OutlinePoint& last = S.back();
  em.emit({o.x + FixMul(w.back(), last.x - o.x), o.y + FixMul(w.back(), last.y - o.y)});
  return out;
}

// Replaces points s + 1 to e by the added ones and keeps 0 to s and those after e. With count =
// 10, s = 2, e = 5 and four added, the result has 2 + 4 + 10 - 5 = 11 points. The bounds are not
// updated here.
bool splice_outline_points(OutlineRecord* c, SInt32 s, SInt32 e, const std::vector<OutlinePoint>& added) {
  const SInt32 count = c->point_count;
  const SInt32 m = SInt32(added.size());
  const SInt32 total = s + m + count - e;  // distinct points of the result
  // Saved with the closing point, as the new points may overwrite it and resizing may move the
  // handle.
  std::vector<OutlinePoint> tail(outline_points(c) + e + 1, outline_points(c) + count + 1);
  // Growing comes before the writes and shrinking after them, so the data fits the handle
  // throughout. A failed growth leaves the contour unchanged.
  if (total + 1 > count + 1) {
    SetHandleSize(c->points, Size(total + 1) * Size(sizeof(OutlinePoint)));
    if (MemError() != noErr) return false;
  }
  OutlinePoint* q = outline_points(c);
  std::copy(added.begin(), added.end(), q + s + 1);
  std::copy(tail.begin(), tail.end(), q + s + 1 + m);
  if (total + 1 < count + 1) SetHandleSize(c->points, Size(total + 1) * Size(sizeof(OutlinePoint)));
  c->point_count = total;
  outline_points(c)[total] = outline_points(c)[0];
  return true;
}

// Replaces points s to e by five-point averages; s below 1 is raised to 1, and fewer than three
// points are left alone.
void smooth_outline_stretch(OutlineRecord* c, SInt32 s, SInt32 e) {
  const SInt32 n = c->point_count;
  if (n < 3) return;
  if (s < 1) s = 1;
  OutlinePoint* q = outline_points(c);
  // The averages read from this copy, so points already smoothed do not feed into later ones.
  const std::vector<OutlinePoint> old(q, q + n);
  // Neighbours wrap round the contour, so none comes from before point 0.
  auto at = [&](SInt32 i) -> const OutlinePoint& { return old[size_t(((i % n) + n) % n)]; };
  for (SInt32 i = s; i < e; ++i) {
    // Summed in 64 bits, since five Fixed values can overflow 32.
    SInt64 x = 0, y = 0;
    for (SInt32 j = i - 2; j <= i + 2; ++j) x += at(j).x, y += at(j).y;
    q[i % n] = {Fixed(x / 5), Fixed(y / 5)};
  }
  // The last point counts its next neighbour twice instead of reaching for the one after it, which
  // keeps the divisor at 5.
  const SInt64 x = SInt64(at(e - 2).x) + at(e - 1).x + at(e).x + 2 * SInt64(at(e + 1).x);
  const SInt64 y = SInt64(at(e - 2).y) + at(e - 1).y + at(e).y + 2 * SInt64(at(e + 1).y);
  q[e % n] = {Fixed(x / 5), Fixed(y / 5)};
  q[n] = q[0];
}

// Up to two steps long, an edge is cut into equal pieces of at most 2.5 pixels: 12 pixels give 5
// pieces of 2.4. Beyond that, 9 stands for the uneven division in densify_outline.
SInt32 smoothing_pieces(Fixed l) {
  const Fixed a = kSmoothStep;
  if (l > 2 * a) return 9;
  if (l > (7 * a) / 4) return 8;
  if (l > (3 * a) / 2) return 7;
  if (l > (5 * a) / 4) return 6;
  if (l > a) return 5;
  if (l > (3 * a) / 4) return 4;
  if (l > a / 2) return 3;
  if (l > a / 4) return 2;
  return 1;
}

// D must have room for the sum of smoothing_pieces over all edges, as nothing is checked here.
// Each edge writes its start and inner points, and no closing point is added.
SInt32 densify_outline(const OutlineRecord* c, OutlinePoint* D) {
  const Fixed a = kSmoothStep;
  const OutlinePoint* p = outline_points(c);
  SInt32 N = 0;
  for (SInt32 i = 0; i < c->point_count; ++i) {
    const OutlinePoint A = p[i], B = p[i + 1];
    const Fixed l = outline_length(B.x - A.x, B.y - A.y);
    const SInt32 k = smoothing_pieces(l);
    D[N++] = A;
    if (k == 9) {
      // Four points a quarter step apart at each end, the middle left long.
      const Fixed ux = FixMul(FixDiv(B.x - A.x, l), a), uy = FixMul(FixDiv(B.y - A.y, l), a);
      for (SInt32 j = 1; j <= 4; ++j) D[N++] = {A.x + ((ux * j) >> 2), A.y + ((uy * j) >> 2)};
      for (SInt32 j = 4; j >= 1; --j) D[N++] = {B.x - ((ux * j) >> 2), B.y - ((uy * j) >> 2)};
    } else {
      // The product is taken in 64 bits and divided last, so rounding does not add up along the
      // edge.
      for (SInt32 j = 1; j < k; ++j)
        D[N++] = {A.x + Fixed((SInt64(B.x - A.x) * j) / k), A.y + Fixed((SInt64(B.y - A.y) * j) / k)};
    }
  }
  return N;
}

bool smooth_outline_points(OutlineRecord* c) {
  const SInt32 n = c->point_count;
  if (n < 3) return true;
  const Fixed a = kSmoothStep;
  const OutlinePoint* p = outline_points(c);
  SInt64 total = 0;
  // Counted with the same function that densify_outline uses, so the buffer fits exactly.
  for (SInt32 i = 0; i < n; ++i) total += smoothing_pieces(outline_length(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y));
  Handle dense_h = NewHandle(Size(total + 1) * Size(sizeof(OutlinePoint)));
  Handle out_h = NewHandle(Size(total + 1) * Size(sizeof(OutlinePoint)));
  // Nothing has been changed yet, so a shortage leaves the contour as it was.
  if (!dense_h || !out_h) {
    if (dense_h) DisposeHandle(dense_h);
    if (out_h) DisposeHandle(out_h);
    return false;
  }
  auto* D = reinterpret_cast<OutlinePoint*>(*dense_h);
  const SInt32 N = densify_outline(c, D);
  // The raised-cosine filter over the neighbours within one step, its
  // weight looked up by squared distance.
  std::vector<OutlinePoint> filtered;
  filtered.reserve(size_t(N) + 1);
  // Filtered points less than half a pixel from the last one in both directions are skipped.
  Emitter em{&filtered, size_t(N) + 1, 0x8000, false};
  const double step = to_d(a), step2 = step * step;
  const std::vector<double>& table = cosine_weights();
  const double scale = double(kWeightCells) / step2;
  for (SInt32 i = 0; i < N; ++i) {
    const double px = to_d(D[i].x), py = to_d(D[i].y);
    double sw = 1.0, sx = px, sy = py;
    // Shared by both directions, so on a contour that fits within one step the walks end instead
    // of circling for ever.
    SInt32 budget = N - 1;
    for (int dir = -1; dir <= 1; dir += 2) {
      SInt32 j = i;
      for (SInt32 k = 0; budget > 0; ++k) {
        const double qx = to_d(D[j].x), qy = to_d(D[j].y);
        const double d2 = (qx - px) * (qx - px) + (qy - py) * (qy - py);
        // Each walk stops at the first point beyond the radius, so another part of the contour
        // that merely passes close by is not mixed in.
        if (d2 > step2) break;
        const double f = d2 * scale;
        // At exactly one step f is 4096; capping the cell at 4095 keeps the entry after it inside
        // the table, and the interpolation still gives the last value.
        const SInt32 cell = std::min<SInt32>(SInt32(f), kWeightCells - 1);
        const double wgt = table[size_t(cell)] + (f - cell) * (table[size_t(cell) + 1] - table[size_t(cell)]);
        sw += wgt;
        sx += wgt * qx;
        sy += wgt * qy;
        --budget;
        j += dir;
        if (j < 0) j += N;
        if (j >= N) j -= N;
      }
    }
    // Dividing by the summed weights keeps the average in place whatever the number of neighbours.
    em.emit({to_f(sx / sw), to_f(sy / sw)});
  }
  DisposeHandle(dense_h);
  const SInt32 m = SInt32(filtered.size());
  if (m < 3) {
    DisposeHandle(out_h);
    return true;  // nothing left worth keeping: the outline stays as it was
  }
  auto* out = reinterpret_cast<OutlinePoint*>(*out_h);
  std::copy(filtered.begin(), filtered.end(), out);
  out[m] = out[0];
  // Cut down from the dense size to the points kept plus the closing one, before the contour takes
  // the handle over.
  SetHandleSize(out_h, Size(m + 1) * Size(sizeof(OutlinePoint)));
  DisposeHandle(c->points);
  c->points = out_h;
  c->point_count = m;
  update_outline_bounds(c);
  return true;
}
