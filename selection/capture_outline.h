// The working outline of freehand capture, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void alloc_capture_outline();
