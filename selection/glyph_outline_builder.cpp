/*
 * Builds glyph contours from points and curves and files them as outlines with their holes nested.
 * A reader sets the transform, then for each contour begins, adds points or curves that are
 * already in picture coordinates, and closes. The contour under construction, its capacity and its
 * two failure flags are shared state, so one contour is open at a time. Failures are remembered
 * rather than returned, and show up when the contour ends.
 */
#include "selection/glyph_outline_builder.h"

#include <cmath>

#include "platform/memory/memory.h"
#include "resources/resource_ids.h"
#include "selection/bezier_flatten.h"
#include "shell/framework/messages.h"

GlyphTransform glyph_transform = {0x10000, 0, 0, 0x10000, 0, 0};

namespace {

constexpr SInt32 kGrowPoints = 50;
constexpr Fixed kGlyphTolerance = 0x1000;  // 1/16 pixel
constexpr int kOuterOrientation = 1;

// A glyph reaches at most this far from its origin (16,384 pixels); a point
// beyond it comes from a damaged font, and contours that far apart would
// overflow the outline model's 32-bit crossing arithmetic.
constexpr SInt64 kGlyphReach = SInt64(1) << 30;

OutlineRecord* building = nullptr;
SInt32 room = 0;
bool failed = false;        // a growth failed: message 11
bool out_of_reach = false;  // a point beyond kGlyphReach: the contour is dropped

// round(m x 2^32) as a 16.16 entry, within 32 bits as the font matrix is stored.
Fixed round_fixed_2_32(double m) {
  const double v = std::floor(m * 65536.0 * 65536.0 + 0.5);
  // The negated test also catches NaN, which becomes 0; values too large are pinned to the 32-bit
  // limits.
  if (!(v < 2147483647.0)) return v != v ? 0 : 0x7FFFFFFF;
  if (v <= -2147483648.0) return SInt32(0x80000000);
  return Fixed(v);
}

// The product is formed in 128 bits because a 64-bit matrix entry times a coordinate could pass 64
// bits; the shift rounds down.
SInt64 mul(SInt64 a, SInt64 b) { return SInt64((__int128(a) * b) >> 16); }

Fixed clamp(SInt64 v) {
  return v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -SInt64(0x7FFFFFFF) ? -0x7FFFFFFF : Fixed(v);
}

OutlinePoint last_point() {
  const OutlinePoint* p = outline_points(building);
  return p[building->point_count - 1];
}

}  // namespace

// The font's y axis points up and the picture's down, hence the negative size for b, d and f. With
// m[0] = 0.001 and size 12.0, the entry is 4,294,967 x 12 = 51,539,604, and a plain x of 500 comes
// out as 393,215, about 6.0 pixels.
void set_type1_transform(const double m[6], Fixed ox, Fixed oy, Fixed size) {
  glyph_transform.a = mul(round_fixed_2_32(m[0]), size);
  glyph_transform.b = mul(round_fixed_2_32(m[1]), -SInt64(size));
  glyph_transform.c = mul(round_fixed_2_32(m[2]), size);
  glyph_transform.d = mul(round_fixed_2_32(m[3]), -SInt64(size));
  glyph_transform.e = clamp(mul(round_fixed_2_32(m[4]), size) + ox);
  glyph_transform.f = clamp(mul(round_fixed_2_32(m[5]), -SInt64(size)) + oy);
}

void set_plain_transform(Fixed ox, Fixed oy, Fixed sx, Fixed sy) {
  glyph_transform = GlyphTransform{sx, 0, 0, sy, ox, oy};
}

OutlinePoint transform_glyph_vector(Fixed x, Fixed y) {
  const GlyphTransform& t = glyph_transform;
  return {clamp(mul(t.a, x) + mul(t.c, y)), clamp(mul(t.b, x) + mul(t.d, y))};
}

OutlinePoint transform_glyph_point(OutlinePoint p) {
  const OutlinePoint v = transform_glyph_vector(p.x, p.y);
  return {clamp(SInt64(v.x) + glyph_transform.e), clamp(SInt64(v.y) + glyph_transform.f)};
}

void begin_glyph_outline() {
  if (building) free_outline_tree(building);
  failed = out_of_reach = false;
  building = new_outline(kGrowPoints);
  room = building ? kGrowPoints : 0;
  if (!building) {
    failed = true;
    return;
  }
  building->flags |= kOutlineBusy;
  building->point_count = 0;
}

bool glyph_outline_open() { return building != nullptr; }

void add_glyph_point(OutlinePoint p) {
  if (!building || failed) return;
  // Reach is measured from the transform's origin, so a glyph placed far across the picture is not
  // rejected for its position.
  const SInt64 dx = SInt64(p.x) - glyph_transform.e, dy = SInt64(p.y) - glyph_transform.f;
  if (dx <= -kGlyphReach || dx >= kGlyphReach || dy <= -kGlyphReach || dy >= kGlyphReach) out_of_reach = true;
  if (building->point_count >= room) {
    // The handle holds room + 1 points: the closing one stays in reserve.
    SetHandleSize(building->points, Size(room + kGrowPoints + 1) * Size(sizeof(OutlinePoint)));
    if (MemError() != noErr) {
      failed = true;
      return;
    }
    room += kGrowPoints;
  }
  // The pointer is fetched after the resize, which may have moved the block.
  outline_points(building)[building->point_count++] = p;
}

void glyph_curve_to(OutlinePoint c1, OutlinePoint c2, OutlinePoint p3) {
  if (!building || failed) return;
  if (building->point_count == 0) {
    add_glyph_point(p3);
    return;
  }
  const OutlinePoint p0 = last_point();
  // Control points lying on the ends make a straight line, so one point is enough.
  if (c1.x == p0.x && c1.y == p0.y && c2.x == p3.x && c2.y == p3.y) {
    add_glyph_point(p3);
    return;
  }
  if (!flatten_output && !prepare_flattening()) {
    failed = true;
    return;
  }
  flatten_bezier(p0, c1, c2, p3, kGlyphTolerance, kGlyphFlattenFrames);
  for (SInt32 k = 1; k < flatten_count; ++k) add_glyph_point(flatten_output[k]);
}

OutlineRecord* end_glyph_outline() {
  OutlineRecord* o = building;
  building = nullptr;
  if (!o) return nullptr;
  // A contour needs three distinct corners to enclose anything.
  if (failed || out_of_reach || o->point_count < 3) {
    free_outline_tree(o);
    failed = out_of_reach = false;
    return nullptr;
  }
  OutlinePoint* p = outline_points(o);
  SInt32 n = o->point_count;
  if (p[n - 1].x == p[0].x && p[n - 1].y == p[0].y) --n;  // the closing point is the first
  // The spare slot beyond room guarantees space for this closing copy, which point_count leaves
  // out.
  p[n] = p[0];
  o->point_count = n;
  SetHandleSize(o->points, Size(n + 1) * Size(sizeof(OutlinePoint)));
  o->flags &= UInt16(~kOutlineBusy);
  update_outline_bounds(o);
  return o;
}

void finish_glyph_contour(ListHead* list, OutlineRecord* o, ListHead* glyph_start) {
  append_outline(list, o);
  orient_outline_tree(o, kOuterOrientation);
  const OutlinePoint first = outline_points(o)[0];
  // The walk goes from newest to oldest and stops at glyph_start, so earlier glyphs are left
  // alone. In a ring with a dot in its hole, the dot's first point fails the ring's test, so the
  // dot stays a separate outline.
  for (ListHead* n = o->links.prev; n != glyph_start && n != list; n = n->prev) {
    OutlineRecord* q = outline_of(n);
    if (point_in_outline(first.x, first.y, q)) {
      list_unlink(&o->links);
      append_outline(&q->holes, o);
      orient_outline_tree(q, kOuterOrientation);
      return;
    }
  }
  for (ListHead* n = glyph_start->next; n != &o->links;) {
    // Saved first, because nesting q relinks its node into another list.
    ListHead* next = n->next;
    OutlineRecord* q = outline_of(n);
    const OutlinePoint qp = outline_points(q)[0];
    if (point_in_outline(qp.x, qp.y, o)) {
      list_unlink(n);
      q->flags &= UInt16(~kOutlineSelected);
      append_outline(&o->holes, q);
      orient_outline_tree(o, kOuterOrientation);
    }
    n = next;
  }
}

void close_glyph_contour(ListHead* list, ListHead* glyph_start) {
  // Read before end_glyph_outline clears the flag. A contour dropped for reach or too few points
  // gives no message.
  const bool short_of_memory = failed;
  OutlineRecord* o = end_glyph_outline();
  failed = false;
  if (!o) {
    if (short_of_memory) show_message(res::message::out_of_memory);
    return;
  }
  finish_glyph_contour(list, o, glyph_start);
}
