// The colour presets dialog: saving, loading and deleting named presets.
#pragma once
#include "platform/wm/windows.h"

void run_color_presets_dialog();
// The name dialog, the question before replacing, and the write.
void save_color_preset();
void PLIBLISTPROC(WindowPtr dialog, SInt16 item);
