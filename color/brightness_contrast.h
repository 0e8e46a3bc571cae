// Brightness and contrast: one tone curve through the shared tone table,
// shown live on the canvas while the dialog is open.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

extern Fixed brightness_value;  // 16.16, within +-kToneValueLimit
extern Fixed contrast_value;

// The command (menu: replaying false; playback: the recorded values).
void run_brightness_contrast(Fixed brightness, Fixed contrast, SInt16 replaying);
// The table from the two values; the canvas shows it live.
void build_brightness_contrast_table();
// Both values back to 0 (the table becomes the identity).
void reset_brightness_contrast();
// The table onto the target's pixels (undo, limit to the selection, progress).
void apply_brightness_contrast();
// The dialog's user items: the two sliders.
void CW_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
