// The rows of the floater list: the current picture's floaters topmost
// first, with the members of open groups below their group one level deeper.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"
#include "shell/framework/lists.h"

struct PictureRecord;

// The rows of `picture` in list order; each record's depth is written
// (1 for the top level). None without a picture.
std::vector<PictureRecord*> floater_list_rows(PictureRecord* picture);
// The list that holds `floater` inside `picture`'s tree, none when it is not there.
ListHead* list_holding_floater(PictureRecord* picture, PictureRecord* floater, SInt16* level = nullptr);
