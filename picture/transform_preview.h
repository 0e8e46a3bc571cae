// The XOR previews of the transform dialogs: handle squares and the outline
// through four corners over the picture's window, and the angle helpers the
// rotating drags measure with.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "picture/picture_globals.h"

struct PictureRecord;

struct PicturePoint {
  double x = 0, y = 0;
};

// Doubles through the Toolbox's fixed-point routines (arguments to 16.16 first).
double fixed_atan2(double dy, double dx);
double fixed_sin(double angle);
double fixed_cos(double angle);

// Inverts the 5 x 5 square around the rounded 16.16 window point.
void invert_distort_handle(FixedPoint window_point);
// Picture point (doubles) to a 16.16 window point; values beyond the 16.16
// range saturate.
FixedPoint picture_to_window_fixed(const PictureRecord* picture, PicturePoint p);
// The window point lies in the handle's square around the picture point.
Boolean handle_hit(const PictureRecord* picture, PicturePoint at, Point window_point);
// In the picture's window: handles inverted at every point, then the lines
// corner 0 -> 1 -> 2 -> 3 -> 0 in XOR. Drawing twice erases.
void draw_quad_preview(const PictureRecord* picture, const PicturePoint corners[4], const PicturePoint* extra,
                       SInt16 extra_count);
// The mouse in picture coordinates (16.16 as doubles) while it is tracked.
PicturePoint mouse_in_picture(const PictureRecord* picture);
// A global point in the picture's window's coordinates.
Point window_point_of(const PictureRecord* picture, Point global);
