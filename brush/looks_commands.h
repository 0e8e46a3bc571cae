// Keeping the looks palette in step with its library.
#pragma once
#include "platform/base/mactypes.h"

void refresh_looks_palette();
