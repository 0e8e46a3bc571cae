// The brush size palette's preview of the current dab.
#pragma once

// Remakes the preview when needed and draws it in the palette.
void draw_dab_preview();
