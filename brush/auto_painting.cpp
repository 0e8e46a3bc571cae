#include "brush/auto_painting.h"

#include "platform/base/pending.h"

SInt32 auto_paint(const Rect&, Rect* dirty, SInt16, SInt32) {
  VX_PENDING("auto clone");
  if (dirty) *dirty = Rect{0, 0, 0, 0};
  return 0;
}

SInt32 paint_random_dabs(const Rect&, Rect* dirty, SInt16, SInt32) {
  VX_PENDING("auto playback of the recorded stroke");
  if (dirty) *dirty = Rect{0, 0, 0, 0};
  return 0;
}
