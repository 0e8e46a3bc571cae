// The brush size palette (dialog 1): the dab block of the current variant
// (dab type, size and size range on log scales, size step, angle, angle
// range and step, squeeze, one pixel), a preview of the dab outline and a
// mark while the settings differ from those the dab table was built from.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"

struct WindowObject;
struct SliderControl;

extern WindowPtr brush_size_window;
extern PixMapHandle dab_preview_pixmap;
// The size sliders' values: the mean and half the spread of ln min_size and
// ln max_size.
extern Fixed size_log_mean;
extern Fixed size_log_spread;

void create_brush_size_palette();
void brush_size_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
void brush_size_palette_zoom(WindowObject* object, Boolean zoomed);
void PDEF_USER_ITEM_DRAW_PROC(WindowPtr dialog, SInt16 item);
// Sets every control from current_dab_block.
void load_dab_controls();
// min_size and max_size from the two log values.
void update_size_sliders();
// angle_cos, angle_sin and angle_matrix from base_angle and thinness.
void update_dab_angle();
// The slider of a dialog item (10-16); none otherwise.
SliderControl* brush_size_slider(SInt16 item);
// The preview item (7) less one pixel on each side.
Rect dab_preview_rect();
