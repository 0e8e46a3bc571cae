// Interactive transforms of the selection started from the Effects menu:
// rotate, scale and perspective distortion. A plain selection is floated
// first; each replaces the current floater by a transformed one (undoable).
#pragma once
#include "platform/base/mactypes.h"

extern float rotate_angle;     // degrees, -180..180 after OK; positive turns counter-clockwise
extern float scale_x_percent;  // 0.1..1000
extern float scale_y_percent;
extern Boolean scale_proportional;
extern Boolean scale_about_centre;

// replay 0: the menu command with its dialog; otherwise session playback
// applies rotate_angle or the percentages without a dialog (values that are
// not finite or out of range are refused).
void begin_rotate(SInt16 replay);
void begin_scale(SInt16 replay);
void begin_distort(SInt16 replay);

// The current floater of the current picture turned or scaled.
void rotate_selection();
void scale_selection();
// Floats a plain selection so that the command works on a floater; false
// when there is nothing to transform (no picture, a group, no selection).
Boolean prepare_transform(Boolean whole_picture_without_selection);
// An angle brought into -180..180.
double normalised_angle(double degrees);
