// The preview file of a folder: one thumbnail per picture file, a 'PICT'
// resource named like the file.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

constexpr SInt16 kThumbnailSide = 120;

// Stores the picture's thumbnail in its folder's preview file, replacing
// the one of the same name.
void store_picture_thumbnail(PictureRecord* picture);
// The thumbnail's size: the longer side 120, the other in proportion (at
// least 1).
void thumbnail_size(SInt32 height, SInt32 width, SInt16* thumb_height, SInt16* thumb_width);
// The folder's preview file opened read-only as a resource file, or -1.
// The current resource file is left as it was.
SInt16 open_preview_file(SInt16 volume, SInt32 directory);
// The box's part a thumbnail of that frame fills: its longer side across
// the box, centred along the other.
Rect fit_thumbnail(const Rect& frame, const Rect& box);
