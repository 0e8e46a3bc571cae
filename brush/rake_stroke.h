// The bristle model: a stroke painted by many bristles around the path.
#pragma once
#include "platform/base/mactypes.h"
#include "brush/stroke_point.h"

void begin_rake_stroke(const StrokePoint& point);
void advance_rake_stroke(const StrokePoint& point, Fixed direction);
