/*
 * Passes the colour annotation command to VX_PENDING with its label.
 */
#include "color/color_set_commands.h"

#include "platform/base/pending.h"

void annotate_colors() { VX_PENDING("colour annotation"); }
