#include "selection/fill_palette.h"

#include "platform/base/pending.h"

void create_fill_palette() { VX_PENDING("paint bucket options palette"); }
