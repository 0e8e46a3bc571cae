// The sample stroke pad's recording of the stroke drawn on it.
#pragma once
#include "platform/base/mactypes.h"
#include "brush/stroke_point.h"

void reset_sample_stroke();
void append_sample_stroke_point(const StrokePoint& point);
void end_sample_stroke();
