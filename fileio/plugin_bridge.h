// The *.EFF plug-in host: image slots the module reads and writes rows
// through, the frame commands it sends while it runs and the run itself.
#pragma once
#include "fileio/eff_records.h"
#include "platform/base/mactypes.h"

// The division of a width x height image into segments of at most 64 KB.
struct EffSegments {
  SInt32 row_bytes = 0, segment_bytes = 0, segments = 0, segment_rows = 0, last_rows = 0;
};
EffSegments eff_segments(SInt32 width, SInt32 height);

// Runs the entry over the selection of the front picture (not a floater);
// answers the module's result (non-zero: it changed the picture).
int32_t run_eff_filter(EffEntryProc entry);

// Takes a slot over a grid the caller gives (tests); see the .cpp.
void free_all_eff_slots();
