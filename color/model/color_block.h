// The colour palette's colour block: 14 colour cells, each a packed HLS
// colour and its three variabilities. Brush variants store a copy of it
// (bytes 226-449 of 'QVVG') and a colour preset ('ARPL') is one.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/color_cell.h"
#include "shell/framework/record_fields.h"

constexpr SInt32 kColorBlockSize = kColorCellCount * 16;  // 224

// The palette's current block; none until the colour palette is created.
extern ColorCell* current_color_block;

// Sets the palette's three variability sliders to the given values.
void set_variability_sliders(Fixed hue, Fixed saturation, Fixed value);
// The palette registers its sliders here when it is made.
extern void (*variability_sliders_setter)(Fixed hue, Fixed saturation, Fixed value);

// A block of exactly 224 bytes into 14 cells; false (cells untouched) for any other size.
Boolean decode_color_block(const UInt8* bytes, SInt32 size, ByteOrder order, ColorCell cells[kColorCellCount]);
void encode_color_block(const ColorCell cells[kColorCellCount], ByteOrder order, UInt8 bytes[kColorBlockSize]);
