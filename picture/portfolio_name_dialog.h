// Dialog 126: the name a floater dropped on the portfolio palette is kept under.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// False when cancelled; the name is cut to 32 characters.
Boolean ask_portfolio_name(const PictureRecord* floater, Str255 name);
