// The brush size palette's preview of the current dab's outline at the
// current view scale: black inside, grey across the rim (two sizes: grey
// between the smallest and the largest dab), white outside.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/brush_variant_blocks.h"

// The view scale of a zoom level as a fraction (1/2 .. 12).
struct PreviewScale {
  int numerator, denominator;
};
PreviewScale dab_preview_scale(SInt16 zoom_level);
// Fills width x height pixels (0x00RRGGBB rows of row_pixels) with the
// preview of block at that zoom level.
void build_dab_preview(UInt32* pixels, int width, int height, int row_pixels, const BrushDabSettings& block,
                       SInt16 zoom_level);
// Remakes the palette's preview when its settings or the zoom changed and
// copies it into the preview item; nothing while the palette is hidden.
void draw_dab_preview();
