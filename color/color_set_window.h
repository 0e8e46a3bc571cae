// The colour set window: the current colour set's swatches, Window-menu item 12.
#pragma once

// Opens the window, or rebuilds it for the current set when it is open.
void open_color_set_window();
