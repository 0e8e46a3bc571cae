#include "brush/sample_stroke_store.h"

#include "platform/base/pending.h"

Boolean save_sample_stroke(SInt16, ConstStringPtr) {
  VX_PENDING("the sample stroke stored as a 'BSDP' record");
  return false;
}
