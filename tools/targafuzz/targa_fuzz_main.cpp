// Fuzzes the Targa reader and its size probe.
#define VX_FUZZ_READER read_targa_file
#define VX_FUZZ_PROBE probe_targa_size
#include "tools/format_fuzz_harness.h"
