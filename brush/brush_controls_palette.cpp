#include "brush/brush_controls_palette.h"

#include "platform/base/pending.h"

void create_brush_controls_palette() { VX_PENDING("brush controls palette"); }
