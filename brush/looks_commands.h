// Keeping the looks palette in step with its library.
#pragma once
#include "platform/base/mactypes.h"

void refresh_looks_palette();
// Stores the icon of a look just saved under that name in the looks library.
void save_look_icon(ConstStringPtr name);
