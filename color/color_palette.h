// The colour palette (dialog 13), made once at start-up: the triangle and
// hue slider that edit the painting colours, the two swatches, the colour
// cells with the presets, the variability sliders and three options.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "shell/framework/sliders.h"

struct WindowObject;

extern DialogPtr color_palette_window;
extern WindowObject* color_palette_object;
extern SliderControl hue_slider;
extern SliderControl hue_variability_control, saturation_variability_control, value_variability_control;
extern Fixed hue_slider_value;

void create_color_palette();
void color_palette_click(WindowObject* object, EventRecord* event, Point local);
void color_palette_adjust_cursor(WindowObject* object, EventRecord* event, Point local);
SInt16 color_palette_mouse_region(WindowObject* object, Point local, Boolean under_mouse, RgnHandle region);
void color_palette_zoom(WindowObject* object, Boolean zoom_out);
void CP_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);

// Redraws the primary swatch (framed when it is the edited colour).
void draw_primary_swatch(Boolean edited_is_primary);
// The triangle, hue slider, marker and readout follow the edited colour.
void refresh_color_palette();
void set_random_cloning(Boolean on);
void sync_use_clone_color_box();

// One step back (-1) or on (+1); false at either end.
Boolean step_color_preset(SInt16 direction);
// Loads cell k as the edited colour (plain click) or stores into it (Option).
void click_color_cell(SInt16 k, Boolean store);
// Which cell (0..13) a point of the dialog is on, or -1.
SInt16 color_cell_at(Point local);
// Picks saturation and lightness at a point of the triangle's area.
void pick_in_triangle(Point local);
