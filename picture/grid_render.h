// The display grid drawn into a block of 32-bit pixels, as the canvas
// redraw lays the grid over each tile.
#pragma once
#include "picture/grid.h"
#include "platform/base/mactypes.h"

// `buffer` holds the picture block row by row (block width pixels a row).
// Unless the settings are transparent the background colour fills it first.
void render_grid_rows(const GridSettings& settings, UInt32* buffer, const Rect& block);
// The same for a view reduced by `factor`: the buffer holds every factor-th
// pixel of every factor-th row, (block height / factor) rows of
// (block width / factor) pixels.
void render_grid_rows_masked(const GridSettings& settings, UInt32* buffer, const Rect& block, SInt32 factor);
