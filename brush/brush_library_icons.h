// Pictures of 64 x 65 samples: brush icons taken from the picture and the
// paper samples of icon windows.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

// A picture (in memory form) of `height` rows of `width` 0x00RRGGBB pixels,
// drawn through an offscreen port as a dithered copy, black on white.
// With four components the top bytes are recorded too, as an alpha plane.
PicHandle picture_of_pixels(const UInt32* pixels, SInt16 height, SInt16 width, SInt16 components = 3);
