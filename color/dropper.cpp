#include "color/dropper.h"

#include "platform/base/pending.h"

Boolean dropper_active = false;

// Until the colour palette exists nothing is picked and no mode starts.
void dropper_press(const EventRecord*, PictureRecord*) { VX_PENDING("eyedropper colour pick-up"); }
void dropper_track(const EventRecord*) { VX_PENDING("eyedropper tracking"); }
void dropper_release(const EventRecord*) {
  VX_PENDING("eyedropper colour recorded");
  dropper_active = false;
}
