// The colour set window (dialog 117): the current set's swatches and names
// in a scrolling list; a click makes the swatch's colour the edited one.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/lists/lists.h"

struct WindowObject;

extern DialogPtr color_set_window;
extern WindowObject* color_set_object;
extern ListHandle color_set_list;

// Makes the window, or rebuilds its list for the current set.
void open_color_set_window();
void build_color_set_list();
void color_set_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
void COLOR_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
void COLOR_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell cell, SInt16 data_offset,
                     SInt16 data_length, ListHandle list);
