// Snapping picture points to the display grid.
#pragma once
#include "picture/picture_globals.h"

// Moves a 16.16 picture point onto the display grid when the grid is shown.
void snap_to_grid(FixedPoint* point);
