// The marching ants of the active selection.
#pragma once
#include "platform/base/mactypes.h"

// Advances (when `step` is set) and draws the selection outline of the current picture.
void animate_selection_outline(SInt16 step);
// True when the picture has a selected outline.
struct PictureRecord;
Boolean has_selected_outline(PictureRecord* picture);

// The marching ants' phase the outline drawing uses (odd: the second pattern).
extern SInt16 marching_ants_phase;
