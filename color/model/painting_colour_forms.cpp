#include "color/model/painting_colour_forms.h"

#include "color/model/painting_colours.h"
#include "color/model/colour_maths.h"
#include "platform/base/pending.h"

UInt32 primary_color_hls = 0;
UInt32 primary_color_rgb = 0;
UInt32 secondary_color_rgb = 0x00FFFFFF;
Boolean printable_colors_only = false;

void sync_painting_colour_forms() {
  primary_color_rgb = primary_color & 0x00FFFFFF;
  secondary_color_rgb = secondary_color & 0x00FFFFFF;
  primary_color_hls = rgb_to_hls(primary_color_rgb) & 0xFFFFFF00u;
}

void preview_separated_color(UInt32*) {
  // Without a separation setup every colour prints as itself.
  VX_PENDING("printable colour mapping through the separation setup");
}

Boolean load_printable_separation() {
  // Until the separation setup is built every colour prints as itself.
  VX_PENDING("separation setup for printable colours");
  return true;
}

void free_printable_separation() { VX_PENDING("separation tables freed"); }
