// The colour palette's colour state: the two painting colours in packed HLS
// and RGB, which of them is edited, and the publishing of the edited one to
// the painting colours the brushes read.
#pragma once
#include "platform/base/mactypes.h"

struct PaletteColors {
  UInt32 primary_hls = 0;
  UInt32 primary_rgb = 0;
  UInt32 secondary_hls = 0x0000FF00;
  UInt32 secondary_rgb = 0x00FFFFFF;
  Boolean editing_primary = true;
};
extern PaletteColors palette_colors;

UInt32& edited_hls();
UInt32& edited_rgb();

// Publishes the edited colour from its HLS form.
void apply_current_color();
// The same from its RGB form (the HLS form follows it).
void sync_current_color_from_rgb();
// Makes the colour the edited one, publishes it, records it and redraws.
void set_current_color_rgb(UInt32 rgb);
// Records the edited colour (opcode 7) when recording.
void record_edited_color();
// The published value of a colour: its printable form while printable-only is on.
UInt32 published_color(UInt32 rgb);
// The palette's swatches, triangle and readout follow the colours (set by the palette).
extern void (*palette_colors_redraw)(Boolean triangle);
