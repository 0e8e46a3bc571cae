// What the dialog palettes with a list share (brush, paper, floater list):
// the dialog made behind the splash, its window object, two sizes to zoom
// between, and a row of named cells over a horizontal scroll bar with the
// current cell's name under it.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/lists/lists.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/definitions.h"
#include "platform/wm/windows.h"
#include "shell/framework/window_objects.h"

// The palette's dialog, made behind the splash dialog at start-up; none
// (message 11) when it cannot be made.
DialogPtr new_list_palette_dialog(SInt16 dialog_id);
// The palette's window object of class `class_bit`, Window-menu item
// `window_item`; none (message 11) without memory.
WindowObject* attach_list_palette_object(DialogPtr dialog, UInt32 class_bit, WindowClassInit init, SInt16 window_item);
// Zooms and shows the palette as the saved layout says.
void place_list_palette(WindowObject* object, Boolean shown, Boolean zoomed);
// Disposes the palette's object (the window gets back the reference its
// pop-ups keep) and its pop-up list.
void dispose_list_palette_object(DialogPtr dialog, WindowObject** object);
// Sizes the palette to the small or large size of its 'nrct', brings it to
// the front when shown, and notes the size for the layout saved at quit.
void zoom_list_palette(WindowObject* object, SInt16 dialog_id, Boolean large);

// Small (rectangle 0) or large (rectangle 1) size from 'nrct' dialog_id;
// 100 x 100 when it is missing.
void get_palette_size(SInt16 dialog_id, Boolean large, SInt16* width, SInt16* height);
// Inverts a 2-pixel frame just outside the rectangle, each pixel once.
void invert_frame_rect(const Rect* r);
// A text at least `limit` wide in the current font loses characters from
// its end until narrower than `fit`, then gets the ellipsis character.
void shorten_with_ellipsis(StringPtr text, SInt16 limit, SInt16 fit);

Rect dialog_item_rect(DialogPtr dialog, SInt16 item);
Handle dialog_item_handle(DialogPtr dialog, SInt16 item);
void make_user_item(DialogPtr dialog, SInt16 item, UserItemProcPtr proc);
// A name in a static text item, shortened with an ellipsis when at least
// the item's width - 10 (characters dropped until narrower than width - 14).
void show_item_name(DialogPtr dialog, SInt16 item, ConstStringPtr name);
// A slider value of 0..1.0 (or more) as a whole percentage.
void percent_slider_text(Fixed value, StringPtr text);

// The cells lie above the list's scroll bar, both inside the list item.
Rect cell_row_view(DialogPtr dialog, SInt16 item);
// Makes `proc` the list definition of the id (a registered callback; the
// 'LDEF' stub of the program's file is left as it is).
void install_list_definition(SInt16 ldef_id, VxListDefProc proc);
// A row of 84 x 70 cells holding the names, one selection at most,
// scrolling sideways, cells can be torn off; none when it cannot be made.
ListHandle new_cell_row(DialogPtr dialog, SInt16 list_item, SInt16 ldef_id, const std::vector<std::vector<UInt8>>& names);
void cell_row_name(ListHandle list, SInt16 column, Str255 name);
// The cell a click in the list leaves chosen: the first selected one
// (`before` when none is), within the `count` cells.
SInt16 click_cell_row(ListHandle list, Point where, SInt16 modifiers, SInt16 count, SInt16 before);
// Where a cell torn off and dropped at `drop` opens as an icon window.
Rect torn_cell_window_rect(Point drop);

// List-procedure pieces. The name of the cell whose data the List Manager
// hands over; empty when the data does not lie inside the list's cells.
void list_proc_cell_name(ListHandle list, SInt16 data_offset, SInt16 data_length, Str255 name);
// The selection frame of a cell (3 in at top and left, 2 at bottom and right).
void invert_cell_frame(const Rect* cell_rect);
// Erases a cell and draws its left and top edges.
void draw_cell_edges(const Rect* cell_rect);
// The list item: a frame one pixel outside the cells (two at right and
// bottom), then the visible cells.
void draw_cell_row_item(DialogPtr dialog, SInt16 list_item, ListHandle list);
