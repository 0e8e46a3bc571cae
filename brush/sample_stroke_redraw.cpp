#include "brush/sample_stroke_redraw.h"

#include "platform/base/pending.h"

void redraw_sample_stroke() { VX_PENDING("the sample stroke pad's repaint"); }

void invalidate_sample_pad_buttons() { VX_PENDING("the sample stroke pad's buttons"); }
