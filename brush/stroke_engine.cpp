/*
 * Turns the sampled points of a stroke into dabs. begin_stroke picks the picture or its floater as
 * the target, settles the starting colour and starts the path; continue_stroke hands points to
 * advance_dab_path, which walks each straight segment and carries the leftover distance into the
 * next; end_stroke redraws, finishes wet paint and drops the target. A stroke with multiple
 * bristles is merely buffered and shown as dots until end_stroke paints it whole. Rectangles
 * reported to note_dab_rect are gathered for batched redraws. The calls must come in that order,
 * since they share the globals below.
 */
#include "brush/stroke_engine.h"

#include <algorithm>

#include "brush/bristles.h"
#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/colour_samplers.h"
#include "brush/dab_math.h"
#include "brush/dab_placement.h"
#include "brush/dab_state.h"
#include "brush/rake_stroke.h"
#include "brush/sample_pad_recording.h"
#include "brush/recorded_strokes.h"
#include "brush/wet_paint.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/canvas_redraw.h"
#include "color/model/colour_maths.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_animation.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/events/events.h"
#include "platform/osutils/clock.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "session/recording/playback_running.h"
#include "brush/brush_recording.h"
#include "brush/stroke_point.h"
#include "shell/framework/fixed_math.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/messages.h"
#include "shell/framework/preferences.h"

PictureRecord* stroke_target = nullptr;
Point stroke_target_offset = {0, 0};
Boolean stroke_buffering = false;
Boolean stroke_buffer_only = false;
Boolean stroke_live_redraw = false;
UInt32 stroke_colour = 0;
UInt32 stroke_clone_colour = 0;
UInt32 stroke_clone_colour_hls = 0;
// All three rects are in target coordinates. stroke_rect covers the stroke so far,
// stroke_redraw_rect what hasn't been redrawn yet, and stroke_painted_rect what redraw_stroke_rect
// has already taken over from it.
StrokeRect stroke_rect;
StrokeRect stroke_redraw_rect;
StrokeRect stroke_painted_rect;
SInt32 stroke_dabs_since_redraw = 0;
UInt32 stroke_last_redraw_tick = 0;

StrokePoint dab_path_point = {};
SInt32 dab_path_time = 0;
Fixed dab_path_speed = 0;
Fixed dab_path_residual = 0;
Boolean dab_path_started = false;
Fixed dab_footprint_matrix[4] = {0x10000, 0, 0, 0x10000};

namespace {

constexpr Fixed kOne = 0x10000;
constexpr Fixed kStartSpeed = 10 << 16;
constexpr UInt16 kPrefCloneCrosshair = 0x01;
constexpr UInt16 kPrefFrisketWarning = 0x10;

// Adding the half in 64 bits keeps values near the top of Fixed from overflowing. Halves go up:
// 0x18000 (1.5) gives 2 and -0x18000 gives -1.
SInt32 round_fixed(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }

// Without a bristle table the model stays off.
bool bristles_on() { return (current_stroke_block.stroke_flags & kStrokeNewBrushModel) != 0 && bristle_table; }
bool multiple_strokes_on() { return current_stroke_block.multiple_bristles != 0; }
bool painting_the_pad() { return sample_stroke_picture && current_picture == sample_stroke_picture; }
bool target_is_floater() {
  return current_picture && stroke_target && stroke_target == current_picture->current_floater;
}

void grow(StrokeRect* s, const Rect& r) {
  if (s->empty) {
    s->r = r;
    s->empty = false;
  } else {
    UnionRect(&s->r, &r, &s->r);
  }
}

// Target coordinates to picture coordinates and back.
void to_picture(StrokePoint* p) {
  p->x -= Fixed(stroke_target_offset.h) << 16;
  p->y -= Fixed(stroke_target_offset.v) << 16;
}
void to_target(StrokePoint* p) {
  p->x += Fixed(stroke_target_offset.h) << 16;
  p->y += Fixed(stroke_target_offset.v) << 16;
}

void report_point(const StrokePoint& p) {
  if (session_recording) record_session_stroke_point(p);
  if (painting_the_pad()) append_sample_stroke_point(p);
}

// The one-pixel dot that stands for a buffered point (p in target coordinates).
void draw_preview_dot(const StrokePoint& p) {
  if (!current_picture || !current_picture_window || playback_running) return;
  StrokePoint q = p;
  to_picture(&q);
  const Point w = image_fixed_to_window_point(current_picture, FixedPoint{q.x, q.y});
  GrafPtr saved;
  GetPort(&saved);
  SetPort(current_picture_window);
  const Rect& port = current_picture_window->portRect;
  if (w.h >= port.left && w.v >= port.top && w.h < port.right - 15 && w.v < port.bottom - 15) {
    MoveTo(w.h, w.v);
    LineTo(w.h, w.v);
  }
  SetPort(saved);
}


Fixed footprint(Fixed ux, Fixed uy) { return dab_footprint(ux, uy); }
Fixed step_for(Fixed f) { return dab_step(f, dab_size); }

}  // namespace

// The matrix brings the direction into the dab's own shape; the length there times spacing is the
// step per unit of dab size. With the identity matrix, direction (1, 0) and spacing 0.25 it gives
// 0.25, which dab_step turns into 2 pixels for size 8 unless a minimum is larger.
Fixed dab_footprint(Fixed ux, Fixed uy) {
  const Fixed* m = dab_footprint_matrix;
  return FixMul(fixed_hypot(FixMul(ux, m[0]) + FixMul(uy, m[2]), FixMul(ux, m[1]) + FixMul(uy, m[3])),
                current_stroke_block.spacing);
}

Fixed dab_step(Fixed f, Fixed size) {
  // A step of 0 (a zero spacing or size in a damaged record) would never leave the point.
  return std::max({FixMul(f, size), current_stroke_block.min_spacing, kMinimumDabStep});
}

Boolean stroke_undo_held = false;

void begin_stroke_undo() {
  if (stroke_undo_held) return;
  const Boolean mask_only = method_is_mask(current_stroke_block.method);
  if (target_is_floater()) {
    if (begin_floater_undo(current_picture, mask_only)) undo_floater_painted = true;
  } else {
    begin_undo(stroke_target, mask_only);
  }
}

// Borrows the stroke_reads_wet global for one read and puts it back, so the read takes in wet
// paint just when the stroke lays it. The mask byte is stripped.
UInt32 stroke_target_pixel(const StrokePoint& p) {
  const Boolean wet = stroke_reads_wet;
  stroke_reads_wet = current_stroke_block.wet_paint != 0;
  const UInt32 c = get_canvas_pixel(stroke_target, round_fixed(p.x), round_fixed(p.y));
  stroke_reads_wet = wet;
  return c & 0x00FFFFFF;
}

// Needs stroke_painted_rect as the stroke left it, so end_stroke calls this after the last redraw
// and before it empties that rect.
void finish_wet_stroke(PictureRecord* t) {
  const BrushStrokeSettings& s = current_stroke_block;
  if (!s.wet_paint || !t) return;
  if (s.post_diffuse_steps > 0 && !stroke_painted_rect.empty) {
    Rect r = stroke_painted_rect.r;
    diffuse_wet_layer(t, &r, s.post_diffuse_steps);
    mark_wet_pixels(t, &r);
    if (t->window) draw_canvas_rect(t, &r, nullptr);
  }
  clamp_wet_rect(t);
}

void redraw_stroke_rect() {
  if (stroke_redraw_rect.empty) return;
  Rect r = stroke_redraw_rect.r;
  // Rects are gathered in target coordinates but the canvas draws in the picture's, so a floater's
  // offset is taken off first.
  OffsetRect(&r, SInt16(-stroke_target_offset.h), SInt16(-stroke_target_offset.v));
  if (current_picture && current_picture->window) draw_canvas_rect(current_picture, &r, nullptr);
  grow(&stroke_painted_rect, stroke_redraw_rect.r);
  stroke_redraw_rect.empty = true;
}

// Redraws in batches: more than redraw_after dabs or more than 5 ticks since the last redraw sets
// one off, so with redraw_after 3 the fourth dab does at the latest. Without live redraw the rects
// just keep growing.
void note_dab_rect(const Rect& r, SInt32 redraw_after) {
  if (current_stroke_block.wet_paint && stroke_target) {
    PictureRecord* t = stroke_target;
    if (t->wet_layer_painted) {
      UnionRect(&t->wet_rect, &r, &t->wet_rect);
    } else {
      // With no wet paint marked yet the old wet_rect is stale, so it is replaced rather than
      // joined.
      t->wet_rect = r;
      t->wet_layer_painted = true;
    }
  }
  grow(&stroke_rect, r);
  grow(&stroke_redraw_rect, r);
  if (!stroke_live_redraw) return;
  ++stroke_dabs_since_redraw;
  if (stroke_dabs_since_redraw > redraw_after || TickCount() - stroke_last_redraw_tick > 5) {
    redraw_stroke_rect();
    stroke_last_redraw_tick = TickCount();
    stroke_dabs_since_redraw = 0;
  }
}

void begin_stroke(StrokePoint* p) {
  BrushStrokeSettings& s = current_stroke_block;
  sync_painting_colour_forms();
  stroke_target_offset = {0, 0};
  stroke_target = current_picture;
  if (!painting_the_pad() && current_picture && current_picture->current_floater && !s.wet_paint) {
    // Wet paint never goes into a floater.
    stroke_target = current_picture->current_floater;
    // Point holds v before h, so top comes first. With the selection's left at 40, a picture x of
    // 100 becomes 60 in the floater.
    stroke_target_offset = {SInt16(-current_picture->selection_rect.top),
                            SInt16(-current_picture->selection_rect.left)};
    to_target(p);
  }
  if (!stroke_target) return;
  if (session_recording) {
    record_stroke_start();
    record_session_stroke_point(*p);
  }
  if (multiple_strokes_on()) {
    if (s.use_clone_color) {
      if (!clone_source_picture) return;
      stroke_clone_colour = sample_source_colour(clone_source_picture, round_fixed(p->x) + clone_offset.h,
                                                 round_fixed(p->y) + clone_offset.v, dab_size);
      if (s.hue_variability > 0 || s.saturation_variability > 0 || s.value_variability > 0)
        stroke_clone_colour_hls = rgb_to_hls(stroke_clone_colour) & 0xFFFFFF00u;
    }
    draw_preview_dot(*p);
    stroke_buffering = stroke_buffer_only = true;
  } else {
    stroke_live_redraw = true;
    stroke_buffering = stroke_mode_pending;
    stroke_buffer_only = false;
    if (s.use_clone_color) {
      if (!clone_source_picture) return;
      stroke_colour = pixel_with_floaters_at(clone_source_picture, round_fixed(p->x), round_fixed(p->y)) & 0x00FFFFFF;
    } else if (s.resaturation == 0xFFFF) {
      stroke_colour = stroke_target_pixel(*p);
    } else {
      stroke_colour = primary_color & 0x00FFFFFF;
    }
  }
  if (preference_flags & kPrefCloneCrosshair) clone_cursor_hidden();
  if (painting_the_pad()) {
    reset_sample_stroke();
    append_sample_stroke_point(*p);
  }
  // A buffer-only stroke stops here, with no undo level, dab or path started; any other buffered
  // stroke goes on and paints as well.
  if (stroke_buffering) {
    clear_stroke_buffer();
    append_stroke_buffer(*p);
    if (stroke_buffer_only) return;
  }
  stroke_replaying = false;
  stroke_redraw_rect.empty = stroke_painted_rect.empty = stroke_rect.empty = true;
  stroke_last_redraw_tick = TickCount();
  stroke_dabs_since_redraw = 0;
  start_dab_path(*p);
}

void continue_stroke(StrokePoint* p) {
  if (!stroke_target) return;
  // Shifts nothing when the picture itself is the target, as with wet paint: the offset is zero
  // then.
  if (current_picture && current_picture->current_floater) to_target(p);
  report_point(*p);
  if (stroke_buffering) {
    append_stroke_buffer(*p);
    if (stroke_buffer_only) {
      draw_preview_dot(*p);
      if (preference_flags & kPrefCloneCrosshair)
        draw_clone_cursor(round_fixed(p->y) + clone_offset.v, round_fixed(p->x) + clone_offset.h);
      return;
    }
  }
  advance_dab_path(*p);
}

void end_stroke() {
  BrushStrokeSettings& s = current_stroke_block;
  if (session_recording) record_stroke_end();
  if (painting_the_pad()) end_sample_stroke();
  // Kept because both flags are cleared next, ahead of the target check, so that a stroke without
  // a target doesn't leave buffering on.
  const bool was_buffered = stroke_buffering;
  stroke_buffering = stroke_buffer_only = false;
  if (preference_flags & kPrefCloneCrosshair) erase_clone_cursor();
  if (!stroke_target) return;
  PictureRecord* t = stroke_target;
  if (multiple_strokes_on()) {
    paint_multiple_strokes(0, 0);
  } else {
    redraw_stroke_rect();
    if (t->mask_limit_on && t->mask_limit_outside && !t->mask_made_otherwise && !playback_running &&
        (preference_flags & kPrefFrisketWarning) && !method_is_mask(s.method)) {
      // Warns when no outline is selected or the stroke kept more than 10 pixels clear of the mask
      // bounds: with m.left 200, a right edge of 189 warns and 190 doesn't.
      bool warn = !has_selected_outline(t);
      if (!warn && !stroke_rect.empty) {
        const Rect& r = stroke_rect.r;
        const Rect& m = t->mask_bounds;
        warn = r.right + 10 < m.left || r.left - 10 > m.right || r.bottom + 10 < m.top || r.top - 10 > m.bottom;
      }
      if (warn) caution_alert(res::alert::question);
    }
  }
  finish_wet_stroke(t);
  if (method_is_mask(s.method)) {
    t->outlines_changed = true;
    // Mask painting widens the bounds except when the colour is plain white and no clone colour is
    // used.
    if (has_selected_outline(t) && !stroke_painted_rect.empty &&
        (s.use_clone_color || (primary_color & 0x00FFFFFF) != 0x00FFFFFF))
      UnionRect(&t->mask_bounds, &stroke_painted_rect.r, &t->mask_bounds);
  }
  stroke_painted_rect.empty = true;
  menus_changed();
  if (was_buffered) {
    buffered_stroke_centre();
    stroke_mode_pending = false;
    menus_changed();
  }
  stroke_target = nullptr;  // the document may close before the next stroke
}

void start_dab_path(const StrokePoint& p) {
  stroke_direction = kNoStrokeDirection;
  // Bristles take their own path through begin_rake_stroke and skip the speed and residual state
  // set below.
  if (bristles_on()) {
    begin_rake_stroke(p);
    dab_path_point = p;
    return;
  }
  if (!multiple_strokes_on() && !painting_the_pad()) begin_stroke_undo();
  velocity_expression_memory = 0;
  dab_path_speed = kStartSpeed;
  place_dab(p, kStartSpeed, 0, 0);
  dab_path_time = p.time;
  dab_path_point = p;
  dab_path_started = false;
  dab_path_residual = 0;
  // Taken after place_dab, so footprints use the matrix as it stands once the first dab is down.
  std::copy(current_dab_block.inverse_matrix, current_dab_block.inverse_matrix + 4, dab_footprint_matrix);
}

// Works in rates per pixel: each input's change is divided by the segment's length L, and each dab
// adds the rate times the distance moved. The residual links segments, so spacing doesn't depend
// on where samples fall. With residual 3, step 4 and L 10, dabs fall at 3 and 7; 3 pixels are
// left, so the next segment starts with residual 1.
void advance_dab_path(const StrokePoint& p) {
  StrokePoint q = dab_path_point;
  const Fixed dx = p.x - q.x, dy = p.y - q.y;
  if (dx == 0 && dy == 0) return;
  if (bristles_on() || method_is_smear(current_stroke_block.method)) stroke_direction = FixATan2(dx, dy);
  if (bristles_on()) {
    dab_path_point = p;
    advance_rake_stroke(p, stroke_direction);
    return;
  }
  Fixed L = fixed_hypot(dx, dy);
  if (L == 0) return;
  const Fixed pressure_rate = FixDiv(p.pressure - q.pressure, L);
  const Fixed tilt_rate = FixDiv(p.tilt - q.tilt, L);
  const Fixed turn = p.bearing - q.bearing;
  // A bearing of 0x10000 is one turn, and this takes the short way round. From 0xF000 to 0x1000
  // the turn is -0xE000, so q becomes -0x1000 and the dabs cross 0x2000 through zero instead of
  // going back almost a full turn.
  if (turn > 0x8000) q.bearing += kOne;
  else if (turn < -0x8000) q.bearing -= kOne;
  const Fixed bearing_rate = FixDiv(p.bearing - q.bearing, L);
  // Ticks as 16.16; a gap too long for that is as slow as the longest.
  const SInt32 dt = std::clamp<SInt32>(p.time - dab_path_time, -32767, 32767);
  const Fixed speed = FixDiv(L, Fixed(dt) * kOne);
  const Fixed speed_rate = FixDiv(speed - dab_path_speed, L);
  dab_path_time = p.time;
  const Fixed ux = FixDiv(dx, L), uy = FixDiv(dy, L);
  Fixed f = footprint(ux, uy);
  Fixed step = step_for(f);
  if (!dab_path_started) {
    dab_path_residual = step;  // the second dab falls one full step after the first
    dab_path_started = true;
  }
  const BrushDabSettings& b = current_dab_block;
  while (L >= dab_path_residual) {
    const Fixed r = dab_path_residual;
    q.x += FixMul(ux, r);
    q.y += FixMul(uy, r);
    q.pressure += FixMul(pressure_rate, r);
    q.tilt += FixMul(tilt_rate, r);
    q.bearing += FixMul(bearing_rate, r);
    // Towards a saturated speed (samples in one tick) the steps may overshoot it.
    dab_path_speed = dabmath::saturate32(int64_t(dab_path_speed) + FixMul(speed_rate, r));
    // The limits go on a copy. Wrapping or clamping q itself would bend the interpolation for the
    // dabs that follow.
    StrokePoint at = q;
    at.bearing = Fixed(UInt32(at.bearing) & 0xFFFF);  // back into one turn
    at.pressure = std::clamp<Fixed>(at.pressure, 0, kOne);
    place_dab(at, dab_path_speed, ux, uy);
    if (b.angle_steps > 1) {
      f = footprint(ux, uy);
      step = step_for(f);
    } else if (b.size_steps > 1) {
      step = step_for(f);
    }
    L -= r;
    dab_path_residual = step;
  }
  dab_path_residual -= L;
  // Starts the next segment at the true sample rather than at q, which stops at the last dab and
  // carries rounding from the rates.
  dab_path_point = p;
  dab_path_speed = speed;
}
