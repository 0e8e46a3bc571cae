// The single undo level: tiles saved into the document's undo grid, all at
// once (a rectangle, a whole floater) or on first touch (copy-on-write);
// undo_swap exchanges saved and live state, and doing it again is Redo.
#pragma once
#include "picture/picture_globals.h"
#include "picture/tile_types.h"
#include "shell/framework/lists.h"

extern Boolean undo_available;
extern Boolean undo_is_redo;
extern Boolean undo_of_wet_layer;
extern Boolean undo_mask_only;
extern Boolean undo_of_floater;
extern Boolean undo_floater_painted;
extern PictureRecord* undo_target;
extern PictureRecord* undo_grid_owner;
extern ListHead undo_saved_outlines;  // both links 0 when none is kept
extern Rect undo_saved_bounds;
extern SInt16 undo_floater_height;
extern SInt16 undo_floater_width;
extern FixedPoint undo_saved_line_anchor;

Boolean begin_undo(PictureRecord* record, Boolean mask_only);
Boolean begin_floater_undo(PictureRecord* picture, Boolean mask_only);
Boolean save_rect_for_undo(PictureRecord* record, const Rect* rect);
Boolean save_rect_for_undo_with_mode(PictureRecord* record, const Rect* rect, Boolean mask_only);
Boolean save_floater_for_undo(PictureRecord* picture);
Boolean save_floater_for_undo_with_mode(PictureRecord* picture, Boolean mask_only);
void save_friskets_for_undo(PictureRecord* record);
// Load the record's pixel (or wet) tile and mark it dirty, first saving it
// for undo when the level covers it. False when the tile could not be had.
Boolean touch_tile_for_undo(PictureRecord* record, SInt32 tile_column, SInt32 tile_row);
Boolean touch_wet_tile_for_undo(PictureRecord* record, SInt32 tile_column, SInt32 tile_row);
void clear_undo();
void undo_swap();

// True when ending the level is needed before `record` (and its floaters at
// every depth) is freed.
bool undo_level_refers_to(const PictureRecord* record);
