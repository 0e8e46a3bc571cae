// Row kernels: per tile, clip a dab mask's run-length rows to the tile and
// hand each run's pixels, coverage and extra inputs (grain, clone source)
// with the dab's context to current_span_routine.
#pragma once
#include "brush/span_context.h"
#include "platform/base/mactypes.h"

void row_kernel_plain(const UInt8* mask, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32* picture_tile,
                      SInt32 tile_left, SInt32 tile_top, const SpanContext& ctx);
void row_kernel_grain(const UInt8* mask, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32* picture_tile,
                      SInt32 tile_left, SInt32 tile_top, const SpanContext& ctx);
void row_kernel_clone(const UInt8* mask, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32* picture_tile,
                      SInt32 tile_left, SInt32 tile_top, const SpanContext& ctx);
void row_kernel_clone_grain(const UInt8* mask, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32* picture_tile,
                            SInt32 tile_left, SInt32 tile_top, const SpanContext& ctx);
// Method 18: each pixel from the clone source behind it along the dab angle.
void row_kernel_clone_smear(const UInt8* mask, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32* picture_tile,
                            SInt32 tile_left, SInt32 tile_top, const SpanContext& ctx);
// `tile` is the wet tile, `picture_tile` the picture tile under it.
void row_kernel_wet(const UInt8* mask, SInt32 dv, SInt32 dh, UInt32* tile, const UInt32* picture_tile,
                    SInt32 tile_left, SInt32 tile_top, const SpanContext& ctx);

// count grain bytes for picture cell (row, column) onward, shifted by the
// dab's grain offset; a pointer into the grain table when the run fits its
// extended row, else `scratch` (at least count bytes) filled with wrapping.
const UInt8* dab_grain_run(SInt32 row, SInt32 column, SInt32 count, UInt8* scratch);
