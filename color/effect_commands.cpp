#include "color/effect_commands.h"

#include "platform/base/pending.h"

void run_lighting(SInt16) { VX_PENDING("effect: lighting"); }

void run_glass_distortion(SInt16) { VX_PENDING("effect: glass distortion"); }

