// The colour palette, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void create_color_palette();
