// The expression palette (dialog 5): for each of eight brush parameters a
// pop-up of the expression source that drives it, bound to its field of
// current_stroke_block.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/wm/windows.h"

struct WindowObject;
struct PopupControl;

extern WindowPtr expression_palette_window;

void open_expression_palette();
void expression_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
// Sets and draws the eight pop-ups from their fields.
void refresh_expression_palette();
// The pop-up of a dialog item (2, 4 ... 16); none otherwise.
PopupControl* expression_popup(SInt16 item);
