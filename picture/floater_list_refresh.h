// Keeping the floater list palette in step with the current document.
#pragma once
#include "picture/floater_palette.h"  // refresh_floater_palette

// The list is built again from the current picture's floaters when next drawn.
void invalidate_floater_list();
