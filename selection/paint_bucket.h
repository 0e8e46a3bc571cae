// The paint bucket tool and its options palette.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"

struct WindowObject;

extern Boolean bucket_range_drag_active;
extern Boolean bucket_rect_drag_active;
// The options palette's object; none until it is created.
extern WindowObject* fill_palette_object;

// False when the fill was done at once (or nothing was done); true when a
// drag mode has started.
Boolean bucket_mouse_down(const EventRecord* event);
void bucket_mouse_drag(const EventRecord* event);
void bucket_mouse_up(const EventRecord* event);
