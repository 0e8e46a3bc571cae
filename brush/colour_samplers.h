// The colour under a brush: 5-point averages around (x, y) at half the size,
// one pixel for sizes below 1.5.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// The record's pixels (its wet layer while stroke_reads_wet); masked when the
// record is the stroke target with its mask limit on.
UInt32 sample_layer_colour(PictureRecord* record, SInt32 x, SInt32 y, Fixed size);
// The record with its floaters composited (the clone source).
UInt32 sample_source_colour(PictureRecord* record, SInt32 x, SInt32 y, Fixed size);
// Averaged in density (the bleed pick-up).
UInt32 sample_layer_colour_masked(PictureRecord* record, SInt32 x, SInt32 y, Fixed size);
// The wet layer, unmasked; -1 (all ones) when all points read as empty.
UInt32 sample_layer_colour_flagged(PictureRecord* record, SInt32 x, SInt32 y, Fixed size);
