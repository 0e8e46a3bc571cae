// Hiding and showing all palettes at once (the Window menu's item 16).
#pragma once

void hide_all_palettes();
void show_hidden_palettes();
void end_hide_all_palettes();
void update_hide_palettes_item();
