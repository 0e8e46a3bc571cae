// The painting colours in the other forms the brush engine reads: the
// primary colour as HLS (0xHHSSLL00) and both colours as RGB (0x00RRGGBB),
// and the printable-colours option with its mapping.
#pragma once
#include "platform/base/mactypes.h"

extern UInt32 primary_color_hls;
extern UInt32 primary_color_rgb;
extern UInt32 secondary_color_rgb;
extern Boolean printable_colors_only;

// Brings the three forms in line with primary_color and secondary_color.
void sync_painting_colour_forms();
// Replaces the colour by the colour it prints as.
void preview_separated_color(UInt32* colour);
// Loads the separation setup printable colours are mapped through; false
// when it cannot be built.
Boolean load_printable_separation();
void free_printable_separation();
