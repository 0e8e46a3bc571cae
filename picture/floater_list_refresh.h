// Keeping the floater list palette in step with the current document.
#pragma once
#include "platform/base/mactypes.h"

// The list is built again from the current picture's floaters when next drawn.
void invalidate_floater_list();
// Redraws the palette; with `rebuild` its list is made again first.
void refresh_floater_palette(Boolean rebuild);
