// The colour ranges shared by the colour-range mask and the paint bucket:
// hue, saturation and value (HLS lightness) ranges, the sampled-hue marks
// and the in-range tables the colour test reads.
#pragma once
#include "color/model/colour_maths.h"
#include "platform/base/mactypes.h"

struct ColourRange {
  SInt16 hue_min, hue_max;
  SInt16 saturation_min, saturation_max;
  SInt16 value_min, value_max;
  UInt8 hue_wraps;  // set: [hue_min, hue_max) is the excluded gap
};

struct ColourRangeTables {
  UInt8 sampled_hues[256];
  UInt8 value_ok[256];
  UInt8 saturation_ok[256];
  UInt8 hue_ok[256];
};

extern ColourRange colour_range;
extern ColourRangeTables* colour_range_tables;  // none when they could not be made
// Once the hue range is edited on its slider, hues are tested by the hue
// in-range table instead of the marks.
extern Boolean hue_range_edited;

struct PictureRecord;

void alloc_colour_range_tables();
// The record's pixel, false outside it.
bool colour_range_pixel(PictureRecord* record, SInt32 x, SInt32 y, UInt32* out);
// The four neighbours (and with `centre` the pixel itself) inside the record widen the ranges.
void widen_colour_ranges_around(PictureRecord* record, SInt32 x, SInt32 y, bool centre);
// Ranges set to exactly this colour: marks cleared, its hue marked.
void set_colour_ranges_to(UInt32 colour);
void widen_colour_ranges(UInt32 colour);
void choose_hue_range();
void fill_colour_range_tables();

inline Boolean colour_in_range(UInt32 colour, const ColourRangeTables& t, Boolean by_hue_table) {
  const SInt32 l = hls_lightness(colour);
  if (!t.value_ok[l]) return false;
  if (l == 0 || l == 255) return true;
  const SInt32 hs = hls_hue_saturation(colour), s = hs & 0xFF, h = hs >> 8;
  if (!t.saturation_ok[s]) return false;
  if (s == 0) return true;
  return by_hue_table ? t.hue_ok[h] : t.sampled_hues[h];
}
