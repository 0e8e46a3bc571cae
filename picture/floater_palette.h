// The floater list palette as the picture model calls it.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

struct WindowObject;

extern WindowPtr floater_palette_window;    // none until opened
extern WindowObject* floater_palette_object;
extern Boolean floater_palette_show_marquee;  // the show-marquee check box

// Reads the current floater into the controls; with rebuild_list also rebuilds the list.
void refresh_floater_palette(Boolean rebuild_list);
void rebuild_floater_list();
