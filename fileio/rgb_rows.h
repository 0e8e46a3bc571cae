// Rows of 8-bit RGB bytes (R, G, B per pixel, as TIFF stores them) to and
// from the picture's 32-bit pixels (0xFF in the top byte when reading).
#pragma once
#include "platform/base/mactypes.h"

void rgb_bytes_to_pixels(const UInt8* rgb, UInt32* out, SInt32 count);
void pixels_to_rgb_bytes(const UInt32* pixels, UInt8* rgb, SInt32 count);
