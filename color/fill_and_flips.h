// Fill with the primary colour and the mirror flips of the current
// selection, a floater or the picture's selection rectangle.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

// The rectangle's colour bits mirrored; every pixel keeps its mask byte.
// False when a row could not be had (what was done stays).
Boolean flip_rect_horizontal(PictureRecord* record, const Rect* rect);
Boolean flip_rect_vertical(PictureRecord* record, const Rect* rect);
// The floater's whole pixels (colour and mask) mirrored over its full size.
// False without row memory (nothing changed).
Boolean flip_floater_horizontal(PictureRecord* floater);
Boolean flip_floater_vertical(PictureRecord* floater);
// The floater's outlines mirrored in its own w x h box.
void mirror_floater_outlines(PictureRecord* floater, Boolean horizontal);
