#include "fileio/twain.h"

#include "platform/base/pending.h"

Boolean twain_present = false;

void init_twain() {
  // No source manager is looked for: the TWAIN items stay disabled.
  VX_PENDING("TWAIN source manager");
  twain_present = false;
}
