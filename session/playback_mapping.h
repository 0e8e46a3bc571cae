// Playing a session recorded with a rectangle selected into the current
// rectangle selection: positions are moved and scaled from the recorded
// rectangle into the current one, sizes are scaled by the width ratio.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct ListHead;

struct PlaybackMapping {
  Boolean active = false;
  Fixed recorded_x = 0, recorded_y = 0;  // the recorded rectangle's left and top
  Fixed scale_x = 0x10000, scale_y = 0x10000;
  Fixed target_x = 0, target_y = 0;      // the current selection's left and top
};

extern PlaybackMapping playback_mapping;

// Turns the mapping on from the recorded rectangle into the current one;
// a recorded rectangle without width or height leaves it off.
void turn_playback_mapping_on(const Rect& recorded, const Rect& current);

void map_playback_fixed_point(Fixed* x, Fixed* y);
// v and h whole pixels; rounded, negative results become 0.
void map_playback_short_point(SInt16* v, SInt16* h);
void map_playback_rect(Rect* r);
SInt16 scale_playback_width(SInt16 extent);
SInt16 scale_playback_height(SInt16 extent);
// Points held as doubles in pixels.
void map_playback_double_point(double* x, double* y);
// Every point of each outline (count + 1 of them) and of its children.
void map_outline_points(ListHead* outlines);
// Only the outlines of the list whose selected flag is set.
void map_selected_outlines(ListHead* outlines);
