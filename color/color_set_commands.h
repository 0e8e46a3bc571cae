// Colour set commands of the Canvas menu on the current picture.
#pragma once

void pick_color_set_colors();
void annotate_colors();
