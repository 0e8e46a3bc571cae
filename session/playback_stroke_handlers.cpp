// Playback of strokes, brush variants, brush parameters, colours, papers
// and the recorded-stroke commands.
#include <algorithm>
#include <cstring>

#include "brush/auto_painting.h"
#include "brush/brush_controls.h"
#include "brush/brush_controls_palette.h"
#include "brush/brush_library.h"
#include "brush/brush_library_state.h"
#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/dab_apply.h"
#include "brush/dab_preview.h"
#include "brush/dab_table.h"
#include "brush/paper_grain.h"
#include "brush/paper_library.h"
#include "brush/paper_palette.h"
#include "brush/recorded_strokes.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/canvas_redraw.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/view_mapping.h"
#include "platform/osutils/fixmath.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/rects.h"
#include "resources/resource_ids.h"
#include "color/color_palette.h"
#include "selection/fill_palette.h"
#include "session/playback_handlers.h"
#include "session/playback_mapping.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_names.h"
#include "session/recording/session_opcodes.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/fixed_math.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/strings.h"

namespace {

using P = BrushParameterId;

// The shift is done unsigned so that a negative value does not shift a signed number: whole(-3)
// gives 0xFFFD0000, which is -3.0 in 16.16. Only values from -32768 to 32767 fit.
Fixed whole(SInt32 v) { return Fixed(UInt32(v) << 16); }
// Adds a half and shifts, so halves go upward: 1.5 (0x18000) gives 2 and -1.5 gives -1. The sum is
// 64-bit because adding 0x8000 near the top of the Fixed range would overflow 32 bits.
SInt32 rounded(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }

// ---- Strokes ----

bool brush_clones() { return current_dab_routine == apply_clone_dab || current_stroke_block.use_clone_color; }
// Looks at the installed dab routine, not at the method number; play_variant tests the method as
// well.
bool brush_paints_wet() { return current_dab_routine == apply_wet_dab; }

// Alert 110 or 111 for a stroke that cannot be painted: 2 stops, others skip it.
bool ask_skip_stroke(PlaybackRun& run, SInt16 alert) {
  if (caution_alert(alert) == 2) return cancel_playback();
  // The flag stays set until the next stroke start clears it. The points in between are still read
  // from the stream, but play_point drops them.
  run.skip_stroke = true;
  return true;
}

// Resets the per-stroke state and checks that the stroke can be painted. The engine is not started
// here, because begin_stroke needs a position and the first one comes with a point record.
bool play_stroke_start(PlaybackRun& run, PlaybackRecord&) {
  run.first_point = true;
  run.skip_stroke = false;
  if (dab_needs_build()) {
    // Builds the table if it is out of date. If it still needs building afterwards, the build did
    // not succeed and the stroke is skipped without asking.
    build_dab_table(&current_dab_block);
    if (dab_needs_build()) run.skip_stroke = true;
  }
  if (brush_clones() && !clone_source_picture) return ask_skip_stroke(run, res::alert::playback_no_clone_source);
  // A run without a picture counts as having no wet layer.
  if (brush_paints_wet() && !(run.picture && run.picture->wet_layer_on))
    return ask_skip_stroke(run, res::alert::playback_wet_layer_off);
  return true;
}

// A recorded point into the stroke engine: mapped, moved onto the floater's
// place, the first one begins the stroke.
void play_point(PlaybackRun& run, StrokePoint p) {
  if (run.skip_stroke) return;
  // Mapping comes before the floater's offset, because that offset is taken from the current
  // picture and is not a recorded coordinate to be mapped.
  if (playback_mapping.active) map_playback_fixed_point(&p.x, &p.y);
  if (current_picture && current_picture->current_floater) {
    p.x += whole(current_picture->selection_rect.left);
    p.y += whole(current_picture->selection_rect.top);
  }
  // The flag is cleared on the first point that gets through, which is also how play_stroke_end
  // can tell that begin_stroke was called.
  if (run.first_point) {
    run.first_point = false;
    begin_stroke(&p);
  } else {
    continue_stroke(&p);
  }
}

// Fills the point by position from six 32-bit values (24 bytes), so the order of StrokePoint's
// fields is part of the record format. On a failed read *p is left untouched.
bool read_point(PlaybackRecord& record, StrokePoint* p) {
  SInt32 v[6];
  if (!record.bytes(v, 24, true)) return false;
  *p = StrokePoint{v[0], v[1], v[2], v[3], v[4], v[5]};
  return true;
}

// The point is read even in a skipped stroke, so the record is consumed either way; play_point
// decides whether it paints.
bool play_stroke_point(PlaybackRun& run, PlaybackRecord& record) {
  StrokePoint p;
  if (!read_point(record, &p)) return false;
  play_point(run, p);
  return true;
}

bool play_stroke_end(PlaybackRun& run, PlaybackRecord&) {
  // A stroke that never began has nothing to end.
  if (!run.skip_stroke && !run.first_point) end_stroke();
  run.first_point = false;
  return true;
}

// A 16-bit word cannot hold 0x10000, so 0xFFFF stands for exactly 1.0. Other words are used as the
// fraction itself: 0x8000 is 0.5.
Fixed stored_angle_value(UInt16 v) { return v == 0xFFFF ? 0x10000 : Fixed(v); }

// Plays one full point followed by count - 1 packed ones, each stored as a change from the point
// before. The subcode's bits hold for the whole record: 1 and 2 mark 32-bit changes in x and y, 4
// and 8 mark a stored tilt and bearing. Points go through play_point, so a stroke start must have
// come first. A count of 1 or less plays the first point alone.
bool play_packed_points(PlaybackRun& run, PlaybackRecord& record) {
  const UInt8 flags = record.header().subcode;
  SInt16 count = 0;
  StrokePoint first;
  if (!record.s16(&count) || !read_point(record, &first)) return false;
  play_point(run, first);
  StrokePoint prev = first;
  for (SInt16 i = 1; i < count; ++i) {
    // Changes are added to the recorded position. play_point takes its point by value, so mapping
    // and the floater's offset never get into prev; otherwise they would be applied again with
    // each point.
    StrokePoint p = prev;
    for (int axis = 0; axis < 2; ++axis) {
      Fixed* v = axis == 0 ? &p.x : &p.y;
      // A 32-bit change is in Fixed units and a 16-bit one in 1/256 of a pixel, hence the factor
      // 256: a stored -384 becomes -98304, or -1.5 pixels. The short form therefore reaches just
      // under 128 pixels. Both sums are unsigned, so extreme values wrap instead of overflowing a
      // signed type.
      if (flags & (axis == 0 ? 0x01 : 0x02)) {
        SInt32 d;
        if (!record.s32(&d)) return false;
        *v = Fixed(UInt32(*v) + UInt32(d));
      } else {
        SInt16 d;
        if (!record.s16(&d)) return false;
        *v = Fixed(UInt32(*v) + UInt32(SInt32(d) * 256));
      }
    }
    UInt8 time = 0, pressure = 0;
    if (!record.u8(&time) || !record.u8(&pressure)) return false;
    // Time is a one-byte step from the previous point, so two points are at most 255 units apart.
    p.time = prev.time + time;
    // Scaling by 256 alone would bring 255 only to 0xFF00, so full pressure is mapped to 1.0
    // separately; 128 gives 0x8000, or 0.5.
    p.pressure = pressure == 255 ? 0x10000 : Fixed(pressure) * 256;
    // Tilt and bearing default to the first point's values. When stored, they are whole values and
    // not changes, and are read in this order after the pressure byte.
    p.tilt = first.tilt;
    p.bearing = first.bearing;
    SInt16 w;
    if (flags & 0x04) {
      if (!record.s16(&w)) return false;
      p.tilt = stored_angle_value(UInt16(w));
    }
    if (flags & 0x08) {
      if (!record.s16(&w)) return false;
      p.bearing = stored_angle_value(UInt16(w));
    }
    play_point(run, p);
    prev = p;
  }
  return true;
}

// ---- Brush sizes: the size sliders hold ln of the sizes' mean and spread ----

Fixed size_log_mean() { return (fixed_log(current_dab_block.min_size) + fixed_log(current_dab_block.max_size)) / 2; }
// Half the distance between the two logarithms: sizes 4 and 16 have the mean ln 8 and the spread
// ln 2.
Fixed size_log_spread() { return fixed_log(current_dab_block.max_size) - size_log_mean(); }

// Reverses the two functions above: mean ln 8 with spread ln 2 gives 8 / 2 = 4 and 8 * 2 = 16. A
// negative spread would put the smallest size above the largest. The dab table is not rebuilt
// here.
void set_size_range(Fixed mean, Fixed spread) {
  current_dab_block.min_size = fixed_exp(mean - spread);
  current_dab_block.max_size = fixed_exp(mean + spread);
}

// Selects the recorded brush and variant, fits the sizes to an active mapping, and cancels
// playback when the brush cannot be selected, so that later strokes are not painted with another
// one.
bool play_variant(PlaybackRun& run, PlaybackRecord& record) {
  Str255 library, brush, variant, local;
  if (!record.file_name(library) || !record.pstring(brush) || !record.pstring(variant)) return false;
  local_library_name(library, res::file_name::brushes_portable, res::file_name::brushes_portable, local);
  if (!select_brush_by_names(local, brush, variant)) return cancel_playback();
  if (playback_mapping.active) {
    // Adding ln of the scale to the mean multiplies both sizes by it and keeps their ratio: at
    // scale 2, sizes 4 and 16 become 8 and 32. Both arguments are worked out from the old sizes
    // before either size is overwritten.
    set_size_range(size_log_mean() + fixed_log(playback_mapping.scale_x), size_log_spread());
    build_dab_table(&current_dab_block);
  } else if (run.kind == 2) {
    // For a run of kind 2 without mapping, a missing clone source or wet layer ends the run as
    // soon as the brush is chosen, where play_stroke_start would offer to skip the stroke. The
    // installed routine and the method are both asked, since either can call for them.
    if ((brush_clones() || method_needs_clone_source(current_stroke_block.method)) && !clone_source_picture) {
      stop_alert(res::alert::look_needs_clone_source);
      return cancel_playback();
    }
    if ((brush_paints_wet() || method_is_wet(current_stroke_block.method)) &&
        !(run.picture && run.picture->wet_layer_on)) {
      show_session_message(res::message::turn_on_wet_paint);
      return cancel_playback();
    }
  }
  // Comes last so that it runs after the sizes have been scaled.
  load_brush_controls();
  return true;
}

// ---- Parameters ----

void set_dab_angles() {
  BrushDabSettings& d = current_dab_block;
  // FracCos and FracSin return 2.30 fractions; dropping 14 bits gives 16.16, so 0x40000000 becomes
  // 0x10000.
  const Fixed c = FracCos(d.base_angle) >> 14, s = FracSin(d.base_angle) >> 14;
  current_stroke_block.angle_cos = c;
  current_stroke_block.angle_sin = s;
  // Zero thinness is replaced by the smallest positive Fixed, 1/65536, to keep the divisions below
  // from dividing by zero.
  const Fixed thin = d.thinness ? d.thinness : 1;
  // A rotation whose second row is divided by the thinness: at angle 0 and thinness 0.5 the matrix
  // is 1, 0, 0, 2.
  d.angle_matrix[0] = c;
  d.angle_matrix[1] = -s;
  d.angle_matrix[2] = FixDiv(s, thin);
  d.angle_matrix[3] = FixDiv(c, thin);
  draw_dab_preview();
}

// Stores one slider value, given as 16.16, in the field its id names. Some cases also convert the
// value, scale it for an active mapping, or refresh what depends on it.
void set_slider_parameter(SInt16 id, Fixed v) {
  BrushStrokeSettings& s = current_stroke_block;
  BrushDabSettings& d = current_dab_block;
  switch (P(id)) {
    case P::penetration_slider: s.penetration = v; break;
    case P::concentration_slider: s.concentration = v; break;
    case P::jitter_slider: s.jitter = v; break;
    case P::advance_slider: s.spacing = v; break;
    case P::min_advance_slider: s.min_spacing = v; break;
    case P::value_variability_slider: s.value_variability = v; break;
    case P::hue_variability_slider: s.hue_variability = v; break;
    case P::saturation_variability_slider: s.saturation_variability = v; break;
    case P::contact_slider: s.contact_angle = v; break;
    case P::bristle_scale_slider: s.bristle_scale = v; break;
    case P::turn_angle_slider: s.turn_angle = v; break;
    // Whole-number settings also arrive as Fixed and are rounded to the nearest: 2.5 is stored as
    // 3.
    case P::post_diffuse_slider: s.post_diffuse_steps = SInt16(rounded(v)); break;
    case P::scale_slider:
      // Under a mapping the recorded scale is multiplied by the horizontal one: 1.5 at scale 2
      // gives 3.0. It is set before the current paper is loaded again, the same order as in
      // play_texture.
      paper_scale = playback_mapping.active ? FixMul(v, playback_mapping.scale_x) : v;
      load_paper(current_paper_name);
      break;
    // Out-of-range counts are pulled to the nearest limit: 1 becomes 2 and 40 becomes 30.
    case P::n_multi_slider: set_multi_stroke_count(SInt16(std::clamp<SInt32>(rounded(v), 2, 30))); break;
    // The resaturation control shows the complement the field keeps.
    case P::resaturation_slider: s.resaturation = UInt16(0xFFFF - (UInt32(v) & 0xFFFF)); break;
    case P::bleed_slider: s.bleed = UInt16(UInt32(v) & 0xFFFF); break;
    case P::clone_jitter_amount_slider: s.clone_jitter_amount = SInt16(rounded(v)); break;
    case P::clone_jitter_time_slider: s.clone_jitter_time = SInt16(rounded(v)); break;
    case P::wet_fringe_slider:
      s.wet_fringe = v;
      invalidate_wet_rect();
      break;
    case P::size_slider:
      // The slider holds a logarithm, so the scale is applied to the size itself and the result
      // turned back: ln 10 at scale 2 becomes ln 20. The current spread is kept.
      if (playback_mapping.active) v = fixed_log(fixed_mul(playback_mapping.scale_x, fixed_exp(v)));
      set_size_range(v, size_log_spread());
      break;
    // The spread expresses a ratio between sizes, so the mapping's scale does not apply to it; the
    // current mean stays.
    case P::plus_or_minus_size_slider: set_size_range(size_log_mean(), v); break;
    case P::percent_of_size_slider: d.size_step = v; break;
    case P::thinness_slider: d.thinness = v; break;
    case P::base_angle_slider:
      d.base_angle = v;
      set_dab_angles();
      break;
    case P::delta_angle_slider:
      d.angle_range = v;
      set_dab_angles();
      break;
    case P::angle_delta_slider:
      d.angle_step = v;
      set_dab_angles();
      break;
    case P::mask_threshold_slider:
      set_fill_threshold_value(v);
      break;
    // Other ids are passed over without an error, so their records still count as played.
    default: break;
  }
}

// Any non-zero `on` sets the bit; the other bits keep their state.
void set_flag(UInt16* flags, UInt16 bit, SInt16 on) { *flags = on ? (*flags | bit) : (*flags & ~bit); }

// Waits whole seconds, the cancel key still heard.
bool playback_delay(SInt16 seconds) {
  // Waits one tick (1/60 second) at a time, so a cancel is noticed between ticks: 3 seconds is 180
  // rounds. Zero or negative seconds return true at once.
  for (SInt32 t = 0; t < SInt32(seconds) * 60; ++t) {
    UInt32 end;
    Delay(1, &end);
    if (user_cancelled()) return false;
  }
  return true;
}

// Stores one 16-bit setting, or carries out the action its id stands for. The delay is the one
// case that can end early, and then cancel_playback's answer is returned.
bool set_switch_parameter(SInt16 id, SInt16 v) {
  BrushStrokeSettings& s = current_stroke_block;
  switch (P(id)) {
    case P::method:
      s.method = v;
      // Takes no argument, so the new method must already be in the block when this runs.
      select_dab_method();
      break;
    case P::grain_inverted: set_grain_inverted(v != 0); break;
    case P::multiple_bristles: s.multiple_bristles = v; break;
    case P::use_clone_color: s.use_clone_color = v; break;
    case P::new_brush_model: set_flag(&s.stroke_flags, kStrokeNewBrushModel, v); break;
    case P::spread_bristles: s.spread_bristles = UInt8(v); break;
    case P::edge_soften: set_flag(&s.stroke_flags, kStrokeEdgeSoften, v); break;
    case P::random_grain: set_flag(&s.stroke_flags, kStrokeRandomGrain, v); break;
    case P::random_cloning: set_flag(&s.stroke_flags, kStrokeRandomCloning, v); break;
    case P::expression_palette_radius: s.expression_size = v; break;
    case P::expression_palette_jitter: s.expression_jitter = v; break;
    case P::expression_palette_penetration: s.expression_penetration = v; break;
    case P::expression_palette_concentration: s.expression_concentration = v; break;
    case P::expression_palette_color: s.expression_color = v; break;
    case P::expression_palette_angle: s.expression_angle = v; break;
    case P::expression_palette_resaturation: s.expression_resaturation = v; break;
    case P::expression_palette_bleed: s.expression_bleed = v; break;
    case P::brush_tip: current_dab_block.dab_type = v; break;
    // The value is ignored; the record itself asks for a table built from the settings played so
    // far.
    case P::build: build_dab_table(&current_dab_block); break;
    case P::delay:
      if (v > 0 && !playback_delay(v)) return cancel_playback();
      break;
    default: break;
  }
  return true;
}

// The subcode is the parameter id. The value is read in full before anything changes, so a failed
// read leaves the brush as it was.
bool play_slider_parameter(PlaybackRun&, PlaybackRecord& record) {
  Fixed v;
  if (!record.fixed(&v)) return false;
  set_slider_parameter(record.header().subcode, v);
  load_brush_controls();
  return true;
}

bool play_switch_parameter(PlaybackRun&, PlaybackRecord& record) {
  SInt16 v;
  if (!record.s16(&v)) return false;
  // A cancelled delay leaves here, before the controls are loaded again.
  if (!set_switch_parameter(record.header().subcode, v)) return false;
  load_brush_controls();
  return true;
}

// ---- Colours: of a run of colour records only the last is applied ----

bool play_colour(PlaybackRun&, PlaybackRecord& record) {
  UInt32 colour;
  if (!record.colour(&colour)) return false;
  const SInt16 which = record.header().subcode;
  for (;;) {
    SessionRecordHeader next;
    // Looks ahead for another record with the same opcode and subcode. A failed look ends the
    // handler, while a record of another kind ends the run of colours.
    const NextRecordAnswer a = next_record_is(op_color, which, &next);
    if (a == kNextFailed) return false;
    if (a == kNextIsOther) break;
    // The rest of the current record is passed over before the next one begins. A length counts
    // the 4-byte header, so 8 is the least that also holds a colour.
    if (!record.skip_rest() || !record.begin(next) || next.length < 8 || !record.colour(&colour)) return false;
    if (user_cancelled()) return false;
  }
  // Keeps the low 24 bits: 0x12345678 becomes 0x00345678.
  colour &= 0x00FFFFFF;
  if (which == 1) primary_color = colour;
  else secondary_color = colour;
  // Runs once the new colour is stored and before the palettes are refreshed, so these do not run
  // ahead of the derived colour forms.
  sync_painting_colour_forms();
  refresh_color_palette();
  refresh_fill_palette();
  return true;
}

// ---- Papers ----

bool play_texture(PlaybackRun&, PlaybackRecord& record) {
  // Library and paper are each compared with the current one first, so records repeating the same
  // paper do not open or select it again. A library that will not open cancels playback.
  Str255 library, paper, local;
  if (!record.file_name(library) || !record.pstring(paper)) return false;
  local_library_name(library, res::file_name::first_paper_library, res::file_name::last_paper_library, local);
  if (!equal_pstrings(local, paper_library_name)) {
    if (!open_paper_library(local, paper_library_volume)) return cancel_playback();
    rebuild_paper_palette(false);
  }
  if (!equal_pstrings(paper, current_paper_name)) select_paper_by_name(paper);
  if (playback_mapping.active) {
    // Replaces the paper scale outright, whatever it was, and loads the paper again even if its
    // name did not change. A later scale slider record sets it anew from its own value.
    paper_scale = playback_mapping.scale_x;
    load_paper(current_paper_name);
  }
  return true;
}

bool play_grain_position(PlaybackRun&, PlaybackRecord& record) {
  // Three words are stored, and oper has to be read to reach the other two. Row is the vertical
  // origin and column the horizontal one.
  SInt16 oper, row, column;
  if (!record.s16(&oper) || !record.s16(&row) || !record.s16(&column)) return false;
  grain_origin_v = row;
  grain_origin_h = column;
  return true;
}

// ---- Recorded strokes ----

bool play_stroke_record(PlaybackRun&, PlaybackRecord&) {
  // Sets the pending mode and turns the source mode off; the next two handlers switch the source
  // mode alone.
  stroke_mode_pending = true;
  stroke_source_mode = false;
  return true;
}
bool play_start_playback(PlaybackRun&, PlaybackRecord&) {
  stroke_source_mode = true;
  return true;
}
bool play_stop_playback(PlaybackRun&, PlaybackRecord&) {
  stroke_source_mode = false;
  return true;
}

// All three fields are read before painting, so a record that is too short paints nothing.
bool play_buffered_stroke(PlaybackRun&, PlaybackRecord& record) {
  Fixed x, y;
  UInt8 centred;
  if (!record.fixed(&x) || !record.fixed(&y) || !record.u8(&centred)) return false;
  paint_buffered_stroke(FixedPoint{x, y}, centred != 0);
  return true;
}

// Serves both automatic painting opcodes; the record's own opcode picks the painter.
bool play_auto_painting(PlaybackRun& run, PlaybackRecord& record) {
  SInt32 count;
  if (!record.s32(&count)) return false;
  PictureRecord* p = current_picture;
  Boolean rectangular = false, floater = false;
  get_selection_bounds(p, &rectangular, &floater);
  // The painters work inside selection_rect, so without a rectangular selection it is first set to
  // the mask's bounds. This changes the picture's stored rectangle, not a copy.
  if (!rectangular) p->selection_rect = p->mask_bounds;
  Rect dirty = {0, 0, 0, 0};
  if (record.header().opcode == op_auto_playback) paint_random_dabs(p->selection_rect, &dirty, 1, count);
  else auto_paint(p->selection_rect, &dirty, 1, count);
  // The rectangle starts empty, so when the painter reports no area the picture is neither redrawn
  // nor marked as changed.
  if (!EmptyRect(&dirty)) {
    invalidate_image_rect(p, &dirty);
    p->changed = true;
  }
  menus_changed();
  return true;
}

}  // namespace

// Fills the slots for these opcodes and leaves the others alone. The table is indexed by opcode,
// so it must reach past the highest one used here.
void add_stroke_handlers(PlaybackHandler t[]) {
  t[op_stroke_start] = play_stroke_start;
  t[op_stroke_point] = play_stroke_point;
  t[op_stroke_end] = play_stroke_end;
  t[op_variant] = play_variant;
  t[op_slider_parameter] = play_slider_parameter;
  t[op_switch_parameter] = play_switch_parameter;
  t[op_color] = play_colour;
  t[op_texture] = play_texture;
  t[op_packed_stroke_points] = play_packed_points;
  t[op_stroke_record] = play_stroke_record;
  t[op_stroke_start_playback] = play_start_playback;
  t[op_stroke_stop_playback] = play_stop_playback;
  t[op_stroke_playback] = play_buffered_stroke;
  t[op_auto_playback] = play_auto_painting;
  t[op_auto_clone] = play_auto_painting;
  t[op_grain_position] = play_grain_position;
}
