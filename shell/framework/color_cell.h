// One colour cell: a packed colour and its three variabilities. The colour
// palette's block holds 14 of them and every brush variant stores a copy;
// the cell sits here, below both, with the stored layout that maps onto it
// (brush_variant_fields.h).
#pragma once
#include "platform/base/mactypes.h"

constexpr int kColorCellCount = 14;

struct ColorCell {
  UInt32 packed_color = 0;  // packed HLS: hue, saturation, lightness bytes from the top
  Fixed hue_variability = 0;
  Fixed saturation_variability = 0;
  Fixed value_variability = 0;
};
