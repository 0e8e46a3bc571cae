// The portfolio palette: the current portfolio's top-level floaters as a
// strip of thumbnails with the selected item's name and an Open button.
// Dragging a thumbnail onto the current picture places a copy there.
#pragma once
#include "picture/portfolio_store.h"
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/wm/windows.h"

struct WindowObject;

extern WindowObject* portfolio_palette_object;
extern ListHandle portfolio_list;
extern SInt16 portfolio_item_count;
extern SInt16 portfolio_selected_index;  // -1: none
extern Str255 portfolio_item_name;
extern AttrAddress portfolio_item_address;  // null: looked up by name

// Makes the portfolio file current; on failure message 250 and the previous
// one stays current. True when it became current.
Boolean open_portfolio(ConstStringPtr name, SInt16 volume);
// Start-up: the portfolio palette.
void open_portfolio_palette();
void build_portfolio_list();
void portfolio_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
// The selected item into the current picture, its top-left corner at the picture point.
void place_portfolio_item(Point top_left);
void show_portfolio_item_name();
void highlight_portfolio_cell();

void PF_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell cell, SInt16 data_offset,
                  SInt16 data_length, ListHandle list);
void PF_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
Boolean PORTFOLIO_HOOK(Point* out_point, Cell cell, const Rect* list_rect, SInt16 height, SInt16 width);
