// Menu items enabled and checked to match the program's state, in one pass
// after every change they depend on; the Undo item's text.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/palette_layout.h"  // save_palette_layout, for the quit path

// The scale menu item that carries the check mark (0: none).
extern SInt16 checked_scale_item;

void update_menu_items();
void update_undo_item();
// What the menus need just before the bar's menus drop: the Undo item and the
// paste items follow the undo state and the clipboard.
void prepare_menus_for_pull_down();
// Disables the main menus whole (session playback, long operations).
void disable_all_menus();
// The current picture has outlines whose frisket is not already the selection.
Boolean frisket_can_be_selection();
