/*
 * Joins the log densities of each pair of bytes into one word, and rebuilds when the log values
 * have changed.
 */
#include "color/model/density_gather.h"

#ifdef VX_HAVE_DENSITY_GATHER
UInt32 density_pairs[256 * 256];

namespace {
SInt16 pairs_from[kDensityLogEntries];  // the log values the pairs were built from
bool pairs_built = false;
}  // namespace

void ensure_density_pairs() {
  const SInt16* lg = density_log_table;
  if (!lg) return;
  if (pairs_built && __builtin_memcmp(pairs_from, lg, sizeof pairs_from) == 0) return;
  for (SInt32 hi = 0; hi < 256; ++hi)
    for (SInt32 lo = 0; lo < 256; ++lo) density_pairs[hi * 256 + lo] = (UInt32(UInt16(lg[hi])) << 16) | UInt16(lg[lo]);
  __builtin_memcpy(pairs_from, lg, sizeof pairs_from);
  pairs_built = true;
}
#endif
