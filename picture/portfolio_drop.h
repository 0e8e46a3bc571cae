// The portfolio palette as the floater tool sees it when a floater is
// dragged onto it.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

struct PictureRecord;

extern WindowPtr floater_library_window;  // the portfolio palette, none before it is created

// Whether the current portfolio holds a top-level floater of this name.
Boolean library_has_floater(ConstStringPtr name);
