// The floater list palette as the rest of the program reaches it.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

struct WindowObject;

extern WindowPtr floater_palette_window;    // none until opened
extern WindowObject* floater_palette_object;  // none until opened

// Reads the current floater into the controls; with rebuild_list the list too.
void refresh_floater_palette(Boolean rebuild_list);
void invalidate_floater_list();
// Ends the marks of the list's floaters (another tool was chosen).
void unmark_all_floaters();
