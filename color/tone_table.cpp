#include "color/tone_table.h"

#include "picture/display_kernels.h"

UInt8 tone_table[256];
Boolean tone_table_identity = false;

void reset_tone_table() {
  for (int i = 0; i < 256; ++i) tone_table[i] = UInt8(i);
  tone_table_identity = true;
  display_tone_table = nullptr;  // the redraw maps nothing
}
