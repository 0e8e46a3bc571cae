// The frisket palette's grow-or-shrink command: each selected outline is
// replaced by a copy offset outward (positive) or inward by a distance.
#pragma once
#include "platform/base/mactypes.h"

// The distance remembered between uses (16.16; 10.0 at first).
extern Fixed outline_offset_distance;

// Dialog 124 asks for whole pixels, then offsets; nothing without a
// selected outline of the current picture. True when it offset.
Boolean run_outline_offset_dialog();
// Offsets the current picture's selected outlines by the distance: each
// copy goes right after its outline and takes over its selection; one that
// vanished or had no memory is dropped, and the outline only loses its mark.
void offset_selected_outlines(Fixed distance);
