// Colour annotations over a whole picture tree: whether there are any, the
// window area their labels cover, and copying them with a floater.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

// Whether the picture or the floater tree (none: the picture's floaters) has annotations.
Boolean any_annotations(PictureRecord* picture, PictureRecord* floater);
// The window rectangle covering the labels of all annotations of the tree.
void annotation_bounds(PictureRecord* picture, PictureRecord* floater, Rect* r);
// Appends copies of the source's annotations to the destination's list.
void copy_annotations(PictureRecord* destination, PictureRecord* source);
