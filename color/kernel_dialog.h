// The slider dialog of the kernel filters (dialogs 70, 73, 72 and 103):
// radius, and highlight and shadow or angle and thinness, with a preview.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"

struct PictureRecord;

// Edits the settings `radius`, `second` and `third` (the last two unused
// by soften and highpass). 1 for OK, 0 for Cancel (the settings put back)
// or when the dialog could not be made.
SInt16 convolution_dialog(PictureRecord* record, const Rect& rect, SInt16 kind, float* radius, float* second,
                          float* third, Boolean limit);
void LP_USERITEMPROC(WindowPtr dialog, SInt16 item);
// The dialog's preview failed for want of memory (OK dimmed until the radius moves).
Boolean convolution_preview_failed();
