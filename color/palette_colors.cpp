/*
 * Keeps the HLS and RGB forms of the edited painting colour in step and passes the result on to
 * the brushes. A change enters through one form, the other is derived from it, and publish() then
 * stores the colour and refreshes what depends on it. The editing_primary flag picks the slot in
 * both accessors, so it must be set before a change.
 */
#include "color/palette_colors.h"

#include "brush/brush_methods.h"
#include "brush/brush_recording.h"
#include "brush/brush_settings.h"
#include "brush/sample_stroke_redraw.h"
#include "color/model/colour_maths.h"
#include "color/model/painting_colour_forms.h"
#include "color/model/painting_colours.h"

PaletteColors palette_colors;
void (*palette_colors_redraw)(Boolean) = nullptr;

namespace {
constexpr SInt16 kTwoColourMethod = 16;
}

UInt32& edited_hls() { return palette_colors.editing_primary ? palette_colors.primary_hls : palette_colors.secondary_hls; }
UInt32& edited_rgb() { return palette_colors.editing_primary ? palette_colors.primary_rgb : palette_colors.secondary_rgb; }

UInt32 published_color(UInt32 rgb) {
  // Works on a copy, so the palette keeps the unconverted colour while printable_colors_only is
  // on.
  UInt32 c = rgb & 0x00FFFFFFu;
  if (printable_colors_only) preview_separated_color(&c);
  return c;
}

namespace {
void publish() {
  const UInt32 c = published_color(edited_rgb());
  if (palette_colors.editing_primary) primary_color = c;
  else secondary_color = c;
  sync_painting_colour_forms();
  if (palette_colors_redraw) palette_colors_redraw(false);
  // Comes last, once the new painting colour is stored.
  if (current_stroke_block.method == kTwoColourMethod) build_colour_ramp();
}
}  // namespace

void apply_current_color() {
  edited_rgb() = hls_to_rgb(edited_hls() & 0xFFFFFF00u) & 0x00FFFFFFu;
  publish();
}

void sync_current_color_from_rgb() {
  // The low byte of the HLS form is not the colour's and survives.
  edited_hls() = (rgb_to_hls(edited_rgb()) & 0xFFFFFF00u) | (edited_hls() & 0xFFu);
  publish();
}

void record_edited_color() { record_color(palette_colors.editing_primary ? 1 : 0, edited_rgb()); }

void set_current_color_rgb(UInt32 rgb) {
  edited_rgb() = rgb & 0x00FFFFFFu;
  sync_current_color_from_rgb();
  if (session_recording) record_edited_color();
  if (palette_colors_redraw) palette_colors_redraw(true);
  redraw_sample_stroke();
}
