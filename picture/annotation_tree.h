// Colour annotations over a whole picture tree: whether there are any, the
// window area their labels cover, and copying them with a floater.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;
struct ColorAnnotation;

// Labels are drawn and measured in this font and size.
constexpr SInt16 kAnnotationFont = 3;
constexpr SInt16 kAnnotationFontSize = 9;

// Whether the picture or the floater tree (none: the picture's floaters) has annotations.
Boolean any_annotations(PictureRecord* picture, PictureRecord* floater);
// The window rectangle covering the labels of all annotations of the tree.
void annotation_bounds(PictureRecord* picture, PictureRecord* floater, Rect* r);
// Appends copies of the source's annotations to the destination's list.
void copy_annotations(PictureRecord* destination, PictureRecord* source);

// The label's width in the current port, in the labels' font.
SInt16 annotation_label_width(const char* label);
// Where the owner's own coordinates start in the picture (0, 0 for the picture).
Point annotation_owner_offset(const PictureRecord* owner);
// The label box joined with the leader line from pa to pb, grown by a pixel.
Rect annotation_box_and_line(Point pa, Point pb, const char* label);
// An annotation's two points on the picture's window; `offset` is its owner's.
void annotation_window_points(PictureRecord* picture, Point offset, const ColorAnnotation* a, Point* pa, Point* pb);
// The window rectangle an annotation's line and label cover (current port's font).
Rect annotation_window_rect(PictureRecord* picture, Point offset, const ColorAnnotation* a);
