// Fuzzes the TIFF reader and its size probe.
#define VX_FUZZ_READER read_tiff
#define VX_FUZZ_PROBE read_tiff_size
#include "tools/format_fuzz_harness.h"
