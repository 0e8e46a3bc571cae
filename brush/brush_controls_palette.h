// The brush controls palette (dialog 4): the stroke settings the brush and
// size palettes do not show (jitter, spacing, well, cloning, wet paint, the
// number of strokes or bristles and the bristle settings) and four options.
// Every control writes straight into current_stroke_block.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/wm/windows.h"

struct WindowObject;
struct SliderControl;

extern WindowPtr brush_controls_window;
extern WindowObject* brush_controls_object;

void create_brush_controls_palette();
void brush_controls_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
void brush_controls_palette_zoom(WindowObject* object, Boolean zoomed);
void PBDEF_USER_ITEM_DRAW_PROC(WindowPtr dialog, SInt16 item);

// Moves every slider and box of this palette to the live settings.
void load_brush_controls_palette();
// The slider of a dialog item (2, 4, 5, 7, 8, 10, 11, 13, 18-22); none otherwise.
SliderControl* brush_controls_slider(SInt16 item);

// Each sets the setting and its check box.
void set_multiple_bristles(Boolean on);
void set_new_brush_model(Boolean on);  // stays off without a bristle table
void set_spread_bristles(Boolean on);
void set_edge_soften(Boolean on);
void set_use_clone_color(Boolean on);
// The number of strokes or bristles, kept within 2..30.
void set_multi_stroke_count(SInt16 count);
