// Fuzzes the BMP reader and its size probe.
#define VX_FUZZ_READER read_bmp_file
#define VX_FUZZ_PROBE probe_bmp_size
#include "tools/format_fuzz_harness.h"
