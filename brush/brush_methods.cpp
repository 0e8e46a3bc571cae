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
SpanRoutine current_span_routine = {nullptr};
MaskState selected_mask_state = kMaskPlain;

namespace {

enum Kind : int { kSpanNone, kSpanPlain, kSpanGrain, kSpanClone, kSpanCloneGrain, kSpanWet };

// One method: its applicator, kernel and its span routines by mask state.
struct MethodEntry {
  DabRoutine dab;
  RowKernel kernel;
  Kind kind;
  void* spans[3];
};

#define VX_SPANS(name) {reinterpret_cast<void*>(&name), reinterpret_cast<void*>(&name##_by_mask), \
                        reinterpret_cast<void*>(&name##_by_inverse_mask)}
#define VX_SAME(name) {reinterpret_cast<void*>(&name), reinterpret_cast<void*>(&name), reinterpret_cast<void*>(&name)}
#define VX_NONE {nullptr, nullptr, nullptr}

const MethodEntry kMethods[32] = {
    /* 1 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SPANS(span_cover_colour)},
    /* 2 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SPANS(span_cover_colour_dab)},
    /* 3 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SPANS(span_build_colour_dab)},
    /* 4 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SPANS(span_cover_colour_grain)},
    /* 5 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SPANS(span_cover_colour_dab_grain)},
    /* 6 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SPANS(span_build_colour_dab_grain)},
    /* 7 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SPANS(span_set_colour_grain)},
    /* 8 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SPANS(span_cover_colour_grain_threshold)},
    /* 9 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SPANS(span_build_colour_grain_threshold)},
    /* 10 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SPANS(span_build_colour_threshold)},
    /* 11 */ {apply_clone_dab, row_kernel_clone, kSpanClone, VX_SPANS(span_cover_source_dab)},
    /* 12 */ {apply_clone_dab, row_kernel_clone_grain, kSpanCloneGrain, VX_SPANS(span_cover_source_dab_grain)},
    /* 13 */ {apply_clone_dab, row_kernel_clone, kSpanClone, VX_SPANS(span_cover_source)},
    /* 14 */ {apply_clone_dab, row_kernel_clone_grain, kSpanCloneGrain, VX_SPANS(span_cover_source_grain_threshold)},
    /* 15 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SPANS(span_cover_paper_colour_dab)},
    /* 16 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SPANS(span_cover_ramp_colour_dab)},
    /* 17 */ {apply_smear_dab, nullptr, kSpanNone, VX_NONE},
    /* 18 */ {apply_clone_dab, row_kernel_clone_smear, kSpanNone, VX_NONE},
    /* 19 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SPANS(span_lighten_dab)},
    /* 20 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SPANS(span_darken_dab)},
    /* 21 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SPANS(span_build_colour_grain_set)},
    /* 22 */ {apply_wet_dab, row_kernel_wet, kSpanWet, VX_SPANS(span_wet_cover_grain)},
    /* 23 */ {apply_wet_dab, row_kernel_wet, kSpanWet, VX_SPANS(span_wet_lighten_dab)},
    /* 24 */ {apply_wet_dab, row_kernel_wet, kSpanWet, VX_SPANS(span_wet_build_grain)},
    /* 25 */ {apply_smear_dab, nullptr, kSpanNone, VX_NONE},
    /* 26 */ {apply_smear_dab, nullptr, kSpanNone, VX_NONE},
    /* 27 */ {apply_smear_dab, nullptr, kSpanNone, VX_NONE},
    /* 28 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SAME(span_mask_channel_dab)},
    /* 29 */ {apply_dab, row_kernel_plain, kSpanPlain, VX_SAME(span_mask_channel)},
    /* 30 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SAME(span_mask_channel_grain_threshold)},
    /* 31 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SAME(span_mask_channel_grain_set)},
    /* 32 */ {apply_dab, row_kernel_grain, kSpanGrain, VX_SAME(span_mask_channel_dab_grain)},
};

void set_span(Kind kind, void* p) {
  switch (kind) {
    case kSpanPlain: current_span_routine.plain = reinterpret_cast<SpanPlain>(p); break;
    case kSpanGrain: current_span_routine.grain = reinterpret_cast<SpanGrain>(p); break;
    case kSpanClone: current_span_routine.clone = reinterpret_cast<SpanClone>(p); break;
    case kSpanCloneGrain: current_span_routine.clone_grain = reinterpret_cast<SpanCloneGrain>(p); break;
    case kSpanWet: current_span_routine.wet = reinterpret_cast<SpanWet>(p); break;
    case kSpanNone: break;  // the previous routine stays; nothing calls it
  }
}

}  // namespace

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
  set_span(e.kind, e.spans[state]);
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
