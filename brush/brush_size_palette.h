// The brush size palette, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void create_brush_size_palette();
