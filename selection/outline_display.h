// Drawing outlines on the canvas: the marching-ants frisket outline and the
// XOR feedback of selection drags; and the mode strip of the frisket modes.
#pragma once
#include "picture/selection_animation.h"
#include "selection/model/outline.h"

struct PictureRecord;

// The marching-ants phase 0..7, advanced by the selection animation; its
// lowest bit swaps the two colours of the dashes.

// Draws one tree on the current port with the caller's pen pattern; answers
// true when it stopped for a pending mouse-down or key-down.
Boolean draw_outline_path(OutlineRecord* o, SInt16 depth, Boolean interruptible);
Boolean draw_outline_list(ListHead* list, Boolean interruptible);
Boolean draw_outlines_timed(PictureRecord* picture, SInt16 dh, SInt16 dv, Boolean interruptible);
void draw_outlines_offset(ListHead* list, Fixed dx, Fixed dy);
void draw_bounds_offset(const Rect* r, Fixed dx, Fixed dy);
void choose_frisket_mode_popup(Boolean display);
// Gives the picture's current floater a rectangular outline when it has none.
void make_outline_for_item_rect(PictureRecord* picture);
