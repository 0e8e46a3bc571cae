/*
 * Repaints the pad by laying its background again and sending the kept points through the dab path
 * as a replayed stroke, once for a plain brush or once per copy with multiple bristles. While it
 * paints, the pad is both the current document and the stroke target; afterwards the document and
 * the caller's port come back.
 */
#include "brush/sample_stroke_redraw.h"

#include "brush/brush_methods.h"
#include "brush/dab_apply.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/colour_samplers.h"
#include "brush/dab_state.h"
#include "brush/dab_table.h"
#include "brush/recorded_strokes.h"
#include "brush/sample_stroke_pad.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/canvas_redraw.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "shell/framework/cursor_globals.h"

namespace {

// Rounds a 16.16 number to the nearest integer, halves upward: 0x00028000 (2.5) gives 3. The
// 64-bit sum keeps large values from overflowing.
SInt32 round_fixed(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }

bool any_variability() {
  const BrushStrokeSettings& s = current_stroke_block;
  return s.hue_variability > 0 || s.saturation_variability > 0 || s.value_variability > 0;
}

// One replay of the kept points with the copy's jitter and colour.
void replay_points(const StrokePoint* points, SInt16 n) {
  stroke_colour = current_stroke_block.resaturation == 0xFFFF ? stroke_target_pixel(points[0]) : copy_colour;
  stroke_replaying = true;
  stroke_source_mode = true;
  start_dab_path(points[0]);
  for (SInt16 i = 1; i < n; ++i) advance_dab_path(points[i]);
  stroke_replaying = false;
  stroke_source_mode = false;
}

void paint_kept_stroke() {
  const BrushStrokeSettings& s = current_stroke_block;
  const StrokePoint* points = sample_stroke_points;
  const SInt16 n = sample_stroke_count;
  copy_offset = {0, 0};
  if (s.multiple_bristles) {
    UInt32 clone = 0, clone_hls = 0;
    if (s.use_clone_color) {
      if (!clone_source_picture) return;  // the pad keeps its background only
      clone = sample_layer_colour(clone_source_picture, round_fixed(points[0].x) + clone_offset.h,
                                  round_fixed(points[0].y) + clone_offset.v, dab_size) & 0x00FFFFFF;
      // The HLS form is worked out only when some variability is set; otherwise it stays 0.
      if (any_variability()) clone_hls = rgb_to_hls(clone) & 0xFFFFFF00u;
    }
    if (watch_cursor) SetCursor(*watch_cursor);
    const bool cloning = s.use_clone_color != 0;
    const UInt32 base_hls = cloning ? clone_hls : primary_color_hls;
    const UInt32 plain = cloning ? clone : primary_color;
    const SInt16 copies = multi_stroke_copies();
    for (SInt16 i = 0; i < copies; ++i) {
      const StrokeCopy c = next_stroke_copy(base_hls, plain, cloning);
      // The copies leave redrawing to the single redraw_stroke_rect call after the loop.
      stroke_live_redraw = false;
      copy_jitter = c.jitter;
      copy_colour = c.colour;
      replay_points(points, n);
    }
  } else {
    copy_jitter = {0, 0};
    copy_colour = primary_color & 0x00FFFFFF;
    stroke_live_redraw = true;
    replay_points(points, n);
  }
  redraw_stroke_rect();
  stroke_live_redraw = true;
}

}  // namespace

void redraw_sample_stroke() {
  if (!sample_stroke_picture || !sample_stroke_window || !vx_peek(sample_stroke_window)->visible) return;
  if (sample_stroke_count <= 0 || !sample_stroke_points || dab_needs_build()) return;
  if (pad_switched()) return;  // a stroke on the pad is under way
  GrafPtr saved_port;
  GetPort(&saved_port);
  paint_sample_pad_background();
  {
    PadSwitch pad;
    sync_painting_colour_forms();
    // The layer is started only for the wet routine; if that fails, the pad shows its background
    // alone.
    const bool wet_ok = current_dab_routine != apply_wet_dab || start_pad_wet_layer();
    if (wet_ok) {
      // Empties the bounds left by an earlier stroke, so that they do not carry over into this
      // one.
      stroke_painted_rect.empty = stroke_rect.empty = stroke_redraw_rect.empty = true;
      stroke_dabs_since_redraw = 0;
      stroke_target = sample_stroke_picture;
      stroke_target_offset = {0, 0};
      paint_kept_stroke();
      finish_wet_stroke(sample_stroke_picture);
      stroke_painted_rect.empty = true;
      stroke_target = nullptr;
    }
  }
  // Must follow the inner scope: ending the switch sets a port of its own, and the caller's has to
  // win.
  SetPort(saved_port);
}
