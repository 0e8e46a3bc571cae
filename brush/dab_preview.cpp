#include "brush/dab_preview.h"

#include "platform/base/pending.h"

void draw_dab_preview() { VX_PENDING("brush size palette: dab preview"); }
