// Colour annotations: labels naming the colour-set colour nearest to a
// point of a picture, kept in a ring by each picture and floater. Points
// are in the owning record's own coordinates.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/lists.h"
#include "shell/framework/record_fields.h"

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

// The stored form, 'ANNO': one 40-byte record per annotation in list order,
// the four point words, then the label's 32 bytes (zero-terminated).
struct ColorAnnotationRecord {
  SInt16 a_v, a_h, b_v, b_h;
};
constexpr SInt32 kColorAnnotationRecordSize = 40;
constexpr SInt32 kColorAnnotationLabelOffset = 8;
extern const RecordFields<ColorAnnotationRecord> kColorAnnotationFields;

// The ring's records in machine order (the chunk layer converts them); none
// without memory.
Handle annotations_to_handle(const ListHead* ring);
// Appends the handle's whole records to the ring (a partial one at the end
// is ignored; each label ends at byte 31); false at the first node that
// cannot be had (those made so far stay).
Boolean annotations_from_handle(ListHead* ring, Handle block);
