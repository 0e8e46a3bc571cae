#include "shell/wet_layer_toggle.h"

#include "platform/base/pending.h"

void toggle_wet_layer(PictureRecord*, Boolean) { VX_PENDING("wet layer toggle"); }
