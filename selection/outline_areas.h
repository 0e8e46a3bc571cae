// The window areas of a picture's outlines and the list chores the outline
// tools share: deselecting, freeing the selected ones, making the mask.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "selection/model/outline.h"

struct PictureRecord;

// The window points of the outline's bound corners, widened by 1 on the
// right and bottom and by 2 on every side.
Rect outline_window_area(PictureRecord* picture, const OutlineRecord* o);
// Invalidates that area in the picture's window, clipped to its content.
void invalidate_outline_area(PictureRecord* picture, const OutlineRecord* o);
void deselect_outlines(PictureRecord* picture);
// Unlinks and frees every selected outline of the picture.
void free_selected_outlines(PictureRecord* picture);
// The mask made again from the selected outlines after a tool changed them:
// the old area refilled, the selected outlines rasterised, the mask flags
// and bounds set and both areas invalidated.
void remake_outline_mask(PictureRecord* picture);
