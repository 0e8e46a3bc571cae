// Mapping the colours of a picture through the current colour set.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// Replaces each pixel equal to a colour-set entry's colour by its second colour.
void apply_color_set_mapping(PictureRecord* picture, const Rect* rect);
