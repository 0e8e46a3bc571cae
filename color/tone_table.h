// The shared tone table of live previews: one 256-entry table for red,
// green and blue alike.
#pragma once
#include "platform/base/mactypes.h"

extern UInt8 tone_table[256];
extern Boolean tone_table_identity;

// The identity, marked as such (start-up, and when a preview ends).
void reset_tone_table();
