// The two painting colours (0x00RRGGBB) the brush engine, the fill and the
// effects read. The colour palette sets them; the dab placement overwrites
// primary_color for one dab and restores it.
#pragma once
#include "platform/base/mactypes.h"

extern UInt32 primary_color;    // starts black
extern UInt32 secondary_color;  // starts white
