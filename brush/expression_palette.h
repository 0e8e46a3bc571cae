// The expression palette, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void open_expression_palette();
