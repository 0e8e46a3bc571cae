// Rows of 32-bit pixels (0xMMRRGGBB, M the mask byte) and rows of red,
// green, blue bytes, as modules and devices exchange them.
#pragma once
#include "platform/base/mactypes.h"

// n pixels to 3 x n bytes. `out` may be `pixels` itself (front to back).
void pixels_to_rgb_bytes(const UInt32* pixels, SInt32 n, UInt8* out);
// 3 x n bytes into n pixels that keep their mask bytes.
void rgb_bytes_into_pixels(const UInt8* in, SInt32 n, UInt32* pixels);
// 3 x n bytes to n pixels with the mask byte 255.
void rgb_bytes_to_opaque_pixels(const UInt8* in, SInt32 n, UInt32* pixels);
