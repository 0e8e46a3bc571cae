#include "color/annotation_display.h"

#include "platform/base/pending.h"

void draw_annotations(PictureRecord*, PictureRecord*) { VX_PENDING("colour annotation labels"); }
