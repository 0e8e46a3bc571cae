// The brush-state record: the variant, every parameter whose live value
// differs from the stored variant (as its control holds it), then the paper
// and the portfolio.
#include <cstring>

#include "brush/brush_library_state.h"
#include "brush/brush_settings.h"
#include "brush/brush_variant.h"
#include "brush/paper_grain.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "brush/brush_recording.h"
#include "picture/picture_recording.h"
#include "session/session_recording.h"
#include "session/recording/session_recorder.h"
#include "session/session_recording.h"
#include "session/session_sources.h"
#include "shell/framework/fixed_math.h"

namespace {

using P = BrushParameterId;

// The dab and stroke blocks held together, so that one accessor can read either the live settings
// or the stored variant's.
struct Settings {
  BrushDabSettings dab;
  BrushStrokeSettings stroke;
};

// The size sliders hold logarithms: the mean of ln min and ln max, and the spread.
Fixed size_log_mean(const BrushDabSettings& d) { return (fixed_log(d.min_size) + fixed_log(d.max_size)) / 2; }
Fixed size_log_spread(const BrushDabSettings& d) { return fixed_log(d.max_size) - size_log_mean(d); }

// An integer as a 16.16 Fixed, for sliders whose field is a plain count: 3 becomes 0x00030000. The
// shift is done unsigned so that a negative value is not shifted as a signed one; the upper 16
// bits of the argument are lost.
Fixed whole(SInt32 v) { return Fixed(UInt32(v) << 16); }

// Values as the controls hold them (working copies where the field is stored otherwise).
enum class Kind { slider, flag, word };
// One comparable parameter. The accessor is called on both the live and the stored settings, so
// any conversion in it applies equally to both sides; the kind decides how the result is written.
struct Param {
  P id;
  Kind kind;
  SInt32 (*value)(const Settings&);
};

// The lambda captures nothing and so converts to the plain function pointer in Param. The cast
// brings fields of different types to one type for the comparison.
#define FIELD(expr) [](const Settings& s) -> SInt32 { return SInt32(expr); }

// Kept apart from the stroke parameters because a difference in this table also calls for the
// build record. The entries are written in table order.
const Param kLeadingParams[] = {
    {P::percent_of_size_slider, Kind::slider, FIELD(s.dab.size_step)},
    {P::base_angle_slider, Kind::slider, FIELD(s.dab.base_angle)},
    {P::thinness_slider, Kind::slider, FIELD(s.dab.thinness)},
    {P::brush_tip, Kind::word, FIELD(s.dab.dab_type)},
    {P::delta_angle_slider, Kind::slider, FIELD(s.dab.angle_range)},
    {P::angle_delta_slider, Kind::slider, FIELD(s.dab.angle_step)},
};

// Differences here do not lead to a build record. Three kinds of entry are not the bare field:
// flags are masked out of stroke_flags, counts go through whole(), and resaturation is inverted,
// so a stored 0x4000 is recorded as 0xBFFF.
const Param kStrokeParams[] = {
    {P::method, Kind::word, FIELD(s.stroke.method)},
    {P::new_brush_model, Kind::flag, FIELD(s.stroke.stroke_flags & kStrokeNewBrushModel)},
    {P::random_grain, Kind::flag, FIELD(s.stroke.stroke_flags & kStrokeRandomGrain)},
    {P::edge_soften, Kind::flag, FIELD(s.stroke.stroke_flags & kStrokeEdgeSoften)},
    {P::penetration_slider, Kind::slider, FIELD(s.stroke.penetration)},
    {P::advance_slider, Kind::slider, FIELD(s.stroke.spacing)},
    {P::min_advance_slider, Kind::slider, FIELD(s.stroke.min_spacing)},
    {P::jitter_slider, Kind::slider, FIELD(s.stroke.jitter)},
    {P::hue_variability_slider, Kind::slider, FIELD(s.stroke.hue_variability)},
    {P::saturation_variability_slider, Kind::slider, FIELD(s.stroke.saturation_variability)},
    {P::value_variability_slider, Kind::slider, FIELD(s.stroke.value_variability)},
    {P::expression_palette_radius, Kind::word, FIELD(s.stroke.expression_size)},
    {P::expression_palette_jitter, Kind::word, FIELD(s.stroke.expression_jitter)},
    {P::clone_jitter_amount_slider, Kind::slider, FIELD(whole(s.stroke.clone_jitter_amount))},
    {P::clone_jitter_time_slider, Kind::slider, FIELD(whole(s.stroke.clone_jitter_time))},
    {P::use_clone_color, Kind::word, FIELD(s.stroke.use_clone_color)},
    {P::expression_palette_penetration, Kind::word, FIELD(s.stroke.expression_penetration)},
    {P::multiple_bristles, Kind::word, FIELD(s.stroke.multiple_bristles)},
    {P::n_multi_slider, Kind::slider, FIELD(whole(s.stroke.multi_stroke_count))},
    {P::expression_palette_color, Kind::word, FIELD(s.stroke.expression_color)},
    {P::resaturation_slider, Kind::slider, FIELD(0xFFFF - s.stroke.resaturation)},
    {P::bleed_slider, Kind::slider, FIELD(s.stroke.bleed)},
    {P::expression_palette_concentration, Kind::word, FIELD(s.stroke.expression_concentration)},
    {P::concentration_slider, Kind::slider, FIELD(s.stroke.concentration)},
    {P::spread_bristles, Kind::word, FIELD(s.stroke.spread_bristles)},
    {P::expression_palette_angle, Kind::word, FIELD(s.stroke.expression_angle)},
    {P::wet_fringe_slider, Kind::slider, FIELD(s.stroke.wet_fringe)},
    {P::contact_slider, Kind::slider, FIELD(s.stroke.contact_angle)},
    {P::expression_palette_resaturation, Kind::word, FIELD(s.stroke.expression_resaturation)},
    {P::expression_palette_bleed, Kind::word, FIELD(s.stroke.expression_bleed)},
    {P::bristle_scale_slider, Kind::slider, FIELD(s.stroke.bristle_scale)},
    {P::turn_angle_slider, Kind::slider, FIELD(s.stroke.turn_angle)},
    {P::post_diffuse_slider, Kind::slider, FIELD(whole(s.stroke.post_diffuse_steps))},
};

#undef FIELD

// Sliders go out as longs and the rest as shorts. A flag arrives as its masked bit, whatever its
// position, and is reduced to 0 or 1 here; a word keeps its low 16 bits.
void record_param(const Param& p, const Settings& live) {
  SInt32 v = p.value(live);
  if (p.kind == Kind::slider) record_long_parameter(p.id, v);
  else if (p.kind == Kind::flag) record_short_parameter(p.id, v ? 1 : 0);
  else record_short_parameter(p.id, SInt16(v));
}

// Records each parameter that differs; answers whether any did.
bool record_differences(const Param* params, size_t n, const Settings& live, const Settings& stored) {
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    // Compares what the accessor yields, not the raw field: two stroke_flags words that differ
    // only in other bits count as equal for a given flag.
    if (params[i].value(live) == params[i].value(stored)) continue;
    record_param(params[i], live);
    any = true;
  }
  return any;
}

// The stored variant of the current Variants item (item 1 when none is current).
bool read_stored_variant(uint8_t* record) {
  // The caller's buffer is left unfilled when the answer is false, so it must not be read then.
  if (brush_library_file < 0 || variant_count <= 0) return false;
  // Items count from 1 and variant_ids from 0: item 3 reads variant_ids[2]. A current_variant of 0
  // or beyond variant_count falls back to item 1.
  SInt16 item = current_variant >= 1 && current_variant <= variant_count ? current_variant : 1;
  // The current resource file is shared by the whole program, so it is put back below whether or
  // not the variant was found.
  SInt16 saved = CurResFile();
  UseResFile(brush_library_file);
  // Get1Resource searches just the current file. If the switch to the library did not take, an
  // unrelated resource with the same type and id could be picked up, hence the check first.
  Handle h = CurResFile() == brush_library_file ? Get1Resource(kVariantType, variant_ids[item - 1]) : nullptr;
  // A purged resource has a null master pointer, and one shorter than the record would make the
  // copy read past its end.
  bool ok = h && *h && GetHandleSize(h) >= kVariantRecordSize;
  if (ok) std::memcpy(record, *h, kVariantRecordSize);
  UseResFile(saved);
  return ok;
}

}  // namespace

// The parameters are written relative to the variant, so the variant record has to come before
// them. When no stored variant can be read there is nothing to compare with, and the parameter
// records are left out.
void record_brush_state() {
  if (!session_hooks_active()) return;
  uint8_t record[kVariantRecordSize];
  bool stored_ok = read_stored_variant(record);
  // Stays an empty name when the stored variant could not be read.
  Str63 variantName = {0};
  if (stored_ok) read_variant_name(record, variantName);
  record_variant(brush_library_name, current_brush_name, variantName);

  if (stored_ok) {
    Settings live{current_dab_block, current_stroke_block};
    Settings stored;
    read_dab_block(record, &stored.dab);
    read_stroke_block(record, &stored.stroke);
    // Random cloning is a stroke flag, but its result starts off dabChanged, so a change in it
    // alone is enough to write the build record.
    const Param randomCloning = {P::random_cloning, Kind::flag,
                                 [](const Settings& s) -> SInt32 { return s.stroke.stroke_flags & kStrokeRandomCloning; }};
    bool dabChanged = record_differences(&randomCloning, 1, live, stored);
    // Each of the two sliders depends on both sizes, so a change in one size records both. If ln
    // min goes from 0 to 0.4 while ln max stays 1.2, the mean moves from 0.6 to 0.8 and the spread
    // from 0.6 to 0.4.
    if (live.dab.min_size != stored.dab.min_size || live.dab.max_size != stored.dab.max_size) {
      record_long_parameter(P::size_slider, size_log_mean(live.dab));
      record_long_parameter(P::plus_or_minus_size_slider, size_log_spread(live.dab));
      dabChanged = true;
    }
    // The |= evaluates the call even when dabChanged is already true; a short-circuiting || would
    // leave these parameters unrecorded.
    dabChanged |= record_differences(kLeadingParams, std::size(kLeadingParams), live, stored);
    // The dab table is to be rebuilt from the values above.
    if (dabChanged) record_short_parameter(P::build, 0);
    // The answer is dropped on purpose of the split between the tables: stroke values follow the
    // build record and do not cause one.
    record_differences(kStrokeParams, std::size(kStrokeParams), live, stored);
  }

  // Paper and portfolio do not depend on the variant and are recorded even when it could not be
  // read.
  record_texture(paper_library_name, current_paper_name);
  record_short_parameter(P::grain_inverted, paper_inverted ? 1 : 0);
  record_long_parameter(P::scale_slider, paper_scale);
  Str255 portfolio;
  get_floater_library_name(portfolio);
  record_portfolio_change(portfolio);
}
