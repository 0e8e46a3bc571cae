// Adding, relabelling, finding and removing the colour annotations of a
// document's picture and floaters, and the one selected annotation.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;
struct ColorAnnotation;
struct FilledArea;

// The selected annotation (its box drawn inverted) and its owner; none
// outside an annotation session and right after a replayed add.
extern ColorAnnotation* selected_annotation;
extern PictureRecord* selected_annotation_owner;

// The label for a colour: the nearest set colour's name, "*" after it
// unless the match is exact (just "*" with no current set).
void annotation_label_for_color(UInt32 color, char label[32]);
// Builds an annotation from two picture points, labels it by the
// document's composited colour at A, appends it to the owner's list (points
// kept in the owner's coordinates), records it and selects it. False
// without memory (nothing added).
Boolean add_annotation(PictureRecord* document, PictureRecord* owner, Point a, Point b);
// A new label from the colour; the old and new areas are redrawn.
void rename_annotation(PictureRecord* document, PictureRecord* owner, ColorAnnotation* annotation, UInt32 color);
// Relabels every annotation of the record whose point A the fill covered,
// from the record's new pixel there.
void relabel_filled_annotations(PictureRecord* document, PictureRecord* record, const FilledArea* area);
// Registers the relabelling with the paint bucket (start-up).
void register_annotation_clients();
// The window rectangle covering the annotation's line and label.
Rect annotation_label_rect(PictureRecord* document, PictureRecord* owner, const ColorAnnotation* annotation);
// The annotation whose label box holds the window point: the record's own
// first, then its floaters depth first; its owner in `owner`.
ColorAnnotation* find_annotation_at(PictureRecord* document, PictureRecord* record, Point window_point,
                                    PictureRecord** owner);
// The front-most floater that shows at the picture point (opacity, its own
// mask and its background masking), else the document.
PictureRecord* annotation_owner_at(PictureRecord* document, Point a);
// Makes another annotation (or none) the selected one; both areas redrawn.
void select_annotation(PictureRecord* document, PictureRecord* owner, ColorAnnotation* annotation);
// Unlinks and frees the selected annotation; its area is redrawn.
void delete_selected_annotation(PictureRecord* document);
