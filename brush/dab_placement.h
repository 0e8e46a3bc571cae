// Placing one dab: the expression sources pick size and angle from the dab
// table, jitter moves it, the colour is decided (clone colour, variability,
// two-colour mix, resaturation toward the carried colour, bleed of the colour
// under the brush), penetration and concentration are prescaled, the
// sub-pixel phase picks the mask and the brush method's routine paints it.
#pragma once
#include "platform/base/mactypes.h"
#include "session/session_stream.h"  // StrokePoint

struct PictureRecord;

extern Fixed velocity_scale;              // 36.0
extern Fixed velocity_power;              // 0.84
extern Fixed velocity_expression_memory;  // last velocity value, 0 at each path start

// Expression sources.
enum : SInt16 {
  kExpressionNone = 1,
  kExpressionVelocity = 2,
  kExpressionDirection = 3,
  kExpressionPressure = 4,
  kExpressionTilt = 5,
  kExpressionBearing = 6,
  kExpressionCloneLuminance = 7,
  kExpressionRandom = 8,
};

// Values in 0 .. 1.0; sources outside 1 .. 8 act as "none".
Fixed expression_value(SInt16 source, Fixed speed, Fixed ux, Fixed uy, const StrokePoint& point);
Fixed angle_expression_value(SInt16 source, Fixed speed, Fixed ux, Fixed uy, const StrokePoint& point);

// point in target coordinates; (ux, uy) the unit direction (0, 0 for the first dab).
void place_dab(const StrokePoint& point, Fixed speed, Fixed ux, Fixed uy);
// One dab outside a stroke into stroke_target; *rect gets its rectangle.
void paint_dab_at_point(const StrokePoint& point, Rect* rect, Fixed size_fraction, Fixed angle_fraction,
                        Boolean angle_given);
// Union of every mask of the current dab table, relative to the dab position.
void dab_mask_bounds(Rect* rect);
