// The brush controls palette, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void create_brush_controls_palette();
