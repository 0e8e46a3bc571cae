// The stroke engine: a sequence of points in picture coordinates becomes dabs.
// It picks the target (the picture or its current floater), begins the undo
// level on it, reports each point to the session recorder, buffers recorded
// strokes, lays a dab at every spacing step along the path, redraws while the
// stroke is drawn and runs the end-of-stroke work.
#pragma once
#include "platform/base/mactypes.h"
#include "brush/stroke_point.h"

struct PictureRecord;

// A rectangle with an "empty" flag, in target coordinates.
struct StrokeRect {
  Rect r = {0, 0, 0, 0};
  Boolean empty = true;
};

extern PictureRecord* stroke_target;
extern Point stroke_target_offset;  // picture + offset = target coordinates
extern Boolean stroke_buffering;
extern Boolean stroke_buffer_only;
extern Boolean stroke_live_redraw;
extern UInt32 stroke_colour;               // 0x00RRGGBB carried along the stroke
extern UInt32 stroke_clone_colour;
extern UInt32 stroke_clone_colour_hls;
extern StrokeRect stroke_rect;             // every dab of the stroke
extern StrokeRect stroke_redraw_rect;      // dabs not yet redrawn
extern StrokeRect stroke_painted_rect;     // everything redrawn since the last stroke ended
extern SInt32 stroke_dabs_since_redraw;
extern UInt32 stroke_last_redraw_tick;

extern StrokePoint dab_path_point;
extern SInt32 dab_path_time;
extern Fixed dab_path_speed;
extern Fixed dab_path_residual;
extern Boolean dab_path_started;        // the first segment has set the residual
extern Fixed dab_footprint_matrix[4];

// The smallest step between two dabs whatever the settings say, so a path
// always advances.
constexpr Fixed kMinimumDabStep = 0x1000;  // 1/16 pixel

void begin_stroke(StrokePoint* point);
void continue_stroke(StrokePoint* point);
void end_stroke();
void start_dab_path(const StrokePoint& point);
void advance_dab_path(const StrokePoint& point);

// Dab bookkeeping after each dab, R in target coordinates; the canvas is
// redrawn after more than `redraw_after` dabs or 5 ticks.
void note_dab_rect(const Rect& r, SInt32 redraw_after = 7);
// The distance between dabs along the unit direction (ux, uy) per unit of
// dab size (dab_footprint_matrix and the spacing), and the step it gives
// for a dab of `size`, never below min_spacing or kMinimumDabStep.
Fixed dab_footprint(Fixed ux, Fixed uy);
Fixed dab_step(Fixed footprint, Fixed size);
// Redraws stroke_redraw_rect (moved into picture coordinates) and adds it to
// stroke_painted_rect.
void redraw_stroke_rect();
// Set while a command that saved its whole area for undo paints strokes:
// they then begin no level of their own.
extern Boolean stroke_undo_held;
// Begins the undo level of a stroke on stroke_target (the floater's own when
// it is the current floater; mask-only for the mask methods).
void begin_stroke_undo();
// The target's pixel under a point, read from the wet layer when painting wet.
UInt32 stroke_target_pixel(const StrokePoint& point);
// After a wet stroke: post-diffusion over stroke_painted_rect, then the wet
// rectangle clamped.
void finish_wet_stroke(PictureRecord* target);
