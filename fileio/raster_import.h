// A new picture filled from rows that arrive in strips, planes or columns:
// acquire plug-ins and the TWAIN transfer bring images in through it.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// The picture being filled and its work buffer: max(rows, columns) x 8
// bytes, one row of pixels and room for a strip row copied out of the
// transfer buffer.
struct RasterImport {
  PictureRecord* picture = nullptr;
  UInt32* row = nullptr;
  UInt8* spill = nullptr;
  SInt32 work_pixels = 0;
};
extern RasterImport raster_import;

// A new picture of that size named `name` (none: message 6) in the folder
// (`dirID` 0: the current folder); resolution = resolution / 65,536, 72
// below 1. False when the picture or the buffer cannot be made (the
// message shown).
Boolean begin_raster_import(SInt32 width, SInt32 height, Fixed resolution, ConstStringPtr name,
                            SInt16 vRefNum = 0, SInt32 dirID = 0);
// Success and a window: the picture opens as a changed picture with no
// outlines; otherwise it is disposed. Answers the picture that opened.
PictureRecord* end_raster_import(Boolean success);

// Strips of the transfer: `data` holds `rows` rows of `rowBytes` bytes for
// the pixels (top..top+rows, left..left+columns), clipped to the picture.
// Grey bytes become grey pixels, RGB triples pixels; both opaque.
void convert_grey_rows(SInt32 columns, SInt32 left, SInt32 rows, SInt32 top, SInt32 rowBytes, const UInt8* data);
void convert_rgb_rows(SInt32 columns, SInt32 left, SInt32 rows, SInt32 top, SInt32 rowBytes, const UInt8* data);
// One plane's bytes (0 red, 1 green, 2 blue, 3 the mask byte) merged into
// the pixels already there, or, for the first plane, into opaque black.
void convert_imported_rows(SInt32 columns, SInt32 left, SInt32 rows, SInt32 top, SInt32 rowBytes,
                           const UInt8* data, SInt16 plane, Boolean firstPlane);

// A block of at least `minimum` and at most `maximum` bytes, the tile pool
// lending for it; *size its size. Null when even the minimum cannot be had.
Ptr alloc_block_between(SInt32 minimum, SInt32 maximum, SInt32* size);
// Gives half of the tile pool back unless the preferences keep it.
void trim_tile_pool_for_acquire();
