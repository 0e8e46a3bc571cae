// The expression sources a brush parameter can follow: each gives a value
// from 0 to 1.0 for the dab being placed.
#pragma once
#include "brush/brush_settings.h"
#include "platform/base/mactypes.h"
#include "brush/stroke_point.h"

constexpr ExpressionSource kExpressionVelocity = 2;
constexpr ExpressionSource kExpressionDirection = 3;
constexpr ExpressionSource kExpressionPressure = 4;
constexpr ExpressionSource kExpressionTilt = 5;
constexpr ExpressionSource kExpressionBearing = 6;
constexpr ExpressionSource kExpressionCloneLuminance = 7;
constexpr ExpressionSource kExpressionRandom = 8;

extern Fixed velocity_scale;              // 36.0 pixels per tick
extern Fixed velocity_power;              // 0.84
extern Fixed velocity_expression_memory;  // last velocity value, 0 at each path start

// True for the sources that give a value; stored records may hold others
// (0 in older variants), which act as none.
inline bool expression_source_known(ExpressionSource s) { return s >= 1 && s <= 8; }

// (ux, uy) the unit direction of the segment; point in target coordinates.
Fixed expression_value(ExpressionSource source, Fixed speed, Fixed ux, Fixed uy, const StrokePoint& point);
// The same for the dab angle: direction and bearing repeat every half turn.
Fixed angle_expression_value(ExpressionSource source, Fixed speed, Fixed ux, Fixed uy, const StrokePoint& point);
// The clone source's luminance at the point (0 .. 0xFFFF), 1.0 without a clone source.
Fixed clone_luminance_value(const StrokePoint& point);
