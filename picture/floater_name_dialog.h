// Dialog 128: the current floater's name, position and composite method.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

struct FloaterNameAnswer {
  Str255 name;  // at most 32 characters
  SInt16 top, left;
  SInt16 method;
};

// Whether bounds of this height and width placed at (top, left) stay within
// the floater coordinate range.
Boolean floater_position_fits(SInt32 top, SInt32 left, SInt32 height, SInt32 width);
// Shows the dialog for `floater`; false when cancelled (or it cannot be made).
// OK with a top or left outside the range beeps and keeps the dialog open.
Boolean run_floater_name_dialog(const PictureRecord* floater, FloaterNameAnswer* answer);
