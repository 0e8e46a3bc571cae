// Recorded strokes and multiple strokes: the stroke buffer holds the points
// of one stroke for Record Stroke and playback, and the copies painted at
// the end of a multiple-stroke stroke.
#pragma once
#include "picture/picture_globals.h"
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "brush/stroke_point.h"

constexpr SInt32 kStrokeBufferPoints = 400;

extern Boolean stroke_mode_pending;  // the next stroke is to be recorded
// The copy being painted.
extern FixedPoint copy_offset;  // where the buffered stroke is placed
extern FixedPoint copy_jitter;  // in units of the dab size
extern UInt32 copy_colour;

// The buffer after centring: its bounding box relative to the centre and
// minus the first point's centred position (16.16).
struct StrokeExtent {
  Fixed left = 0, top = 0, right = 0, bottom = 0;
};
extern StrokeExtent stroke_buffer_extent;
extern FixedPoint stroke_buffer_start;

// Start-up: the point buffer; false without memory (the caller ends the program).
Boolean alloc_stroke_points();
void clear_stroke_buffer();
// How many points the stroke buffer holds.
SInt32 stroke_buffer_point_count();
const StrokePoint* stroke_buffer_points();
// Points after the 400th are ignored.
void append_stroke_buffer(const StrokePoint& point);
void buffered_stroke_centre();
// true: every point and the extent move so that the first point lies at the
// origin; false: they move back.
void offset_buffered_stroke(Boolean to_first);
// What the centred stroke covers, in whole pixels relative to where it is placed.
void stroke_dirty_rect(Rect* rect);
// Replays the buffer once at (x, y) with that jitter and colour.
void paint_stroke_copy(Fixed x, Fixed y, Fixed jitter_x, Fixed jitter_y, UInt32 colour);
// Paints the recorded stroke at a picture point, centred on it or starting at it.
void paint_buffered_stroke(FixedPoint point, Boolean centred);
// Paints multi_stroke_count copies of the buffer placed at (x, y).
void paint_multiple_strokes(Fixed x, Fixed y);

// One copy of a multiple stroke: a random direction and distance (scaled
// by the jitter) and its colour, the base HLS colour (0xHHSSLL00) varied by
// the colour variabilities, or `plain` without variability.
struct StrokeCopy {
  FixedPoint jitter;
  UInt32 colour;
};
StrokeCopy next_stroke_copy(UInt32 base_hls, UInt32 plain, Boolean cloning);
// The settings' copy count within 2..30.
SInt16 multi_stroke_copies();
