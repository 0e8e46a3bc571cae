// The shared tone table of live previews: one 256-entry table for red,
// green and blue alike. While it is not the identity the canvas shows the
// picture (or the current floater) through it.
#pragma once
#include "platform/base/mactypes.h"

extern UInt8 tone_table[256];
extern Boolean tone_table_identity;

// The identity, marked as such (start-up, and when a preview ends).
void reset_tone_table();
// The table was filled: the canvas shows it unless it is the identity.
void tone_table_changed(Boolean identity);
// Each pixel's three colour bytes through the table into the destination,
// whose top byte is kept; nothing for a count of 0 or less.
void map_row_through_tone_table(const UInt32* source, UInt32* destination, SInt32 count);
