// The colour palette's colour block: 14 colour cells, each a packed colour
// and its three variabilities. Brush variants store a copy of it.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/color_cell.h"

// The palette's current block; none until the colour palette is created.
extern ColorCell* current_color_block;

// Sets the palette's three variability sliders to the given values.
void set_variability_sliders(Fixed hue, Fixed saturation, Fixed value);
