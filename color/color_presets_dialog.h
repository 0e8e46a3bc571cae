// The colour presets dialog: saving, loading and deleting named presets.
#pragma once

void run_color_presets_dialog();
