// The floater list palette: the current picture's floaters as an indented
// list (topmost first, open groups' members one level deeper) and the
// controls for the current floater.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/wm/windows.h"
#include "shell/framework/popups.h"
#include "shell/framework/sliders.h"

struct PictureRecord;
struct WindowObject;

extern WindowPtr floater_palette_window;    // none until opened
extern WindowObject* floater_palette_object;
extern Boolean floater_palette_show_marquee;  // the show-marquee check box
// The controls' values: opacity 0..1.0 and feather in pixels (16.16), the
// two masking pop-ups 1..3 (0 while inactive).
extern Fixed floater_palette_opacity;
extern Fixed floater_palette_feather;
extern SInt16 floater_palette_item_masking;
extern SInt16 floater_palette_background_masking;
// The list; each cell holds the index of its row in floater_palette_rows.
extern ListHandle floater_palette_list;
extern std::vector<PictureRecord*> floater_palette_rows;

constexpr SInt16 kFloaterListLdef = 1010;
constexpr SInt16 kFloaterRowHeight = 15;
constexpr UInt32 kFloaterRowSelectedColour = 0xE0E0FF;
constexpr UInt32 kFloaterTriangleColour = 0xFFC0C0;

// Dialog 123's items.
enum : SInt16 {
  kFloaterItemMaskingTitle = 1,
  kFloaterItemMasking = 2,
  kFloaterItemBackgroundTitle = 3,
  kFloaterItemBackground = 4,
  kFloaterItemDropAll = 5,
  kFloaterItemToFront = 6,
  kFloaterItemToBack = 7,
  kFloaterItemOpacity = 8,
  kFloaterItemFeather = 9,
  kFloaterItemRestoreFrisket = 10,
  kFloaterItemBackward = 11,
  kFloaterItemForward = 12,
  kFloaterItemList = 13,
  kFloaterItemGroup = 14,
  kFloaterItemUngroup = 15,
  kFloaterItemShowMarquee = 16,
};

// Reads the current floater into the controls; with rebuild_list also rebuilds the list.
void refresh_floater_palette(Boolean rebuild_list);
void rebuild_floater_list();
void build_floater_list();
// Every floater unmarked, then the floater of each selected row marked.
void mark_floaters_from_list();
// Whether a control item is active (its highlight is not 255).
Boolean floater_palette_item_active(SInt16 item);

void floater_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
void zoom_floater_palette(WindowObject* object, Boolean zoomed);
void FLO_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell cell, SInt16 data_offset,
                   SInt16 data_length, ListHandle list);
void FLO_USER_ITEM_DRAW_PROC(WindowPtr dialog, SInt16 item);
void draw_floater_list_row(const PictureRecord* floater, const Rect* cell_rect, Boolean selected);

// The palette's controls, made by open_floater_palette.
extern SliderControl floater_opacity_slider;
extern SliderControl floater_feather_slider;
extern PopupControl floater_item_masking_popup;
extern PopupControl floater_background_masking_popup;
