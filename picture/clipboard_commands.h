// The Edit menu's clipboard commands on the current picture.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

void cut_selection(PictureRecord* picture);
void copy_selection(PictureRecord* picture);
// True when something was pasted (a new picture was made).
Boolean paste_clipboard();
Boolean paste_into_new_picture();
void clear_selection(PictureRecord* picture);
