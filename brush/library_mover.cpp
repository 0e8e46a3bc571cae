#include "brush/library_mover.h"

#include "platform/base/pending.h"

void run_library_mover(SInt16, OSType, OSType, SInt16, SInt16, void*, SInt16) { VX_PENDING("library mover"); }
