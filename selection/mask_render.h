// Turning a picture's selected outlines into its mask byte: 4 x 4 sub-sampled
// even-odd scan conversion, normal outlines first and inverted ones after,
// feathered when the picture asks for it.
#pragma once
#include "selection/model/outline.h"

struct PictureRecord;

// The union of rows and columns the last rasterisation wrote (picture pixels).
extern Rect mask_changed_rect;

void rasterize_selected_outlines(ListHead* list);
void rasterize_outline(OutlineRecord* o);
// Clips `r` to the picture (written back) and sets every mask byte inside to 255.
void refill_mask_rect(PictureRecord* picture, Rect* r, Boolean progress);
void refresh_mask_area();
void rebuild_mask_from_outlines();
// The whole mask made again from the picture's selected outlines; its
// bounds become the picture's mask bounds.
void rebuild_mask_from_outlines(PictureRecord* target);
