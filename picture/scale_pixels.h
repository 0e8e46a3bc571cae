// Resizing a floater's pixels through the row resampler.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// The new size: factor x size + 0.5, truncated.
SInt32 scaled_size(double factor, SInt32 size);
// A new floater holding `floater` scaled by the factors, its outlines carried
// and its mask made again unless keep_mask. None (message shown) when the
// size is out of range, memory is short or the resampler fails.
PictureRecord* scale_floater_pixels(PictureRecord* floater, double sx, double sy, Boolean keep_mask);
