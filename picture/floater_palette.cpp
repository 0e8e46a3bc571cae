#include "picture/floater_palette.h"

#include "platform/base/pending.h"

WindowPtr floater_palette_window = nullptr;
WindowObject* floater_palette_object = nullptr;
Boolean floater_palette_show_marquee = true;
Fixed floater_palette_opacity = 0x10000;
Fixed floater_palette_feather = 0;
SInt16 floater_palette_item_masking = 0;
SInt16 floater_palette_background_masking = 0;

void refresh_floater_palette(Boolean) { VX_PENDING("floater list palette: controls and list"); }
void rebuild_floater_list() { VX_PENDING("floater list palette: list"); }
