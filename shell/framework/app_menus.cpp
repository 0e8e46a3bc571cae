#include "shell/framework/app_menus.h"

MenuHandle apple_menu = nullptr;
MenuHandle file_menu = nullptr;
MenuHandle edit_menu = nullptr;
MenuHandle effects_menu = nullptr;
MenuHandle brushes_menu = nullptr;
MenuHandle scale_menu = nullptr;
MenuHandle canvas_menu = nullptr;
MenuHandle stroke_menu = nullptr;
MenuHandle window_menu = nullptr;
