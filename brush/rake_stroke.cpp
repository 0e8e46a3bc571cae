#include "brush/rake_stroke.h"

#include <algorithm>
#include <cmath>

#include "brush/bristles.h"
#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/colour_samplers.h"
#include "brush/dab_placement.h"
#include "brush/dab_state.h"
#include "brush/dab_table.h"
#include "brush/recorded_strokes.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/osutils/fixmath.h"
#include "shell/framework/fixed_math.h"

Fixed bristle_rotation = 0;
Fixed bristle_last_direction = 0;
StrokePoint bristle_last_point = {};

namespace {

constexpr Fixed kOne = 0x10000;
constexpr Fixed kPi = 0x32440;
constexpr Fixed kHalfPi = 0x19220;
constexpr Fixed kTurn = kBristleFullTurn;
constexpr Fixed kFirstDabSpeed = 10 << 16;

SInt32 round_fixed(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }

bool any_variability() {
  const BrushStrokeSettings& s = current_stroke_block;
  return s.hue_variability > 0 || s.saturation_variability > 0 || s.value_variability > 0;
}

Fixed within_pi(Fixed a) {
  if (a > kPi) a -= kTurn;
  else if (a < -kPi) a += kTurn;
  return a;
}

Fixed clamp_fraction(Fixed v) { return std::clamp<Fixed>(v, 0, 0xFFFF); }

struct SavedColours {
  UInt32 primary = primary_color, hls = primary_color_hls, rgb = primary_color_rgb;
  ~SavedColours() {
    primary_color = primary;
    primary_color_hls = hls;
    primary_color_rgb = rgb;
  }
};

UInt32 target_pixel(Fixed x, Fixed y) {
  StrokePoint p{x, y, 0, 0, 0, 0};
  return stroke_target_pixel(p);
}

// The bristle's dab at S: the twin of place_dab without clone colour,
// jitter or per-dab variability, its penetration and concentration scaled
// by the bristle's own, resaturating toward the colour S carries.
void place_bristle_dab(BristleState* S, Fixed speed, Fixed ux, Fixed uy, Fixed pen_fraction, Fixed con_fraction) {
  const BrushStrokeSettings& s = current_stroke_block;
  const BrushDabSettings& b = current_dab_block;
  if (!current_dab_routine || !stroke_target) return;
  const StrokePoint& P = S->point;
  const Fixed size_e = b.size_steps > 1 ? expression_value(s.expression_size, speed, ux, uy, P) : 0;
  const Fixed angle_e = b.angle_steps > 1 ? angle_expression_value(s.expression_angle, speed, ux, uy, P) : 0;
  DabRecord* record = dab_record_for(size_e, angle_e);
  if (!record) return;
  dab_size = record->size;
  S->size = record->size;
  if (b.angle_steps > 1) std::copy(record->rotation, record->rotation + 4, dab_footprint_matrix);

  Fixed x = P.x, y = P.y;
  const bool skip_mix = stroke_replaying && !stroke_source_mode;
  if (stroke_replaying && stroke_source_mode) {
    x += copy_offset.x;
    y += copy_offset.y;
  }
  if (!skip_mix && s.expression_color != kExpressionNone && expression_source_known(s.expression_color))
    primary_color = two_colour_mix(expression_value(s.expression_color, speed, ux, uy, P));

  const Fixed pen = std::min(FixMul(expression_value(s.expression_penetration, speed, ux, uy, P), pen_fraction), kOne);
  const Fixed con = std::min(FixMul(expression_value(s.expression_concentration, speed, ux, uy, P), con_fraction), kOne);
  set_dab_span_params(pen, con);

  DabPlace place;
  if (!dab_place_for(record, x, y, &place)) return;
  UInt32 under = 0;
  if (s.bleed != 0) {
    const Boolean wet = stroke_reads_wet;
    stroke_reads_wet = s.wet_paint != 0;
    under = sample_layer_colour_masked(stroke_target, place.h, place.v, S->size);
    stroke_reads_wet = wet;
  }
  if (s.resaturation != 0) {
    const Fixed e = expression_value(s.expression_resaturation, speed, ux, uy, P);
    const SInt32 w = 0xFFFF - FixMul(e, 0xFFFF - Fixed(s.resaturation));
    primary_color = blend_pixels(primary_color, S->carried_colour, UInt16(std::clamp<SInt32>(w, 0, 0xFFFF)));
  }
  current_dab_routine(place.mask, place.v, place.h, stroke_target);
  if (s.bleed != 0) {
    const Fixed e = expression_value(s.expression_bleed, speed, ux, uy, P);
    const SInt32 w = FixMul(e, Fixed(s.bleed));
    primary_color = blend_pixels(primary_color, under, UInt16(std::clamp<SInt32>(w, 0, 0xFFFF)));
  }
  S->carried_colour = primary_color & 0x00FFFFFF;
  note_dab_rect(place.rect, 7 * bristle_count());
}

void start_bristle_path(BristleRecord* br) {
  SavedColours saved;
  const BrushStrokeSettings& s = current_stroke_block;
  primary_color = br->colour;
  BristleState& c = br->current;
  if (s.use_clone_color) {
    if (!clone_source_picture) return;
    c.carried_colour =
        pixel_with_floaters_at(clone_source_picture, round_fixed(c.point.x), round_fixed(c.point.y)) & 0x00FFFFFF;
  } else if (s.resaturation == 0xFFFF) {
    c.carried_colour = target_pixel(c.point.x, c.point.y);
  } else {
    c.carried_colour = br->colour;
  }
  place_bristle_dab(&c, kFirstDabSpeed, 0, 0, c.penetration, c.concentration);
  br->path_started = false;
  br->residual = 0;
}

void advance_bristle_path(BristleRecord* br) {
  BristleState& q = br->previous;
  BristleState& c = br->current;
  const Fixed dx = c.point.x - q.point.x, dy = c.point.y - q.point.y;
  Fixed L = fixed_hypot(dx, dy);
  if (L == 0) return;
  SavedColours saved;
  const Fixed pressure_rate = FixDiv(c.point.pressure - q.point.pressure, L);
  const Fixed tilt_rate = FixDiv(c.point.tilt - q.point.tilt, L);
  const Fixed turn = c.point.bearing - q.point.bearing;
  if (turn > 0x8000) q.point.bearing += kOne;
  else if (turn < -0x8000) q.point.bearing -= kOne;
  const Fixed bearing_rate = FixDiv(c.point.bearing - q.point.bearing, L);
  const SInt32 dt = std::clamp<SInt32>(c.point.time - q.point.time, -32767, 32767);
  c.speed = FixDiv(L, Fixed(dt) * kOne);
  const Fixed speed_rate = FixDiv(c.speed - q.speed, L);
  const Fixed pen_rate = FixDiv(c.penetration - q.penetration, L);
  const Fixed con_rate = FixDiv(c.concentration - q.concentration, L);
  const Fixed size_rate = FixDiv(c.size - q.size, L);
  const Fixed ux = FixDiv(dx, L), uy = FixDiv(dy, L);
  Fixed f = dab_footprint(ux, uy);
  Fixed step = dab_step(f, q.size);
  Fixed residual = Fixed(br->residual);
  if (!br->path_started) {
    residual = step;
    br->path_started = true;
  }
  const BrushDabSettings& b = current_dab_block;
  while (L >= residual) {
    const Fixed r = residual;
    q.point.x += FixMul(ux, r);
    q.point.y += FixMul(uy, r);
    q.point.pressure += FixMul(pressure_rate, r);
    q.point.tilt += FixMul(tilt_rate, r);
    q.point.bearing += FixMul(bearing_rate, r);
    q.penetration += FixMul(pen_rate, r);
    q.concentration += FixMul(con_rate, r);
    q.size += FixMul(size_rate, r);
    q.speed += FixMul(speed_rate, r);
    primary_color = br->colour;
    BristleState at = q;
    at.point.bearing = Fixed(UInt32(at.point.bearing) & 0xFFFF);
    at.point.pressure = std::clamp<Fixed>(at.point.pressure, 0, kOne);
    place_bristle_dab(&at, q.speed, ux, uy, clamp_fraction(q.penetration), clamp_fraction(q.concentration));
    q.size = at.size;
    q.carried_colour = at.carried_colour;
    if (b.angle_steps > 1) {
      f = dab_footprint(ux, uy);
      step = dab_step(f, q.size);
    } else if (b.size_steps > 1) {
      step = dab_step(f, q.size);
    }
    L -= r;
    residual = step;
  }
  br->residual = float(residual - L);
  c.carried_colour = q.carried_colour;
  c.size = q.size;
}

}  // namespace

Fixed rake_contact_scale(Fixed pressure) {
  const BrushStrokeSettings& s = current_stroke_block;
  if (s.spread_bristles) return FracDiv(kHalfPi, s.contact_angle);
  return FracDiv(kHalfPi, FixMul(pressure, s.contact_angle));
}

Boolean bristle_in_contact(Fixed scaled) { return scaled >= -kHalfPi && scaled <= kHalfPi; }

void begin_rake_stroke(const StrokePoint& P) {
  const BrushStrokeSettings& s = current_stroke_block;
  if (!bristle_table) return;
  bristle_rotation = 0;
  bristle_last_direction = 0;
  const bool on_pad = sample_stroke_picture && current_picture == sample_stroke_picture;
  if (!s.multiple_bristles && !on_pad) begin_stroke_undo();
  const Fixed R = s.spread_bristles ? FixMul(s.bristle_scale, FixMul(current_dab_block.max_size, P.pressure))
                                    : FixMul(s.bristle_scale, current_dab_block.max_size);
  spread_bristle_angles();
  UInt32 base = primary_color & 0x00FFFFFF, base_hls = primary_color_hls;
  bool cloning = false;
  if (s.use_clone_color && clone_source_picture) {
    base = sample_layer_colour(clone_source_picture, round_fixed(P.x) + clone_offset.h,
                               round_fixed(P.y) + clone_offset.v, R) & 0x00FFFFFF;
    base_hls = rgb_to_hls(base) & 0xFFFFFF00u;
    cloning = true;
  } else if (s.resaturation == 0xFFFF) {
    base = target_pixel(P.x, P.y);
    base_hls = rgb_to_hls(base) & 0xFFFFFF00u;
  }
  const SInt16 n = bristle_count();
  for (SInt16 i = 0; i < n; ++i) {
    BristleRecord& br = bristle_table[i];
    br.painting = false;
    br.path_started = false;
    br.residual = 0;
    br.current = BristleState{P, false, R, 0, 0, 0, 0};
    if (any_variability()) {
      br.colour = vary_hls_colour(base_hls);
      if (printable_colors_only && !cloning) preview_separated_color(&br.colour);
    } else {
      br.colour = base;
    }
    br.current.carried_colour = br.colour;
    br.previous = br.current;
  }
  std::copy(current_dab_block.inverse_matrix, current_dab_block.inverse_matrix + 4, dab_footprint_matrix);
  bristle_last_point = P;
}

void advance_rake_stroke(const StrokePoint& P, Fixed a) {
  const BrushStrokeSettings& s = current_stroke_block;
  if (!bristle_table) return;
  const Fixed D = fixed_hypot(bristle_last_point.x - P.x, bristle_last_point.y - P.y);
  if (s.turn_angle != 0) {
    const Fixed raw = a;
    Fixed near = a;
    if (near - bristle_last_direction > kPi) near -= kTurn;
    else if (near - bristle_last_direction < -kPi) near += kTurn;
    bristle_rotation = within_pi(bristle_rotation + FixMul(s.turn_angle, near - bristle_last_direction));
    bristle_last_direction = raw;
  }
  Fixed R, k;
  if (s.spread_bristles) R = FixMul(FixMul(P.pressure, current_dab_block.max_size), s.bristle_scale);
  else R = FixMul(current_dab_block.max_size, s.bristle_scale);
  k = rake_contact_scale(P.pressure);
  const Fixed sin_a = FracSin(a), cos_a = FracCos(a);
  const SInt16 n = bristle_count();
  for (SInt16 i = 0; i < n; ++i) {
    BristleRecord& br = bristle_table[i];
    BristleState& c = br.current;
    const Fixed rel = within_pi(Fixed(br.angle) - bristle_rotation);
    const Fixed sc = FracMul(rel, k);
    c.in_contact = bristle_in_contact(sc);
    // The size its last dab took, so that its dabs are spaced by their own
    // size (a size of 1.0 here would space a 20-pixel bristle at 1 pixel).
    c.size = br.previous.size;
    if (c.in_contact) {
      if (current_stroke_block.stroke_flags & kStrokeEdgeSoften) {
        const Fract fade = FracCos(sc);
        c.penetration = FracMul(fade, s.penetration);
        c.concentration = FracMul(fade, s.concentration);
      } else {
        c.penetration = s.penetration;
        c.concentration = s.concentration;
      }
    } else {
      c.penetration = c.concentration = 0;
    }
    if (!br.previous.in_contact) br.previous.penetration = br.previous.concentration = 0;
    const Fixed o = s.spread_bristles ? FixMul(R, sc) : FixMul(R, rel);
    c.point.x = P.x - FracMul(sin_a, o);
    c.point.y = P.y + FracMul(cos_a, o);
    // A bristle flung further than twice the brush moved skips this step.
    const Fixed moved = fixed_hypot(c.point.x - br.previous.point.x, c.point.y - br.previous.point.y);
    if (moved > 2 * D) {
      c.in_contact = false;
      c.penetration = c.concentration = 0;
    }
    c.point.time = P.time;
    c.point.pressure = P.pressure;
    c.point.tilt = P.tilt;
    c.point.bearing = P.bearing;
    if (c.in_contact || br.previous.in_contact) {
      if (!br.painting) {
        const BristleState now = c;
        c = br.previous;  // its first dab falls where it was
        start_bristle_path(&br);
        const UInt32 carried = c.carried_colour;
        c = now;
        c.carried_colour = carried;
        br.previous.carried_colour = carried;
      }
      advance_bristle_path(&br);
      br.painting = true;
    } else {
      br.painting = false;
    }
    br.previous = c;
  }
  bristle_last_point = P;
}
