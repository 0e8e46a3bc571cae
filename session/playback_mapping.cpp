/*
 * Carries recorded coordinates into the current selection by subtracting the recorded origin,
 * scaling, and adding the target origin, all in 16.16 fixed point. The ratios and origins live in
 * one shared structure, set when the mapping is turned on. The mapping functions do not test its
 * active flag, so callers do that first.
 */
#include "session/playback_mapping.h"

#include <cmath>

#include "platform/osutils/fixmath.h"
#include "selection/model/outline.h"
#include "shell/framework/lists.h"

PlaybackMapping playback_mapping;

// Recorded left 100 and right 300 against current 50 and 150 give a scale of 0.5, so x 200 becomes
// (200 - 100) * 0.5 + 50 = 100.
void turn_playback_mapping_on(const Rect& recorded, const Rect& current) {
  PlaybackMapping& m = playback_mapping;
  const SInt16 rw = SInt16(recorded.right - recorded.left), rh = SInt16(recorded.bottom - recorded.top);
  // Without a recorded extent there is no ratio to scale by.
  if (rw <= 0 || rh <= 0) {
    m.active = false;
    return;
  }
  // Shifted as unsigned so that a negative coordinate does not shift a negative signed value.
  m.recorded_x = Fixed(UInt32(SInt32(recorded.left)) << 16);
  m.recorded_y = Fixed(UInt32(SInt32(recorded.top)) << 16);
  m.target_x = Fixed(UInt32(SInt32(current.left)) << 16);
  m.target_y = Fixed(UInt32(SInt32(current.top)) << 16);
  m.scale_x = FixRatio(SInt16(current.right - current.left), rw);
  m.scale_y = FixRatio(SInt16(current.bottom - current.top), rh);
  m.active = true;
}

void map_playback_fixed_point(Fixed* x, Fixed* y) {
  const PlaybackMapping& m = playback_mapping;
  *x = FixMul(*x - m.recorded_x, m.scale_x) + m.target_x;
  *y = FixMul(*y - m.recorded_y, m.scale_y) + m.target_y;
}

namespace {
SInt16 rounded_pixel(Fixed v) {
  // Widened to 64 bits so that adding the half cannot overflow near the top of the range.
  const SInt32 r = SInt32((SInt64(v) + 0x8000) >> 16);
  return SInt16(r < 0 ? 0 : r > 32767 ? 32767 : r);
}
// Unlike a position, an extent may stay negative, since moves to the left or up are scaled here
// too. Halves round upwards: at scale 0.5, 5 gives 3 and -5 gives -2.
SInt16 scaled_extent(SInt16 extent, Fixed scale) {
  const SInt64 r = (SInt64(extent) * scale + 0x8000) >> 16;
  return SInt16(r < -32768 ? -32768 : r > 32767 ? 32767 : r);
}
}  // namespace

void map_playback_short_point(SInt16* v, SInt16* h) {
  Fixed x = Fixed(UInt32(SInt32(*h)) << 16), y = Fixed(UInt32(SInt32(*v)) << 16);
  map_playback_fixed_point(&x, &y);
  *h = rounded_pixel(x);
  *v = rounded_pixel(y);
}

// The corners are rounded separately, so the width can differ by a pixel from what
// scale_playback_width gives for the same extent.
void map_playback_rect(Rect* r) {
  map_playback_short_point(&r->top, &r->left);
  map_playback_short_point(&r->bottom, &r->right);
}

SInt16 scale_playback_width(SInt16 extent) { return scaled_extent(extent, playback_mapping.scale_x); }
SInt16 scale_playback_height(SInt16 extent) { return scaled_extent(extent, playback_mapping.scale_y); }

void map_playback_double_point(double* x, double* y) {
  Fixed fx = Fixed(SInt32(std::trunc(*x * 65536.0 + 0.5)));
  Fixed fy = Fixed(SInt32(std::trunc(*y * 65536.0 + 0.5)));
  map_playback_fixed_point(&fx, &fy);
  *x = fx / 65536.0;
  *y = fy / 65536.0;
}

namespace {
void map_one_outline(OutlineRecord* o) {
  if (o->points && o->point_count >= 0) {
    OutlinePoint* p = outline_points(o);
    // The bound is inclusive because an outline holds point_count + 1 points: a count of 3 maps
    // four.
    for (SInt32 i = 0; i <= o->point_count; ++i) map_playback_fixed_point(&p[i].x, &p[i].y);
  }
  map_outline_points(&o->holes);
}
}  // namespace

void map_outline_points(ListHead* outlines) {
  if (!outlines || !outlines->next) return;
  for (OutlineRecord* o : OutlineRange{outlines}) map_one_outline(o);
}

// The flag is tested on the top level only; the holes of a selected outline are mapped with it
// whatever their own flags say.
void map_selected_outlines(ListHead* outlines) {
  if (!outlines || !outlines->next) return;
  for (OutlineRecord* o : OutlineRange{outlines})
    if (o->flags & kOutlineSelected) map_one_outline(o);
}
