#include "selection/fill_palette.h"

#include "platform/base/pending.h"
#include "selection/paint_bucket.h"

void create_fill_palette() { VX_PENDING("paint bucket options palette"); }

void set_fill_options(SInt16 what, SInt16 with, SInt16 direction) {
  if (what >= kFillColourRegion && what <= kFillMaskRegion) fill_options.fill_what = what;
  if (with >= kFillPrimary && with <= kFillCloneSource) fill_options.fill_with = with;
  if (direction >= 0 && direction <= 7) fill_options.fill_direction = direction;
}

void set_fill_threshold_value(Fixed value) {
  if (value < 0) value = 0;
  if (value > 0x10000) value = 0x10000;
  fill_options.threshold = UInt8(value / 257 > 255 ? 255 : value / 257);
}
