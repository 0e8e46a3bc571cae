#include "brush/recorded_strokes.h"

#include <algorithm>

#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/colour_samplers.h"
#include "brush/dab_placement.h"
#include "brush/dab_state.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/picture_record.h"
#include "picture/undo_level.h"
#include "platform/memory/memory.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/cursors.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/random.h"

Boolean stroke_mode_pending = false;
FixedPoint copy_offset = {0, 0};
FixedPoint copy_jitter = {0, 0};
UInt32 copy_colour = 0;
StrokeExtent stroke_buffer_extent;
FixedPoint stroke_buffer_start = {0, 0};

namespace {

constexpr Fixed kFullTurn = 0x64880;

StrokePoint* g_points = nullptr;  // kStrokeBufferPoints, from start-up to exit
SInt32 g_count = 0;

SInt32 round_fixed(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }
Fixed cos_of(Fixed a) { return FracCos(a) >> 14; }
Fixed sin_of(Fixed a) { return FracSin(a) >> 14; }

bool any_variability() {
  const BrushStrokeSettings& s = current_stroke_block;
  return s.hue_variability > 0 || s.saturation_variability > 0 || s.value_variability > 0;
}

void move_buffer(Fixed dx, Fixed dy) {
  for (SInt32 i = 0; i < g_count; ++i) {
    g_points[i].x += dx;
    g_points[i].y += dy;
  }
  stroke_buffer_extent.left += dx;
  stroke_buffer_extent.right += dx;
  stroke_buffer_extent.top += dy;
  stroke_buffer_extent.bottom += dy;
}

// The target a click paints into: the picture, or its current floater when
// painting dry, with the point moved into the floater's coordinates.
PictureRecord* choose_target(FixedPoint* p) {
  stroke_target_offset = {0, 0};
  stroke_target = current_picture;
  if (current_picture && current_picture->current_floater && !current_stroke_block.wet_paint) {
    stroke_target = current_picture->current_floater;
    stroke_target_offset = {SInt16(-current_picture->selection_rect.top),
                            SInt16(-current_picture->selection_rect.left)};
    p->x += Fixed(stroke_target_offset.h) << 16;
    p->y += Fixed(stroke_target_offset.v) << 16;
  }
  return stroke_target;
}

}  // namespace

Boolean alloc_stroke_points() {
  if (!g_points) g_points = reinterpret_cast<StrokePoint*>(NewPtrClear(kStrokeBufferPoints * sizeof(StrokePoint)));
  g_count = 0;
  return g_points != nullptr;
}

void clear_stroke_buffer() { g_count = 0; }

SInt32 stroke_buffer_point_count() { return g_count; }

const StrokePoint* stroke_buffer_points() { return g_points; }

void append_stroke_buffer(const StrokePoint& p) {
  if (!g_points || g_count >= kStrokeBufferPoints) return;
  g_points[g_count++] = p;
}

void buffered_stroke_centre() {
  stroke_mode_pending = false;
  if (g_count == 0) return;
  Fixed min_x = g_points[0].x, max_x = min_x, min_y = g_points[0].y, max_y = min_y;
  for (SInt32 i = 1; i < g_count; ++i) {
    min_x = std::min(min_x, g_points[i].x);
    max_x = std::max(max_x, g_points[i].x);
    min_y = std::min(min_y, g_points[i].y);
    max_y = std::max(max_y, g_points[i].y);
  }
  // 32-bit halves truncated toward zero.
  const Fixed cx = Fixed((SInt64(min_x) + max_x) / 2), cy = Fixed((SInt64(min_y) + max_y) / 2);
  for (SInt32 i = 0; i < g_count; ++i) {
    g_points[i].x -= cx;
    g_points[i].y -= cy;
  }
  stroke_buffer_extent = {min_x - cx, min_y - cy, max_x - cx, max_y - cy};
  stroke_buffer_start = {-g_points[0].x, -g_points[0].y};
}

void offset_buffered_stroke(Boolean to_first) {
  if (to_first) move_buffer(stroke_buffer_start.x, stroke_buffer_start.y);
  else move_buffer(-stroke_buffer_start.x, -stroke_buffer_start.y);
}

void stroke_dirty_rect(Rect* r) {
  r->top = SInt16(round_fixed(stroke_buffer_extent.top) - 1);
  r->left = SInt16(round_fixed(stroke_buffer_extent.left) - 1);
  r->bottom = SInt16(round_fixed(stroke_buffer_extent.bottom) + 1);
  r->right = SInt16(round_fixed(stroke_buffer_extent.right) + 1);
}

SInt16 multi_stroke_copies() { return std::clamp<SInt16>(current_stroke_block.multi_stroke_count, 2, 30); }

StrokeCopy next_stroke_copy(UInt32 base_hls, UInt32 plain, Boolean cloning) {
  const Fixed a = FixMul(random_fraction(), kFullTurn);
  const Fixed r = FixMul(random_radius_fraction(), current_stroke_block.jitter);
  StrokeCopy c;
  if (any_variability()) {
    c.colour = vary_hls_colour(base_hls);
    if (printable_colors_only && !cloning) preview_separated_color(&c.colour);
  } else {
    c.colour = plain & 0x00FFFFFF;
  }
  c.jitter = {FixMul(r, cos_of(a)), FixMul(r, sin_of(a))};
  return c;
}

void paint_stroke_copy(Fixed x, Fixed y, Fixed jx, Fixed jy, UInt32 colour) {
  if (g_count == 0 || !stroke_target) return;
  copy_offset = {x, y};
  copy_jitter = {jx, jy};
  copy_colour = colour;
  if (current_stroke_block.resaturation == 0xFFFF) {
    // The carried colour starts as the picture under the copy's first point.
    StrokePoint first = g_points[0];
    if (stroke_source_mode) first.x += x, first.y += y;
    stroke_colour = stroke_target_pixel(first);
  } else {
    stroke_colour = colour & 0x00FFFFFF;
  }
  stroke_replaying = true;
  start_dab_path(g_points[0]);
  for (SInt32 i = 1; i < g_count; ++i) advance_dab_path(g_points[i]);
  stroke_replaying = false;
  if (stroke_source_mode && stroke_live_redraw) redraw_stroke_rect();
}

void paint_buffered_stroke(FixedPoint P, Boolean centred) {
  const BrushStrokeSettings& s = current_stroke_block;
  if (g_count == 0) return;  // nothing recorded: the click paints nothing
  sync_painting_colour_forms();
  PictureRecord* t = choose_target(&P);
  if (!t) return;
  stroke_rect.empty = stroke_redraw_rect.empty = stroke_painted_rect.empty = true;
  stroke_dabs_since_redraw = 0;
  if (s.multiple_bristles) {
    if (s.use_clone_color) {
      if (!clone_source_picture) {
        stroke_target = nullptr;
        return;
      }
      stroke_clone_colour = sample_source_colour(clone_source_picture, round_fixed(P.x) + clone_offset.h,
                                                 round_fixed(P.y) + clone_offset.v, dab_size);
      if (any_variability()) stroke_clone_colour_hls = rgb_to_hls(stroke_clone_colour) & 0xFFFFFF00u;
    }
    if (!centred) offset_buffered_stroke(true);
    paint_multiple_strokes(P.x, P.y);
  } else {
    stroke_live_redraw = true;
    if (!centred) offset_buffered_stroke(true);
    paint_stroke_copy(P.x, P.y, 0, 0, primary_color);
  }
  if (!centred) offset_buffered_stroke(false);
  finish_wet_stroke(t);
  stroke_painted_rect.empty = true;
  stroke_target = nullptr;  // the document may close before the next click
  menus_changed();
}

void paint_multiple_strokes(Fixed x, Fixed y) {
  const BrushStrokeSettings& s = current_stroke_block;
  if (g_count == 0 || !stroke_target) return;
  if (watch_cursor) SetCursor(*watch_cursor);
  begin_stroke_undo();
  const bool cloning = s.use_clone_color != 0;
  const UInt32 base_hls = cloning ? stroke_clone_colour_hls : primary_color_hls;
  const UInt32 plain = cloning ? stroke_clone_colour : primary_color;
  const SInt16 n = multi_stroke_copies();
  for (SInt16 i = 0; i < n; ++i) {
    const StrokeCopy c = next_stroke_copy(base_hls, plain, cloning);
    stroke_live_redraw = false;
    paint_stroke_copy(x, y, c.jitter.x, c.jitter.y, c.colour);
  }
  redraw_stroke_rect();
  stroke_live_redraw = true;
}
