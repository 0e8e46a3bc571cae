// The library mover: copying, renaming and removing items between a
// library and another file of the same kind.
#pragma once
#include "platform/base/mactypes.h"

enum : SInt16 {
  kMoverBrushes = 1,
  kMoverPapers = 2,
  kMoverFriskets = 3,
  kMoverLooks = 4,
  kMoverSessions = 5,
  kMoverFloaters = 6,
};

void run_library_mover(SInt16 kind, OSType resource_type, OSType file_type, SInt16 library_file, SInt16 volume,
                       void* store, SInt16 form);
