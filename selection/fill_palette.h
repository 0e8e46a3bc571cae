// The paint bucket options palette, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void create_fill_palette();
// Session playback's options: the palette shows what it sets.
void set_fill_options(SInt16 what, SInt16 with, SInt16 direction);
// The threshold slider's 16.16 value (0..1.0); the fill uses value / 257.
void set_fill_threshold_value(Fixed value);
