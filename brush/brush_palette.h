// The brush palette (dialog 12): the library's brushes as a row of icons,
// the brush name, penetration and concentration sliders, the method and
// Variants pop-ups and the library button.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"
#include "shell/framework/list_palette.h"  // the helpers it shares with the other list palettes
#include "shell/framework/popups.h"

struct WindowObject;

constexpr SInt16 kBrushListLdef = 1002;
constexpr SInt16 kMethodMenuId = 129;
constexpr int kMethodMenuItems = 37;

extern WindowPtr brush_palette_window;
extern WindowObject* brush_palette_object;
extern ListHandle brush_list;
extern SInt16 brush_count;
extern SInt16 current_brush_index;
extern PopupControl method_popup;
extern PopupControl variants_popup;
// Menu 129's methods in item order; -1 marks a separator.
extern const SInt16 method_menu_order[kMethodMenuItems];

// Start-up: the palette window, its controls, the brush list and the current variant.
void create_brush_palette();
// The list of the library's 'PICT' icons by ascending id; the first brush
// becomes current and its last-used variant is loaded.
void build_brush_list();
void rebuild_brush_list();
// Closes the palette and frees its list, controls and object.
void dispose_brush_palette();
void show_brush_name();
// 1-based item of a method in menu 129 (0 when it is not there).
SInt16 method_menu_item(SInt16 method);
void refresh_method_popup();
// Moves the penetration and concentration sliders to the live settings.
void refresh_brush_palette_sliders();
void brush_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
void brush_palette_zoom(WindowObject* object, Boolean zoomed);

void BP_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell cell, SInt16 data_offset, SInt16 data_length,
                  ListHandle list);
void BP_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
void draw_brush_cell(ConstStringPtr name, const Rect* cell_rect, Boolean selected);

// A cell's name centred across `width` at `baseline`, in font 3 size 9,
// shortened against width - 3 and width - 7.
void draw_cell_name(ConstStringPtr name, SInt16 left, SInt16 width, SInt16 baseline);
