#include "color/color_set_window.h"

#include "platform/base/pending.h"

void open_color_set_window() { VX_PENDING("colour set window"); }
