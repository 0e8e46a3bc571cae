#include "color/tone_table.h"

#include "picture/display_kernels.h"

UInt8 tone_table[256];
Boolean tone_table_identity = false;

void reset_tone_table() {
  for (int i = 0; i < 256; ++i) tone_table[i] = UInt8(i);
  tone_table_changed(true);
}

void tone_table_changed(Boolean identity) {
  tone_table_identity = identity;
  display_tone_table = identity ? nullptr : tone_table;  // the redraw maps nothing for the identity
}

void map_row_through_tone_table(const UInt32* source, UInt32* destination, SInt32 count) {
  const UInt8* t = tone_table;
  for (SInt32 i = 0; i < count; ++i) {
    const UInt32 p = source[i];
    destination[i] = (destination[i] & 0xFF000000u) | (UInt32(t[(p >> 16) & 0xFF]) << 16) |
                     (UInt32(t[(p >> 8) & 0xFF]) << 8) | t[p & 0xFF];
  }
}
