// The colour palette's colour block: 14 colour cells, each a packed colour
// and its three variabilities. Brush variants store a copy of it.
#pragma once
#include "platform/base/mactypes.h"

constexpr int kColorCellCount = 14;

struct ColorCell {
  UInt32 packed_color = 0;  // 0x00RRGGBB
  Fixed hue_variability = 0;
  Fixed saturation_variability = 0;
  Fixed value_variability = 0;
};

// The palette's current block; none until the colour palette is created.
extern ColorCell* current_color_block;

// Sets the palette's three variability sliders to the given values.
void set_variability_sliders(Fixed hue, Fixed saturation, Fixed value);
