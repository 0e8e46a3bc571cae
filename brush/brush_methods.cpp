#include "brush/brush_methods.h"

#include "brush/brush_settings.h"
#include "brush/brush_variant.h"
#include "brush/dab_apply.h"
#include "brush/row_kernels.h"
#include "color/model/painting_colours.h"
#include "color/model/colour_maths.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"

DabRoutine current_dab_routine = nullptr;
RowKernel current_row_kernel = nullptr;
SpanRoutines current_span_routine;
MaskState selected_mask_state = kMaskPlain;

namespace {

// One routine in the field of its form.
constexpr SpanRoutines routines(SpanPlain f) { SpanRoutines r; r.plain = f; return r; }
constexpr SpanRoutines routines(SpanGrain f) { SpanRoutines r; r.grain = f; return r; }
constexpr SpanRoutines routines(SpanClone f) { SpanRoutines r; r.clone = f; return r; }
constexpr SpanRoutines routines(SpanCloneGrain f) { SpanRoutines r; r.clone_grain = f; return r; }
constexpr SpanRoutines routines(SpanWet f) { SpanRoutines r; r.wet = f; return r; }

// One method: its applicator, kernel and its span routines by mask state.
struct MethodEntry {
  DabRoutine dab;
  RowKernel kernel;
  bool has_spans;
  SpanRoutines spans[3];
};

#define VX_SPANS(name) true, {routines(&name), routines(&name##_by_mask), routines(&name##_by_inverse_mask)}
#define VX_SAME(name) true, {routines(&name), routines(&name), routines(&name)}
#define VX_NONE false, {}

const MethodEntry kMethods[32] = {
    /* 1 */ {apply_dab, row_kernel_plain, VX_SPANS(span_cover_colour)},
    /* 2 */ {apply_dab, row_kernel_plain, VX_SPANS(span_cover_colour_dab)},
    /* 3 */ {apply_dab, row_kernel_plain, VX_SPANS(span_build_colour_dab)},
    /* 4 */ {apply_dab, row_kernel_grain, VX_SPANS(span_cover_colour_grain)},
    /* 5 */ {apply_dab, row_kernel_grain, VX_SPANS(span_cover_colour_dab_grain)},
    /* 6 */ {apply_dab, row_kernel_grain, VX_SPANS(span_build_colour_dab_grain)},
    /* 7 */ {apply_dab, row_kernel_grain, VX_SPANS(span_set_colour_grain)},
    /* 8 */ {apply_dab, row_kernel_grain, VX_SPANS(span_cover_colour_grain_threshold)},
    /* 9 */ {apply_dab, row_kernel_grain, VX_SPANS(span_build_colour_grain_threshold)},
    /* 10 */ {apply_dab, row_kernel_plain, VX_SPANS(span_build_colour_threshold)},
    /* 11 */ {apply_clone_dab, row_kernel_clone, VX_SPANS(span_cover_source_dab)},
    /* 12 */ {apply_clone_dab, row_kernel_clone_grain, VX_SPANS(span_cover_source_dab_grain)},
    /* 13 */ {apply_clone_dab, row_kernel_clone, VX_SPANS(span_cover_source)},
    /* 14 */ {apply_clone_dab, row_kernel_clone_grain, VX_SPANS(span_cover_source_grain_threshold)},
    /* 15 */ {apply_dab, row_kernel_plain, VX_SPANS(span_cover_paper_colour_dab)},
    /* 16 */ {apply_dab, row_kernel_plain, VX_SPANS(span_cover_ramp_colour_dab)},
    /* 17 */ {apply_smear_dab, nullptr, VX_NONE},
    /* 18 */ {apply_clone_dab, row_kernel_clone_smear, VX_NONE},
    /* 19 */ {apply_dab, row_kernel_plain, VX_SPANS(span_lighten_dab)},
    /* 20 */ {apply_dab, row_kernel_plain, VX_SPANS(span_darken_dab)},
    /* 21 */ {apply_dab, row_kernel_grain, VX_SPANS(span_build_colour_grain_set)},
    /* 22 */ {apply_wet_dab, row_kernel_wet, VX_SPANS(span_wet_cover_grain)},
    /* 23 */ {apply_wet_dab, row_kernel_wet, VX_SPANS(span_wet_lighten_dab)},
    /* 24 */ {apply_wet_dab, row_kernel_wet, VX_SPANS(span_wet_build_grain)},
    /* 25 */ {apply_smear_dab, nullptr, VX_NONE},
    /* 26 */ {apply_smear_dab, nullptr, VX_NONE},
    /* 27 */ {apply_smear_dab, nullptr, VX_NONE},
    /* 28 */ {apply_dab, row_kernel_plain, VX_SAME(span_mask_channel_dab)},
    /* 29 */ {apply_dab, row_kernel_plain, VX_SAME(span_mask_channel)},
    /* 30 */ {apply_dab, row_kernel_grain, VX_SAME(span_mask_channel_grain_threshold)},
    /* 31 */ {apply_dab, row_kernel_grain, VX_SAME(span_mask_channel_grain_set)},
    /* 32 */ {apply_dab, row_kernel_grain, VX_SAME(span_mask_channel_dab_grain)},
};

#undef VX_SPANS
#undef VX_SAME
#undef VX_NONE

}  // namespace

SpanRoutines method_span_routines(BrushMethod m, MaskState s) {
  if (m < kFirstBrushMethod || m > kLastBrushMethod || s < kMaskPlain || s > kMaskOutside) return {};
  return kMethods[m - 1].spans[s];
}

MaskState picture_mask_state(const PictureRecord* picture) {
  if (!picture || !picture->mask_limit_on) return kMaskPlain;
  return picture->mask_limit_outside ? kMaskOutside : kMaskLimit;
}

void select_dab_method() {
  BrushStrokeSettings& s = current_stroke_block;
  if (s.stroke_version == 0) upgrade_version0_method(&s);
  s.wet_paint = method_is_wet(s.method) ? 1 : 0;
  const MaskState state = picture_mask_state(current_picture);
  if (s.method < kFirstBrushMethod || s.method > kLastBrushMethod) return;
  const MethodEntry& e = kMethods[s.method - 1];
  selected_mask_state = state;
  current_dab_routine = e.dab;
  if (e.kernel) current_row_kernel = e.kernel;
  if (e.has_spans) current_span_routine = e.spans[state];  // else the previous stays; nothing calls it
  if (s.method == 16) build_colour_ramp();
}

void build_colour_ramp() {
  if (!colour_ramp) {
    colour_ramp = reinterpret_cast<UInt32*>(NewPtr(256 * sizeof(UInt32)));
    if (!colour_ramp) return;
  }
  for (int i = 0; i < 256; ++i) {
    const UInt16 w = i == 255 ? 0xFFFF : UInt16((UInt32(i) << 16) / 255);
    colour_ramp[i] = blend_pixels(secondary_color, primary_color, w) & 0x00FFFFFFu;
  }
}
