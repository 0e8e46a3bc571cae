#include "brush/rake_stroke.h"

#include "platform/base/pending.h"

void begin_rake_stroke(const StrokePoint&) { VX_PENDING("the bristle model"); }
void advance_rake_stroke(const StrokePoint&, Fixed) { VX_PENDING("the bristle model"); }
