// Placing one dab: the expression sources pick size and angle from the dab
// table, jitter moves it, the colour is decided (clone colour, variability,
// two-colour mix, resaturation toward the carried colour, bleed of the colour
// under the brush), penetration and concentration are prescaled, the
// sub-pixel phase picks the mask and the brush method's routine paints it.
#pragma once
#include "brush/expression_sources.h"
#include "platform/base/mactypes.h"
#include "brush/stroke_point.h"

struct DabRecord;

// point in target coordinates; (ux, uy) the unit direction (0, 0 for the first dab).
void place_dab(const StrokePoint& point, Fixed speed, Fixed ux, Fixed uy);
// One dab outside a stroke into stroke_target; *rect gets its rectangle.
void paint_dab_at_point(const StrokePoint& point, Rect* rect, Fixed size_fraction, Fixed angle_fraction,
                        Boolean angle_given);
// Union of every mask of the current dab table, relative to the dab position.
void dab_mask_bounds(Rect* rect);

// The pieces of place_dab that other painters share.
// The table entry for a size and angle fraction (0 .. 1.0); none without a table.
DabRecord* dab_record_for(Fixed size_fraction, Fixed angle_fraction);
// Whole-pixel position, mask and rectangle of a dab at (x, y) in 16.16.
struct DabPlace {
  SInt32 v = 0, h = 0;
  Handle mask = nullptr;
  Rect rect = {0, 0, 0, 0};
};
Boolean dab_place_for(const DabRecord* record, Fixed x, Fixed y, DabPlace* place);
// The mix of primary_color_rgb and secondary_color_rgb by e (1.0 all primary),
// through the printable mapping when it is on.
UInt32 two_colour_mix(Fixed e);
// The colour variability applied to an HLS colour (0xHHSSLL00): answers 0x00RRGGBB.
UInt32 vary_hls_colour(UInt32 hls);
