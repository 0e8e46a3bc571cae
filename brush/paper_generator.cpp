#include "brush/paper_generator.h"

#include "platform/base/pending.h"

Boolean run_paper_generator_dialog(StringPtr, double*, double*, SInt16*) {
  VX_PENDING("paper generator dialog");
  return false;
}

Handle generate_paper_texture(double, double, SInt16) {
  VX_PENDING("paper generator");
  return nullptr;
}
