// The multi-bristle model's bristle table, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void alloc_bristles();
