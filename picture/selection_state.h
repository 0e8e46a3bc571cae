// The picture's current selection (a rectangle, the current floater, or its
// selected outlines), and the operations that lift a selection into a
// floater and put floaters back into pixels: float, drop, drop all, delete,
// duplicate, deep copy, and the masked fills and row blends the Edit
// commands and the effects share.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

// Running number of new floater names; float_selection increments it before
// use, Copy uses it and then increments it.
extern SInt16 floater_name_counter;

// ---- Selection kind and bounds ----
// True when a selection exists; the out-flags say whether it is rectangular
// (a rectangle or a floater without outlines) and whether it is a floater.
Boolean get_selection_kind(PictureRecord* picture, Boolean* rectangular, Boolean* floater);
// As get_selection_kind, but with no selection the whole picture becomes the
// selection rectangle (reported rectangular, not a floater). Always true.
Boolean get_selection_bounds(PictureRecord* picture, Boolean* rectangular, Boolean* floater);
// Whether the window point lies in the picture's selection.
Boolean point_in_selection(PictureRecord* picture, Point window_point, Boolean* rectangular, Boolean* floater);
void switch_to_selection_tool();
// Set or clear the current picture's selection-active flag; menus re-enabled.
void mark_selection_active();
void clear_selection_active();

// ---- Floating and dropping ----
// Lifts the selection into a new floater on top; without keep_hole the hole
// takes the paper colour (undoable). False when nothing was floated.
Boolean float_selection(PictureRecord* picture, Boolean rectangular, Boolean keep_hole);
void name_new_floater(PictureRecord* floater);
void deselect_picture(PictureRecord* picture);
// The end of a selection's marks: the picture unmarked, the menus brought up
// to date and, after an outline selection, the frisket modes turned off.
void end_selection_marks(PictureRecord* picture, Boolean rectangular);
void drop_current_floater(PictureRecord* picture);  // the Drop command
void drop_floater(PictureRecord* picture);          // composite the current floater, then delete it
void delete_current_floater(PictureRecord* picture);
void drop_every_floater(PictureRecord* picture);  // Drop All
PictureRecord* duplicate_current_floater(PictureRecord* picture);
PictureRecord* insert_floater_copy(PictureRecord* picture);
// Deep copy of a floater or group; none on failure (nothing left allocated).
PictureRecord* copy_floater(PictureRecord* floater);
void invalidate_current_floater(PictureRecord* picture);

// ---- Pixel transfers ----
void commit_floater_pixels(PictureRecord* picture, PictureRecord* floater);
void composite_floater_into_picture(PictureRecord* picture, PictureRecord* floater);
void composite_current_floater_into_picture(PictureRecord* picture);
void copy_floater_colours_into_picture(PictureRecord* picture);
void paste_floater_into_image(PictureRecord* picture, Boolean masked);

// ---- Fills and blends through the mask ----
void fill_floater_colour(PictureRecord* picture, UInt32 colour);
// Mask 0 replaced, 255 kept, between blended toward the colour; without
// whole_pixels only the colour bits change.
void fill_rect_through_mask(PictureRecord* record, const Rect* rect, UInt32 colour, Boolean whole_pixels,
                            Boolean with_progress);
// Blend a toward b per pixel by the mask byte (0 gives b, 255 gives a);
// the result is written to a.
void composite_row_by_mask(UInt32* row_a, const UInt32* row_b, SInt32 count, Boolean mask_from_a);
// The same with the weight in the lowest byte and all four bytes blended.
void composite_row_by_mask_row(UInt32* row_a, const UInt32* row_b, SInt32 count, Boolean mask_from_a);
// Confines an effect's result in rect to the picture's mask, against the
// pixels the undo level saved.
void apply_through_mask(PictureRecord* picture, const Rect* rect);
