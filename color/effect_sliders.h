// A slider of an effect dialog laid out the frame's way: the widest of the
// dialog's titles reserved on the left, "99.00" on the right, one pixel off
// at top and bottom, its title from the slider titles.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "shell/framework/sliders.h"

// The width the titles `titles` (count of them, slider title items) need.
SInt16 effect_slider_title_width(const SInt16* titles, SInt16 count);
void make_effect_slider(SliderControl* s, DialogPtr dialog, SInt16 item, SInt16 title, SInt16 title_width, Fixed min,
                        Fixed max, Fixed* value, void (*text)(Fixed, StringPtr), Fixed step);
// A parameter as the 16.16 a slider binds.
inline Fixed effect_slider_fixed(double v) { return Fixed(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); }
// A click on a slider's item: tracks it when the mouse is on the slider
// (true), the dialog's port current meanwhile.
Boolean track_effect_slider(SliderControl* s, DialogPtr dialog);
