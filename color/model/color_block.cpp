/*
 * Converts the 224-byte colour block to and from 14 cells through one shared field table, and
 * passes slider values on to the setter, if one is registered.
 */
#include "color/model/color_block.h"

#include "shell/framework/brush_variant_fields.h"

ColorCell* current_color_block = nullptr;
void (*variability_sliders_setter)(Fixed, Fixed, Fixed) = nullptr;

void set_variability_sliders(Fixed hue, Fixed saturation, Fixed value) {
  // Without the palette there are no sliders to move; the values live in
  // the stroke block.
  if (variability_sliders_setter) variability_sliders_setter(hue, saturation, value);
}

Boolean decode_color_block(const UInt8* bytes, SInt32 size, ByteOrder order, ColorCell cells[kColorCellCount]) {
  if (!bytes || size != kColorBlockSize) return false;
  // Cell i starts at byte 16 i, so the last one, cell 13, fills bytes 208 to 223.
  for (int i = 0; i < kColorCellCount; ++i) read_fields(kColorCellFields, order, bytes + 16 * i, 16, &cells[i]);
  return true;
}

void encode_color_block(const ColorCell cells[kColorCellCount], ByteOrder order, UInt8 bytes[kColorBlockSize]) {
  for (int i = 0; i < kColorCellCount; ++i) write_fields(kColorCellFields, order, cells[i], bytes + 16 * i, 16);
}
