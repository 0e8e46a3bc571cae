#include "color/model/color_block.h"

#include "platform/base/pending.h"

ColorCell* current_color_block = nullptr;

void set_variability_sliders(Fixed hue, Fixed saturation, Fixed value) {
  // Without the palette there are no sliders to move; the values live in
  // the stroke block.
  VX_PENDING("colour palette variability sliders");
  (void)hue;
  (void)saturation;
  (void)value;
}
