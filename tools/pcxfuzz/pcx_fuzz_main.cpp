// Fuzzes the PCX reader and its size probe.
#define VX_FUZZ_READER read_pcx_file
#define VX_FUZZ_PROBE probe_pcx_size
#include "tools/format_fuzz_harness.h"
