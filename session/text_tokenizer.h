// The script tokenizer's character classes, filled once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void init_token_classes();
