#include "brush/library_mover.h"

#include "platform/base/pending.h"

void run_library_mover(SInt16 kind, OSType, OSType, SInt16, SInt16, void*, SInt16) {
  switch (kind) {
    case kMoverBrushes: VX_PENDING("library mover: brushes"); break;
    case kMoverPapers: VX_PENDING("library mover: papers"); break;
    case kMoverFriskets: VX_PENDING("library mover: friskets"); break;
    case kMoverLooks: VX_PENDING("library mover: looks"); break;
    case kMoverSessions: VX_PENDING("library mover: sessions"); break;
    default: VX_PENDING("library mover: floaters"); break;
  }
}
