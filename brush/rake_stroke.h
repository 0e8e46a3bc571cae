// The bristle model: a stroke painted by a rake of bristles laid across the
// path, those on the contact side of the ring touching the paper.
#pragma once
#include "platform/base/mactypes.h"
#include "brush/stroke_point.h"

extern Fixed bristle_rotation;        // 16.16 radians, -pi .. pi: how far the ring turned
extern Fixed bristle_last_direction;  // 16.16 radians
extern StrokePoint bristle_last_point;

void begin_rake_stroke(const StrokePoint& point);
// direction: 16.16 radians of the segment (FixATan2).
void advance_rake_stroke(const StrokePoint& point, Fixed direction);

// The factor k (a Fract) a bristle's place on the ring is scaled by: the arc
// in contact narrows with pressure, unless the ring widens instead.
Fixed rake_contact_scale(Fixed pressure);
// A scaled place within -pi / 2 .. pi / 2 touches the paper.
Boolean bristle_in_contact(Fixed scaled);
