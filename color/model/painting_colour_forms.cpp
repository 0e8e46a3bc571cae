/*
 * Keeps ready-made copies of the painting colours and forwards printable-colour setup to the
 * separation engine. The copies don't follow primary_color or secondary_color by themselves, so
 * they stay stale until the sync runs again.
 */
#include "color/model/painting_colour_forms.h"

#include "color/model/painting_colours.h"
#include "color/model/colour_maths.h"
#include "color/model/separation_engine.h"

UInt32 primary_color_hls = 0;
UInt32 primary_color_rgb = 0;
UInt32 secondary_color_rgb = 0x00FFFFFF;
Boolean printable_colors_only = false;

void sync_painting_colour_forms() {
  primary_color_rgb = primary_color & 0x00FFFFFF;
  secondary_color_rgb = secondary_color & 0x00FFFFFF;
  primary_color_hls = rgb_to_hls(primary_color_rgb) & 0xFFFFFF00u;
}

Boolean load_printable_separation() {
  Str255 name;
  separation_setup_name(name);
  return load_separation_setup(name);
}

void free_printable_separation() { free_separation_tables(); }
