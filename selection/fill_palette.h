// The paint bucket options palette, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void create_fill_palette();
