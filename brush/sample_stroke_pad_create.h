// The sample stroke pad's palette, made once at start-up.
#pragma once
#include "platform/base/mactypes.h"

void create_sample_stroke_pad();
