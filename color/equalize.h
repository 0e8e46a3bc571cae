// Equalize: black and white points from the luminance histogram's 1 %
// tails and a midtone, through the shared tone table, live on the canvas.
#pragma once
#include "color/tone_curves.h"
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

extern EqualizeLevels equalize_levels;  // the last applied B, W, p and Wd
extern Boolean equalize_whole_picture;

// The command (menu).
void run_equalize(SInt16 modifiers);
// The table applied to the target (also playback of its record); false
// when nothing was applied.
Boolean apply_equalize(Boolean whole_picture);
// Playback of a recorded equalize: the payload after the record header,
// 8 bytes (flag, B, W, p) or 10 (and Wd). Values out of range are brought
// into range; a payload of another length changes nothing.
Boolean replay_equalize(const UInt8* payload, SInt32 length);
// The dialog's user items: the histogram with its markers, the gamma slider.
void EQ_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
// The marker nearer to a column of the strip (the white point on a tie).
Boolean equalize_drags_white(SInt16 column, SInt16 black, SInt16 white);
// "12.3%"-style text of tenths of a percent, six characters.
void equalize_percent_text(SInt32 tenths, Str255 text);
