// Span routines: the innermost loops of painting. Each changes one run of
// pixels of one tile row by one brush method in one mask state (plain, by
// the mask, by the inverse mask); the mask-channel routines serve every
// state. Pixels are 0xMMRRGGBB; unless a routine says otherwise the top byte
// is kept. The dab's colours, amounts and wet mark come in one SpanContext
// the dab applicator fills; only the density tables are read directly.
#pragma once
#include "brush/span_context.h"
#include "platform/base/mactypes.h"

using SpanPlain = void (*)(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
using SpanGrain = void (*)(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
using SpanClone = void (*)(UInt32* pixels, const UInt8* coverage, const UInt32* source, SInt32 count, const SpanContext& ctx);
using SpanCloneGrain = void (*)(UInt32* pixels, const UInt8* coverage, const UInt32* source, const UInt8* grain,
                                SInt32 count, const SpanContext& ctx);
// Wet routines change the wet pixels; the picture pixels under them only
// give the mask factor.
using SpanWet = void (*)(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain,
                         SInt32 count, const SpanContext& ctx);

// The ramp of method 16 (256 colours), none until first made; the dab
// applicators hand it to the spans in their context.
extern UInt32* colour_ramp;

// The three states of one method stand together in the order plain, by the mask, by the inverse
// mask. They share the SpanPlain form, so one pointer can hold whichever state a dab calls for. A
// new parameter has to go into all three and the alias, or assigning them stops compiling.
void span_cover_colour(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_cover_colour_by_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_cover_colour_by_inverse_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);

void span_cover_colour_dab(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_cover_colour_dab_by_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_cover_colour_dab_by_inverse_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);

// Penetration and concentration aren't parameters but come in ctx, which dab_span_context copies
// from dab_span_params. One context kept for a whole dab therefore gives each of its runs the same
// amounts, even if the globals move on.
void span_build_colour_dab(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_build_colour_dab_by_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_build_colour_dab_by_inverse_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);

// The SpanGrain form puts coverage before grain. Both are const UInt8 pointers, so a call with the
// two swapped still compiles and has to be caught by eye.
void span_cover_colour_grain(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_colour_grain_by_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_colour_grain_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

// Pointer steps differ in bytes: moving on by 8 elements takes pixels 32 bytes along but coverage
// and grain 8 each, so an offset in bytes can't be shared between them.
void span_cover_colour_dab_grain(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_colour_dab_grain_by_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_colour_dab_grain_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

void span_build_colour_dab_grain(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_build_colour_dab_grain_by_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_build_colour_dab_grain_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

void span_set_colour_grain(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_set_colour_grain_by_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_set_colour_grain_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

// No threshold comes as a parameter, so a caller can't vary it from run to run through the call
// itself.
void span_cover_colour_grain_threshold(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_colour_grain_threshold_by_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_colour_grain_threshold_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

void span_build_colour_grain_threshold(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_build_colour_grain_threshold_by_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_build_colour_grain_threshold_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

// Unlike the two threshold trios above, this one takes no grain and has the SpanPlain form, so a
// SpanGrain pointer can't hold it.
void span_build_colour_threshold(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_build_colour_threshold_by_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_build_colour_threshold_by_inverse_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);

// In the SpanClone form source stands where SpanGrain has grain. It is a run of UInt32 and not
// UInt8, so mixing up the two forms fails to compile. The const keeps a routine from writing back
// to the source.
void span_cover_source_dab(UInt32* pixels, const UInt8* coverage, const UInt32* source, SInt32 count, const SpanContext& ctx);
void span_cover_source_dab_by_mask(UInt32* pixels, const UInt8* coverage, const UInt32* source, SInt32 count, const SpanContext& ctx);
void span_cover_source_dab_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt32* source, SInt32 count, const SpanContext& ctx);

// With both extras source comes third and grain fourth, so grain isn't where SpanGrain has it.
void span_cover_source_dab_grain(UInt32* pixels, const UInt8* coverage, const UInt32* source, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_source_dab_grain_by_mask(UInt32* pixels, const UInt8* coverage, const UInt32* source, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_source_dab_grain_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt32* source, const UInt8* grain, SInt32 count, const SpanContext& ctx);

// Pixels and source differ in type by the const alone, so two writable buffers passed in the wrong
// order still compile.
void span_cover_source(UInt32* pixels, const UInt8* coverage, const UInt32* source, SInt32 count, const SpanContext& ctx);
void span_cover_source_by_mask(UInt32* pixels, const UInt8* coverage, const UInt32* source, SInt32 count, const SpanContext& ctx);
void span_cover_source_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt32* source, SInt32 count, const SpanContext& ctx);

void span_cover_source_grain_threshold(UInt32* pixels, const UInt8* coverage, const UInt32* source, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_source_grain_threshold_by_mask(UInt32* pixels, const UInt8* coverage, const UInt32* source, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_cover_source_grain_threshold_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt32* source, const UInt8* grain, SInt32 count, const SpanContext& ctx);

// ctx.paper_colour is the paper of the picture that was current when the context was filled, or
// white (0x00FFFFFF) if there was none. Its top byte is clear, so it brings no mask value of its
// own into a pixel.
void span_cover_paper_colour_dab(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_cover_paper_colour_dab_by_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_cover_paper_colour_dab_by_inverse_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);

// ctx.ramp is a copy of the colour_ramp pointer and null until the ramp is first made. The ramp
// has to exist before dab_span_context runs; making it afterwards leaves that context with null.
// The last index is 255.
void span_cover_ramp_colour_dab(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_cover_ramp_colour_dab_by_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_cover_ramp_colour_dab_by_inverse_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);

// Lighten and darken share one form, and no sign or flag in the parameters tells them apart: the
// direction is settled by which function is picked.
void span_lighten_dab(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_lighten_dab_by_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_lighten_dab_by_inverse_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);

void span_darken_dab(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_darken_dab_by_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_darken_dab_by_inverse_mask(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);

void span_build_colour_grain_set(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_build_colour_grain_set_by_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_build_colour_grain_set_by_inverse_mask(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

// The mask factor comes from picture while the paint goes to wet, so both runs have to start at
// the same place in the row; otherwise a neighbouring pixel's mask would steer the paint.
void span_wet_cover_grain(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
// By the mask, picture supplies the factor. The plain state above has no factor to take and has
// the pointer for the sake of the shared form.
void span_wet_cover_grain_by_mask(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_wet_cover_grain_by_inverse_mask(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

// Grain is in the parameters though the name doesn't speak of it: the wet routines have the one
// SpanWet form, so a caller passes it here too.
void span_wet_lighten_dab(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_wet_lighten_dab_by_mask(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_wet_lighten_dab_by_inverse_mask(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

// ctx.wet_mark is 0x02 when the dab's wet paint is fixed at once and 0 by default. It is one value
// per context, so a run can't mix the two.
void span_wet_build_grain(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_wet_build_grain_by_mask(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_wet_build_grain_by_inverse_mask(UInt32* wet, const UInt32* picture, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);

// One routine serves all three states, so a choice made by state has to give the same pointer each
// time. The mask is a pixel's top byte: 0x80FFFFFF holds mask 0x80 over white.
void span_mask_channel_dab(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
void span_mask_channel(UInt32* pixels, const UInt8* coverage, SInt32 count, const SpanContext& ctx);
// From here on the mask-channel routines take grain and need a SpanGrain pointer, where the two
// above need a SpanPlain one.
void span_mask_channel_grain_threshold(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_mask_channel_grain_set(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
void span_mask_channel_dab_grain(UInt32* pixels, const UInt8* coverage, const UInt8* grain, SInt32 count, const SpanContext& ctx);
