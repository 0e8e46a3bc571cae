// The pointer's movement during a painting-tool interaction turned into the
// points the stroke engine paints along: freehand strokes (samples accepted
// by time or distance, the middle of each three smoothed), straight lines
// from an anchor with an exclusive-or rubber band, and stroke playback clicks.
#pragma once
#include "picture/picture_globals.h"
#include "platform/base/mactypes.h"
#include "brush/stroke_point.h"

struct EventRecord;

extern Boolean brush_stroke_active;  // an interaction is running
extern Boolean stroke_source_mode;   // stroke playback mode: clicks paint the recorded stroke
extern Boolean straight_line_mode;
extern Boolean line_anchor_set;
extern Boolean rubber_band_shown;
extern Boolean line_marker_shown;
extern Point line_anchor_window_point;
extern Point line_end_window_point;
extern FixedPoint line_first_point;  // picture point of the run's first anchor (the marker)

// The newest accepted points of a freehand stroke, window coordinates in 16.16.
constexpr SInt32 kInputRingEntries = 4;
extern StrokePoint input_point_ring[kInputRingEntries];
extern SInt32 input_ring_write;
extern SInt32 input_ring_count;  // points stored since the mouse-down
extern Point input_last_accepted;  // rounded window point
extern SInt32 input_last_accepted_time;
extern Boolean input_sample_accepted;

constexpr SInt32 input_accept_ticks = 3;
constexpr SInt32 input_accept_distance2 = 10;   // squared window pixels
constexpr Fixed input_smooth_limit = 5 << 16;   // window pixels

// Mouse-down in the canvas (event->where in window coordinates). True when an
// interaction has begun: the caller turns idle time on, calls
// track_brush_stroke on each null event while brush_stroke_active and
// end_brush_stroke at the mouse-up.
Boolean begin_brush_stroke(const EventRecord* event);
// One idle step; event->where in global coordinates.
void track_brush_stroke(const EventRecord* event);
void end_brush_stroke(const EventRecord* event);
// Enter in straight-line mode with an anchor: paints back to the first point.
void finish_straight_line(const EventRecord* event);
// Erases the anchor marker (through an update) and forgets the anchor.
void clear_straight_line_marker();
// Moves end so that the line from anchor is horizontal, vertical or diagonal.
void constrain_to_45_degrees(Point anchor, Point* end);
