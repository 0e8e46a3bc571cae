// Fade: the last undoable change blended back toward its state before, by
// a percentage chosen in a modal dialog with a preview.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"

struct PictureRecord;

extern SInt16 fade_percentage;  // 0..100, remembered between uses

// The union of the tiles the undo level saved, in the grid owner's
// coordinates (a floater undo's moved by the floater's place); empty
// without an undo level.
Rect changed_tiles_bounds();
// Every saved tile's live pixels moved toward the saved ones by the
// fraction (0..1); the undo level's undone flag is inverted.
void apply_fade(double fraction);
// The preview pane's rows at that fraction.
void fade_rect(double fraction);
// Dialog 26 on `record` showing `area`; true for OK (the percentage kept).
Boolean fade_dialog(PictureRecord* record, const Rect* area, SInt16* percentage);
// The replayed fade, its percentage clamped to 0..100.
void replay_fade(SInt16 percentage);
// The fade's dialog items drawn.
void FA_USERITEMPROC(WindowPtr window, SInt16 item);
