#include "color/color_presets_dialog.h"

#include "platform/base/pending.h"

void run_color_presets_dialog() { VX_PENDING("colour presets dialog"); }
