// The brush size palette's preview of the current dab at the current view scale.
#pragma once

void draw_dab_preview();
