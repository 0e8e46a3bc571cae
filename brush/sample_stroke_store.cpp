#include "brush/sample_stroke_store.h"

#include "platform/base/pending.h"

Boolean save_sample_stroke(SInt16, ConstStringPtr) {
  VX_PENDING("the sample stroke stored as a 'BSDP' record");
  return false;
}

void find_look_sample_stroke(ConstStringPtr) {
  // Without the pad's stroke store the pad keeps the stroke it has.
  VX_PENDING("a look's sample stroke taken onto the pad");
}
