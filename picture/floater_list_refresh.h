// Keeping the floater list palette in step with the current document.
#pragma once
#include "picture/floater_palette.h"  // refresh_floater_palette

// Erases the list and its frame so that they are drawn afresh.
void invalidate_floater_list();
