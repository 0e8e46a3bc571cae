#include "selection/capture_outline.h"

#include "platform/base/pending.h"

void alloc_capture_outline() {
  // Freehand capture allocates nothing until it is built.
  VX_PENDING("working outline of freehand capture");
}
