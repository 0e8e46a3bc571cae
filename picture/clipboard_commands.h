// The Edit menu's clipboard commands on the current picture. The program's
// own clipboard is a floater record (clipboard_floater), so a copy keeps
// whole 32-bit pixels, outlines and floater attributes.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// False when nothing was copied (no selection, or memory ran short).
Boolean cut_selection(PictureRecord* picture);
Boolean copy_selection(PictureRecord* picture);
// True when something was pasted (a new picture was made).
Boolean paste_clipboard();
Boolean paste_into_new_picture();
void clear_selection(PictureRecord* picture);
