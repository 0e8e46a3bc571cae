// The colour range tables of the colour-range mask, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void alloc_colour_range_tables();
