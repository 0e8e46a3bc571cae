#include "brush/sample_stroke_redraw.h"

#include "platform/base/pending.h"

void redraw_sample_stroke() { VX_PENDING("the sample stroke pad's repaint"); }
