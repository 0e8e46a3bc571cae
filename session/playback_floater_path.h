// Selecting floaters by a recorded path such as "/2,3" or "/1/2": at each
// group level the members are numbered from the last backwards (last 1,
// the one before 2...), the first member 0.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// Clears the selected floaters and selects those the path names; an empty
// path selects none. False (after message 243, 244 or 245) when the path
// does not fit the picture's floaters.
bool select_floater_by_path(PictureRecord* picture, ConstStringPtr path);
