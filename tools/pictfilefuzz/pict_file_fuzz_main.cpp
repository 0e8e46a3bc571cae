// Fuzzes the PICT file reader (its banded drawing and picture-data
// procedure) and its frame probe.
#define VX_FUZZ_READER read_pict_file
#define VX_FUZZ_PROBE read_pict_frame
#include "tools/format_fuzz_harness.h"
