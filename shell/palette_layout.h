// The palette layout as the shell keeps it: which window each palette slot
// is, and writing the layout, the saved folders and the sample stroke on
// the way out.
#pragma once
#include "shell/framework/palette_places.h"

// Makes the palette windows known to palette_slot_of (start-up).
void register_palette_windows();
// Writes the palette layout, the saved folders and the sample stroke to the
// settings file (the quit path, once).
void save_palette_layout();
