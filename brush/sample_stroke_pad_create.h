// The sample stroke pad's palette, made once at start-up (its state and
// operations are in sample_stroke_pad.h).
#pragma once
#include "brush/sample_stroke_pad.h"
