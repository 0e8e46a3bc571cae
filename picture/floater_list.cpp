#include "picture/floater_list.h"

#include "platform/base/pending.h"

WindowPtr floater_palette_window = nullptr;
WindowObject* floater_palette_object = nullptr;

void refresh_floater_palette(Boolean) { VX_PENDING("floater list palette controls"); }
void invalidate_floater_list() { VX_PENDING("floater list rebuilt at the next refresh"); }
void unmark_all_floaters() { VX_PENDING("floater list marks cleared"); }
