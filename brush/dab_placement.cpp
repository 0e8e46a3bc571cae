#include "brush/dab_placement.h"

#include <algorithm>

#include "brush/brush_methods.h"
#include "brush/brush_settings.h"
#include "brush/clone_state.h"
#include "brush/colour_samplers.h"
#include "brush/dab_state.h"
#include "brush/dab_table.h"
#include "brush/recorded_strokes.h"
#include "brush/stroke_engine.h"
#include "brush/stroke_input.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"
#include "color/model/colour_maths.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/osutils/fixmath.h"
#include "platform/quickdraw/rects.h"
#include "shell/framework/random.h"

namespace {

constexpr Fixed kOne = 0x10000;
constexpr Fixed kFullTurn = 0x64880;

SInt32 round_fixed(Fixed v) { return SInt32((SInt64(v) + 0x8000) >> 16); }
// round(fraction x (steps - 1)) within 0 .. steps - 1.
SInt32 step_index(Fixed fraction, SInt16 steps) {
  if (steps <= 1) return 0;
  const SInt32 i = SInt32((SInt64(fraction) * (steps - 1) + 0x8000) >> 16);
  return std::clamp<SInt32>(i, 0, steps - 1);
}
SInt32 floor_div(SInt32 a, SInt32 n) { return a >= 0 ? a / n : -((-a + n - 1) / n); }

bool any_variability() {
  const BrushStrokeSettings& s = current_stroke_block;
  return s.hue_variability > 0 || s.saturation_variability > 0 || s.value_variability > 0;
}

Fixed cos_of(Fixed a) { return FracCos(a) >> 14; }
Fixed sin_of(Fixed a) { return FracSin(a) >> 14; }

Fixed vary(Fixed x, Fixed variability) {
  const Fixed u = random_fraction();
  return x + FixMul(2 * u - kOne, variability);
}

struct SavedColours {
  UInt32 primary = primary_color, hls = primary_color_hls, rgb = primary_color_rgb;
  ~SavedColours() {
    primary_color = primary;
    primary_color_hls = hls;
    primary_color_rgb = rgb;
  }
};

// Clone colour from the source under (x, y); false when there is no source.
bool take_clone_colour(Fixed x, Fixed y) {
  if (!clone_source_picture) return false;
  const UInt32 c = sample_source_colour(clone_source_picture, round_fixed(x) + clone_offset.h,
                                        round_fixed(y) + clone_offset.v, dab_size);
  primary_color = primary_color_rgb = c;
  if (any_variability()) primary_color_hls = rgb_to_hls(c) & 0xFFFFFF00u;
  return true;
}

void apply_variability(bool cloning) {
  primary_color = vary_hls_colour(primary_color_hls);
  if (printable_colors_only && !cloning) preview_separated_color(&primary_color);
}

UInt32 mix_channel(UInt32 primary, UInt32 secondary, int shift, Fixed e) {
  const SInt32 p = SInt32((primary >> shift) & 0xFF), s = SInt32((secondary >> shift) & 0xFF);
  const SInt32 v = s + SInt32((SInt64(p - s) * e + 0x8000) >> 16);
  return UInt32(std::clamp<SInt32>(v, 0, 255)) << shift;
}

}  // namespace

UInt32 two_colour_mix(Fixed e) {
  UInt32 c = mix_channel(primary_color_rgb, secondary_color_rgb, 16, e) |
             mix_channel(primary_color_rgb, secondary_color_rgb, 8, e) |
             mix_channel(primary_color_rgb, secondary_color_rgb, 0, e);
  if (printable_colors_only) preview_separated_color(&c);
  return c;
}

UInt32 vary_hls_colour(UInt32 hls) {
  const BrushStrokeSettings& s = current_stroke_block;
  Fixed h = Fixed((hls >> 24) & 0xFF) << 8;                   // hue / 256
  Fixed sat = FixRatio(SInt16((hls >> 16) & 0xFF), 255);       // saturation / 255
  Fixed l = FixRatio(SInt16((hls >> 8) & 0xFF), 255);          // lightness / 255
  if (s.hue_variability > 0) {
    h = vary(h, s.hue_variability);
    if (h < 0) h += kOne;
    if (h > kOne) h -= kOne;
  }
  if (s.saturation_variability > 0) sat = std::clamp(vary(sat, s.saturation_variability), 0, kOne);
  if (s.value_variability > 0) l = std::clamp(vary(l, s.value_variability), 0, kOne);
  const UInt32 hue = UInt32(round_fixed(h * 256)) & 0xFF;  // 256 becomes 0
  const UInt32 sv = UInt32(round_fixed(Fixed((SInt64(sat) * 255)))), lv = UInt32(round_fixed(Fixed(SInt64(l) * 255)));
  return hls_to_rgb((hue << 24) | (std::min<UInt32>(sv, 255) << 16) | (std::min<UInt32>(lv, 255) << 8)) & 0x00FFFFFF;
}

DabRecord* dab_record_for(Fixed size_fraction, Fixed angle_fraction) {
  const BrushDabSettings& b = current_dab_block;
  if (!b.dab_table || b.dab_count <= 0) return nullptr;
  const SInt16 size_steps = std::max<SInt16>(b.size_steps, 1);
  const SInt32 i = step_index(angle_fraction, b.angle_steps) * size_steps + step_index(size_fraction, size_steps);
  if (i < 0 || i >= b.dab_count) return nullptr;
  return b.dab_table[i];
}

Boolean dab_place_for(const DabRecord* record, Fixed x, Fixed y, DabPlace* place) {
  SInt32 n = record->phases;
  if (n != 1 && n != 2 && n != 4 && n != 8) n = 1;
  const SInt32 X = SInt32((SInt64(x) * n + 0x8000) >> 16), Y = SInt32((SInt64(y) * n + 0x8000) >> 16);
  place->h = floor_div(X, n);
  place->v = floor_div(Y, n);
  const SInt32 phase = (Y - place->v * n) * n + (X - place->h * n);
  place->mask = phase < kMaxDabMasks ? record->masks[phase] : nullptr;
  if (!place->mask || !*place->mask) return false;
  const UInt8* m = reinterpret_cast<const UInt8*>(*place->mask);
  const SInt32 top = place->v - dabmask::origin_v(m), left = place->h - dabmask::origin_h(m);
  place->rect = {SInt16(top), SInt16(left), SInt16(top + dabmask::rows(m)), SInt16(left + dabmask::columns(m))};
  return true;
}

void place_dab(const StrokePoint& P, Fixed speed, Fixed ux, Fixed uy) {
  BrushStrokeSettings& s = current_stroke_block;
  const BrushDabSettings& b = current_dab_block;
  if (!current_dab_routine || !stroke_target) return;
  SavedColours saved;

  // Size and angle pick the table entry; a single step evaluates no source.
  const Fixed size_e = b.size_steps > 1 ? expression_value(s.expression_size, speed, ux, uy, P) : 0;
  const Fixed angle_e = b.angle_steps > 1 ? angle_expression_value(s.expression_angle, speed, ux, uy, P) : 0;
  DabRecord* record = dab_record_for(size_e, angle_e);
  if (!record) return;
  dab_size = record->size;
  if (b.angle_steps > 1) std::copy(record->rotation, record->rotation + 4, dab_footprint_matrix);

  Fixed x = P.x, y = P.y;
  bool per_dab_colour = true;
  if (stroke_replaying) {
    if (stroke_source_mode) {
      x += copy_offset.x;
      y += copy_offset.y;
    }
    if (!stroke_source_mode || s.multiple_bristles) {
      x += FixMul(dab_size, copy_jitter.x);
      y += FixMul(dab_size, copy_jitter.y);
      if (any_variability() || s.use_clone_color) primary_color = copy_colour;
      per_dab_colour = false;
    }
  }
  if (per_dab_colour) {
    if (s.use_clone_color && !take_clone_colour(x, y)) return;
    if (s.jitter > 0) {
      const Fixed a = FixMul(random_fraction(), kFullTurn);
      Fixed r = FixMul(FixMul(random_fraction(), s.jitter), dab_size);
      r = FixMul(r, expression_value(s.expression_jitter, speed, ux, uy, P));
      x += FixMul(r, cos_of(a));
      y += FixMul(r, sin_of(a));
    }
    if (any_variability()) {
      apply_variability(s.use_clone_color != 0);
    } else if (expression_source_known(s.expression_color) && s.expression_color != kExpressionNone) {
      primary_color = two_colour_mix(expression_value(s.expression_color, speed, ux, uy, P));
    }
  }

  const Fixed pen = FixMul(expression_value(s.expression_penetration, speed, ux, uy, P), s.penetration);
  const Fixed con = FixMul(expression_value(s.expression_concentration, speed, ux, uy, P), s.concentration);
  set_dab_span_params(pen, con);

  DabPlace place;
  if (!dab_place_for(record, x, y, &place)) return;

  // The colour under the dab, read before the dab paints there.
  UInt32 under = 0;
  if (s.bleed != 0) {
    const Boolean wet = stroke_reads_wet;
    stroke_reads_wet = s.wet_paint != 0;
    under = sample_layer_colour_masked(stroke_target, place.h, place.v, dab_size);
    stroke_reads_wet = wet;
  }
  if (s.resaturation != 0) {
    const Fixed e = expression_value(s.expression_resaturation, speed, ux, uy, P);
    const SInt32 w = 0xFFFF - FixMul(e, 0xFFFF - Fixed(s.resaturation));
    primary_color = blend_pixels(primary_color, stroke_colour, UInt16(std::clamp<SInt32>(w, 0, 0xFFFF)));
  }
  current_dab_routine(place.mask, place.v, place.h, stroke_target);
  if (s.bleed != 0) {
    const Fixed e = expression_value(s.expression_bleed, speed, ux, uy, P);
    const SInt32 w = FixMul(e, Fixed(s.bleed));
    primary_color = blend_pixels(primary_color, under, UInt16(std::clamp<SInt32>(w, 0, 0xFFFF)));
  }
  stroke_colour = primary_color & 0x00FFFFFF;
  note_dab_rect(place.rect);
}

void paint_dab_at_point(const StrokePoint& P, Rect* rect, Fixed a, Fixed b_fraction, Boolean angle_given) {
  BrushStrokeSettings& s = current_stroke_block;
  const BrushDabSettings& b = current_dab_block;
  *rect = {0, 0, 0, 0};
  if (!current_dab_routine || !stroke_target) return;
  SavedColours saved;
  Fixed c = kOne;
  bool have_c = false;
  if (clone_source_picture &&
      ((s.expression_size == kExpressionCloneLuminance && b.size_steps > 1) ||
       (s.expression_angle == kExpressionCloneLuminance && b.angle_steps > 1) ||
       s.expression_penetration == kExpressionCloneLuminance ||
       s.expression_concentration == kExpressionCloneLuminance)) {
    c = clone_luminance_value(P);
    have_c = true;
    if (s.expression_size == kExpressionCloneLuminance) a = c;
    if (s.expression_angle == kExpressionCloneLuminance && !angle_given) b_fraction = c;
  }
  DabRecord* record = dab_record_for(a, b_fraction);
  if (!record) return;
  dab_size = record->size;
  if (s.use_clone_color && !take_clone_colour(P.x, P.y)) return;
  if (any_variability()) apply_variability(s.use_clone_color != 0);
  Fixed pen = s.penetration, con = s.concentration;
  if (have_c && s.expression_penetration == kExpressionCloneLuminance) pen = FixMul(pen, c);
  if (have_c && s.expression_concentration == kExpressionCloneLuminance) con = FixMul(con, c);
  set_dab_span_params(pen, con);
  DabPlace place;
  if (!dab_place_for(record, P.x, P.y, &place)) return;
  *rect = place.rect;
  const Boolean replaying = stroke_replaying;
  stroke_replaying = true;
  current_dab_routine(place.mask, place.v, place.h, stroke_target);
  stroke_replaying = replaying;
  if (s.wet_paint) {
    PictureRecord* t = stroke_target;
    if (t->wet_layer_painted) UnionRect(&t->wet_rect, rect, &t->wet_rect);
    else t->wet_rect = *rect, t->wet_layer_painted = true;
  }
}

void dab_mask_bounds(Rect* out) {
  const BrushDabSettings& b = current_dab_block;
  bool any = false;
  Rect u = {0, 0, 0, 0};
  for (SInt32 i = 0; b.dab_table && i < b.dab_count; ++i) {
    const DabRecord* r = b.dab_table[i];
    if (!r) continue;
    const SInt32 n = std::clamp<SInt32>(r->phases, 1, 8);
    for (SInt32 k = 0; k < n * n && k < kMaxDabMasks; ++k) {
      if (!r->masks[k] || !*r->masks[k]) continue;
      const UInt8* m = reinterpret_cast<const UInt8*>(*r->masks[k]);
      const Rect one = {SInt16(-dabmask::origin_v(m)), SInt16(-dabmask::origin_h(m)),
                        SInt16(dabmask::rows(m) - dabmask::origin_v(m)),
                        SInt16(dabmask::columns(m) - dabmask::origin_h(m))};
      if (!any) u = one, any = true;
      else UnionRect(&u, &one, &u);
    }
  }
  *out = u;
}
