#include "brush/sample_pad_recording.h"

#include "platform/base/pending.h"

void reset_sample_stroke() { VX_PENDING("the sample stroke pad"); }
void append_sample_stroke_point(const StrokePoint&) { VX_PENDING("the sample stroke pad"); }
void end_sample_stroke() { VX_PENDING("the sample stroke pad"); }
