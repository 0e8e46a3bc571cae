// Colour annotations: labels naming the colour-set colour nearest to a
// point of a picture, kept in a ring by each picture and floater. Points
// are in the owning record's own coordinates.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/lists.h"

struct ColorAnnotation {
  ListHead link;
  Point a;          // where the colour was taken
  Point b;          // where the label hangs
  char label[32];   // zero-terminated, at most 31 characters
};

// Unlinks and frees every annotation of a picture's ring.
void free_color_annotations(ListHead* ring);
// Appends copies of the source's annotations; false at the first node that
// cannot be had (the copies made so far stay).
Boolean copy_color_annotations(ListHead* destination, const ListHead* source);
// The name, with "*" when the match is not exact, cut so both fit 31 bytes.
void make_annotation_label(const char* name, Boolean exact, char label[32]);
// The label's box in window coordinates from the two window points and the
// label's width: beside B for a line more horizontal than vertical, else
// above or below it.
Rect annotation_label_box(Point pa, Point pb, SInt16 width);
