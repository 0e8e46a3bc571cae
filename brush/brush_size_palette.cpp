#include "brush/brush_size_palette.h"

#include "platform/base/pending.h"

void create_brush_size_palette() { VX_PENDING("brush size palette"); }
