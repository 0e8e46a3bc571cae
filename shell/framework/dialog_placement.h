// Dialogs placed on the main screen below the menu bar, and the default button's frame.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"

// The main screen without the menu bar.
Rect placement_area();
// Places a w x h box: centred across, `percent` of the free height down.
Rect place_box(const Rect& area, SInt16 width, SInt16 height, SInt32 percent);
DialogPtr new_dialog_placed(SInt16 id, void* storage, WindowPtr behind, SInt16 percent);
DialogPtr new_dialog_centred(SInt16 id, void* storage, WindowPtr behind);
DialogPtr show_dialog_centred(SInt16 id, void* storage, WindowPtr behind);
void frame_default_button(DialogPtr dialog);
void set_fore_colour_rgb(UInt32 rgb);
