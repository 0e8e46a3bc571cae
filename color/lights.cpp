#include "color/lights.h"

#include "platform/base/pending.h"

void reset_lights() { VX_PENDING("light list of the lighting effect"); }
