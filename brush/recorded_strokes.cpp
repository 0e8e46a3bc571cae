#include "brush/recorded_strokes.h"

#include "platform/base/pending.h"

void alloc_stroke_points() { VX_PENDING("recorded stroke point buffer"); }
