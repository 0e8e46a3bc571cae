#include "selection/frisket_library.h"

#include "platform/base/pending.h"

Boolean open_frisket_library(ConstStringPtr, SInt16) {
  // Answers "not opened": a missing frisket library never stops start-up,
  // and no library is claimed open that was not.
  VX_PENDING("frisket library");
  return false;
}

void run_frisket_library_dialog() { VX_PENDING("frisket library dialog"); }
