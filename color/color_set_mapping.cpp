#include "color/color_set_mapping.h"

#include "platform/base/pending.h"

void apply_color_set_mapping(PictureRecord*, const Rect*) { VX_PENDING("colour set mapping"); }
