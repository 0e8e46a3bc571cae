#include "color/effect_commands.h"

#include "platform/base/pending.h"

void run_generate_mask(SInt16) { VX_PENDING("effect: generate mask"); }

void run_printable_colors(SInt16) { VX_PENDING("effect: printable colors"); }

void run_video_legal_colors(SInt16) { VX_PENDING("effect: video legal colors"); }

void run_lighting(SInt16) { VX_PENDING("effect: lighting"); }

void run_glass_distortion(SInt16) { VX_PENDING("effect: glass distortion"); }

