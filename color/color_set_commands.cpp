#include "color/color_set_commands.h"

#include "platform/base/pending.h"

void pick_color_set_colors() { VX_PENDING("picking colour set colours"); }

void annotate_colors() { VX_PENDING("colour annotation"); }
