// Turning a floater's pixels by three shears with fractional shifts (a half
// turn first by reversal), and the shift of one line that each pass uses.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// Shifts n source pixels by `offset` into m target pixels; what the source
// does not cover takes the edge colour (mask 255 with transparent_edge, else 0).
void shear_row(const UInt32* src, SInt32 n, SInt32 m, double offset, UInt32* dst, Boolean transparent_edge);
// A new floater holding `floater` turned by `angle` radians (positive turns
// counter-clockwise on the screen), its outlines carried and its mask made
// again unless keep_mask. None when memory is short (message 249 shown).
PictureRecord* rotate_floater_pixels(PictureRecord* floater, double angle, Boolean keep_mask);
