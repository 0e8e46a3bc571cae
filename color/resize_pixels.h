// The resize command's pixel work: a record's pixel grid resampled into a
// new grid of the new size that then replaces it, the floaters, outlines
// and annotations brought along.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

// New height and width: round(size x factor). False, with the picture as
// it was, when a side would leave 1..32,767 (message 13), the new grids
// cannot be made (message 73) or the resampling fails.
Boolean resize_picture_pixels(PictureRecord* picture, double factor);
// The resampler's row source and sink over the old and the new grid.
void resize_row_source(void* context, UInt32* buffer);
SInt16 resize_row_sink(void* context, const UInt32* buffer);
