// The frisket palette: the current picture's frisket draw and display
// modes, clearing its friskets, the feather radius, the mask colour and the
// buttons that change the selected outlines.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/sliders.h"

struct WindowObject;

enum : SInt16 {
  kFrisketItemDrawModes = 1,
  kFrisketItemDisplayModes = 2,
  kFrisketItemClear = 3,
  kFrisketItemLibrary = 4,
  kFrisketItemFeather = 5,
  kFrisketItemHalfTint = 6,
  kFrisketItemColour = 7,
  kFrisketItemNormal = 8,
  kFrisketItemInverted = 9,
  kFrisketItemSmooth = 10,
  kFrisketItemGrow = 11,
  kFrisketItemCount = 11,
};
constexpr SInt16 kFrisketCellPitch = 52;

extern DialogPtr frisket_palette_window;  // none until created (or when it could not be)
extern SliderControl frisket_feather_slider;
extern Fixed frisket_palette_feather;     // the slider's value, 16.16 pixels

void update_frisket_palette_buttons();
// The current picture's frisket draw mode (0 off, 1, 2) and display mode
// (0 hidden, 1 mask in colour, 2 outlines).
void set_frisket_draw_mode(SInt16 mode);
void set_frisket_display_mode(SInt16 mode);
// True when a click at this global point lands on the palette's feather
// slider (the feather stops when the user presses there).
Boolean frisket_feather_slider_hit(Point where);
void clear_all_friskets();
// The cell of row 1 (draw) or 2 (display) framed black or grey.
void draw_frisket_mode_cells(SInt16 row, SInt16 mode, Boolean highlight);
// The outline buttons work only with the outline adjuster and a selected outline.
Boolean frisket_outline_buttons_live();
// The cell of a mode row a click at horizontal position h falls in.
SInt16 frisket_mode_cell(SInt16 h, SInt16 item_left);

void FW_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
void frisket_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
void zoom_frisket_palette(WindowObject* object, Boolean zoomed);
