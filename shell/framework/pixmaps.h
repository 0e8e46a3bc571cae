// Colour pixel maps in the program's two layouts (32-bit direct pixels
// 0x00RRGGBB, and 8-bit grey with a linear grey table), and a temporary
// offscreen 32-bit device for drawing into them.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

// Classic row bytes keep the count in 15 bits: 32-bit rows stay below
// this width.
constexpr SInt16 kMaxPixmap32Width = 8191;

// Each answers nullptr when memory (or the width) does not allow it.
PixMapHandle new_pixmap_32(SInt16 height, SInt16 width);  // owns its pixels
PixMapHandle new_pixmap_32_header();                        // no pixels yet
// size: v = height, h = width.
void attach_pixmap_32(PixMapHandle pm, Point size, Ptr buffer);
void set_pixmap_size_32(PixMapHandle pm, Point size);

PixMapHandle new_pixmap_grey8(SInt16 height, SInt16 width);
PixMapHandle new_pixmap_grey8_header();
void attach_pixmap_grey8(PixMapHandle pm, Point size, Ptr buffer);

// Disposes a pixmap made by new_pixmap_32 or new_pixmap_grey8 and its pixels.
void dispose_pixmap_with_pixels(PixMapHandle pm);

extern GDHandle offscreen_saved_device;
// Makes a 32-bit device current (its pixmap has no pixels: the caller
// points it at its buffer); nullptr without memory.
GDHandle begin_offscreen_device();
void end_offscreen_device(GDHandle device);

// The picture drawn at the size given into 0x00RRGGBB pixels on white;
// false without memory.
bool picture_pixels(PicHandle pic, SInt16 height, SInt16 width, std::vector<UInt32>* out);
