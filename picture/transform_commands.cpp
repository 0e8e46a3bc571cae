#include "picture/transform_commands.h"

#include "platform/base/pending.h"

void begin_rotate(SInt16) { VX_PENDING("rotating the selection"); }

void begin_scale(SInt16) { VX_PENDING("scaling the selection"); }

void begin_distort(SInt16) { VX_PENDING("perspective distortion"); }
