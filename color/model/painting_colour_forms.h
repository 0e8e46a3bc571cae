// The painting colours in the other forms the brush engine reads: the
// primary colour as HLS (0xHHSSLL00) and both colours as RGB (0x00RRGGBB),
// and the printable-colours option with its mapping.
#pragma once
#include "color/model/separation_engine.h"
#include "platform/base/mactypes.h"

extern UInt32 primary_color_hls;
extern UInt32 primary_color_rgb;
extern UInt32 secondary_color_rgb;
extern Boolean printable_colors_only;

// Brings the three forms in line with primary_color and secondary_color.
void sync_painting_colour_forms();
// Loads the separation setup printable colours are mapped through (the
// preview of each colour is preview_separated_color); false when it cannot
// be built.
Boolean load_printable_separation();
void free_printable_separation();
