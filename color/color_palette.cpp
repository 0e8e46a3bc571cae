#include "color/color_palette.h"

#include "platform/base/pending.h"

void create_color_palette() { VX_PENDING("colour palette"); }
