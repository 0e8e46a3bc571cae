// The program's menus, obtained once at start-up.
#pragma once
#include "platform/menus/menus.h"

extern MenuHandle apple_menu;     // 1
extern MenuHandle file_menu;      // 20
extern MenuHandle edit_menu;      // 99
extern MenuHandle effects_menu;   // 10
extern MenuHandle brushes_menu;   // 16
extern MenuHandle scale_menu;     // 7
extern MenuHandle canvas_menu;    // 93
extern MenuHandle stroke_menu;    // 9
extern MenuHandle window_menu;    // 94
