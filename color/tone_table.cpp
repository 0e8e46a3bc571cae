#include "color/tone_table.h"

#include <cstring>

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

namespace {

// The table spread for whole pixels: the low two channels in one lookup of
// 65,536 entries and red in another, so a pixel costs two loads. Rebuilt
// when the table's bytes differ from those it was made from.
struct WideToneTable {
  UInt8 key[256];
  bool made = false;
  UInt32 red[256];
  UInt16 low[65536];
};
WideToneTable g_wide;

const WideToneTable& wide_table() {
  if (!g_wide.made || std::memcmp(g_wide.key, tone_table, sizeof g_wide.key) != 0) {
    std::memcpy(g_wide.key, tone_table, sizeof g_wide.key);
    for (UInt32 i = 0; i < 256; ++i) g_wide.red[i] = UInt32(tone_table[i]) << 16;
    for (UInt32 g = 0; g < 256; ++g)
      for (UInt32 b = 0; b < 256; ++b) g_wide.low[(g << 8) | b] = UInt16((UInt32(tone_table[g]) << 8) | tone_table[b]);
    g_wide.made = true;
  }
  return g_wide;
}

}  // namespace

void map_row_through_tone_table(const UInt32* source, UInt32* destination, SInt32 count) {
  if (count <= 0) return;
  const WideToneTable& w = wide_table();
  const UInt32* red = w.red;
  const UInt16* low = w.low;
  for (SInt32 i = 0; i < count; ++i) {
    const UInt32 p = source[i];
    destination[i] = (destination[i] & 0xFF000000u) | red[(p >> 16) & 0xFF] | low[p & 0xFFFF];
  }
}
