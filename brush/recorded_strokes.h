// Recorded strokes and multiple strokes: the stroke buffer holds the points
// of one stroke for Record Stroke and playback, and the copies painted at
// the end of a multiple-stroke stroke.
#pragma once
#include "picture/picture_globals.h"
#include "platform/base/mactypes.h"
#include "brush/stroke_point.h"

extern Boolean stroke_mode_pending;  // the next stroke is to be recorded
// The copy being painted.
extern FixedPoint copy_offset;  // where the buffered stroke is placed
extern FixedPoint copy_jitter;  // in units of the dab size
extern UInt32 copy_colour;

// Start-up: the point buffer. Failure: message 11 and the program ends.
void alloc_stroke_points();
void clear_stroke_buffer();
// How many points the stroke buffer holds.
SInt32 stroke_buffer_point_count();
void append_stroke_buffer(const StrokePoint& point);
void buffered_stroke_centre();
// Paints the recorded stroke at a picture point, centred on it or starting at it.
void paint_buffered_stroke(FixedPoint point, Boolean centred);
// Paints multi_stroke_count copies of the buffer placed at (x, y).
void paint_multiple_strokes(Fixed x, Fixed y);
