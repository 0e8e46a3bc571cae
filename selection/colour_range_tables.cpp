/*
 * Builds the hue, saturation and lightness ranges from sampled colours and turns them into lookup
 * tables. Sampling starts with set_colour_ranges_to and grows through the widening functions,
 * which extend saturation and lightness directly but only mark hues. choose_hue_range then derives
 * the hue limits from those marks, and fill_colour_range_tables must run after any change to the
 * ranges for colour_in_range to see it.
 */
#include "selection/colour_range_tables.h"

#include <cstring>

#include "picture/picture_record.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"

ColourRange colour_range = {0, 0, 255, 0, 255, 0, 0};
ColourRangeTables* colour_range_tables = nullptr;
Boolean hue_range_edited = false;

// Repeated calls keep the existing tables and their marks. On failure the pointer stays null,
// which the functions here test before using it.
void alloc_colour_range_tables() {
  if (colour_range_tables) return;
  colour_range_tables = reinterpret_cast<ColourRangeTables*>(NewPtrClear(sizeof(ColourRangeTables)));
}

void set_colour_ranges_to(UInt32 colour) {
  const SInt16 l = SInt16(hls_lightness(colour));
  const SInt32 hs = hls_hue_saturation(colour);
  // Hue sits above the low byte and saturation in it: 0x1E80 gives hue 30 and saturation 128.
  const SInt16 s = SInt16(hs & 0xFF), h = SInt16(hs >> 8);
  colour_range.value_min = colour_range.value_max = l;
  colour_range.saturation_min = colour_range.saturation_max = s;
  colour_range.hue_min = colour_range.hue_max = h;
  colour_range.hue_wraps = 0;
  hue_range_edited = false;
  if (!colour_range_tables) return;
  std::memset(colour_range_tables->sampled_hues, 0, 256);
  // A grey has no hue to mark.
  if (s != 0 && l != 0 && l != 255) colour_range_tables->sampled_hues[h] = 1;
}

void widen_colour_ranges(UInt32 colour) {
  const SInt16 l = SInt16(hls_lightness(colour));
  // Black and white widen lightness alone, since colour_in_range accepts them without looking at
  // saturation or hue.
  if (l != 0 && l != 255) {
    const SInt32 hs = hls_hue_saturation(colour);
    const SInt16 s = SInt16(hs & 0xFF);
    if (s < colour_range.saturation_min) colour_range.saturation_min = s;
    if (s > colour_range.saturation_max) colour_range.saturation_max = s;
    if (s != 0 && colour_range_tables) colour_range_tables->sampled_hues[hs >> 8] = 1;
  }
  if (l < colour_range.value_min) colour_range.value_min = l;
  if (l > colour_range.value_max) colour_range.value_max = l;
}

void choose_hue_range() {
  if (!colour_range_tables) return;
  const UInt8* marks = colour_range_tables->sampled_hues;
  int first_marked = -1;
  for (int h = 0; h < 256; ++h)
    if (marks[h]) {
      first_marked = h;
      break;
    }
  ColourRange& r = colour_range;
  r.hue_wraps = 0;
  if (first_marked < 0) {  // nothing marked
    r.hue_min = r.hue_max = 0;
    return;
  }
  // The longest unmarked run on the circle, walked from just after a marked
  // hue so that a run through 255 -> 0 is seen whole.
  int best_start = -1, best_length = 0;
  for (int i = 1; i <= 256; ++i) {
    const int h = (first_marked + i) & 0xFF;
    if (marks[h]) continue;
    int length = 0;
    while (length < 256 && !marks[(h + length) & 0xFF]) ++length;
    // A tie goes to the lower start, which matters for a run from 0, reached last. With 127 and
    // 255 marked, both gaps are 127 long and the one at 0 wins, giving 127 to 255 without
    // wrapping.
    if (length > best_length || (length == best_length && h < best_start)) {
      best_start = h;
      best_length = length;
    }
    i += length - 1;
  }
  if (best_length == 0) {  // every hue marked
    r.hue_min = 0;
    r.hue_max = 255;
    return;
  }
  const int s = best_start, e = s + best_length;  // gap [s, e), e may pass 255
  if (s == 0) {
    r.hue_min = SInt16(e);
    r.hue_max = 255;
  } else if (e > 256) {
    // The gap crosses the top, so the range between its ends is unbroken. With 10 and 20 marked,
    // the gap starts at 21 and is 245 long, so e is 266 and the range is 10 to 20.
    r.hue_min = SInt16(e & 0xFF);
    r.hue_max = SInt16(s - 1);
  } else if (e == 256) {
    // Gap up to the top of the circle: the range runs from 0 to its start.
    r.hue_min = 0;
    r.hue_max = SInt16(s - 1);
  } else {
    r.hue_min = SInt16(s - 1);
    r.hue_max = SInt16(e);
    r.hue_wraps = 1;
  }
}

void fill_colour_range_tables() {
  if (!colour_range_tables) return;
  ColourRangeTables& t = *colour_range_tables;
  const ColourRange& r = colour_range;
  for (int i = 0; i < 256; ++i) {
    t.value_ok[i] = UInt8(i >= r.value_min && i <= r.value_max);
    t.saturation_ok[i] = UInt8(i >= r.saturation_min && i <= r.saturation_max);
    t.hue_ok[i] = r.hue_wraps ? UInt8(i < r.hue_min || i >= r.hue_max) : UInt8(i >= r.hue_min && i <= r.hue_max);
  }
}

bool colour_range_pixel(PictureRecord* t, SInt32 x, SInt32 y, UInt32* out) {
  // Lets callers ask for neighbours beyond the picture's edge; out is not set for those.
  if (x < 0 || y < 0 || x >= t->width || y >= t->height) return false;
  return tile_grid_read_row(&t->pixel_grid, y, x, 1, out);
}

void widen_colour_ranges_around(PictureRecord* t, SInt32 x, SInt32 y, bool centre) {
  static const SInt32 dx[5] = {0, -1, 1, 0, 0}, dy[5] = {0, 0, 0, -1, 1};
  // Entry 0 is the pixel itself, so starting at 1 leaves it out.
  for (int i = centre ? 0 : 1; i < 5; ++i) {
    UInt32 c;
    if (colour_range_pixel(t, x + dx[i], y + dy[i], &c)) widen_colour_ranges(c);
  }
}
