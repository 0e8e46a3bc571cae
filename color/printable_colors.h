// Printable colours: the target's colours through the separation inks and
// back, so that only colours the printer reproduces remain. Mask bytes stay.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

struct EffectTarget;

// The engine over the target (into the preview's rows with `preview`); the
// separation tables must be loaded. False after the out-of-memory message.
Boolean apply_printable_colors(const EffectTarget& target, Boolean preview);
void EP_USERITEMPROC(WindowPtr dialog, SInt16 item);
