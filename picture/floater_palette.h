// The floater list palette as the picture model calls it.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

struct WindowObject;

extern WindowPtr floater_palette_window;    // none until opened
extern WindowObject* floater_palette_object;
extern Boolean floater_palette_show_marquee;  // the show-marquee check box
// The controls' values: opacity 0..1.0 and feather in pixels (16.16), the
// two masking pop-ups 1..3 (0 while inactive).
extern Fixed floater_palette_opacity;
extern Fixed floater_palette_feather;
extern SInt16 floater_palette_item_masking;
extern SInt16 floater_palette_background_masking;

// Reads the current floater into the controls; with rebuild_list also rebuilds the list.
void refresh_floater_palette(Boolean rebuild_list);
void rebuild_floater_list();
