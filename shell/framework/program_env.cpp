/*
 * Holds the storage of the program's environment variables and the values they have before
 * start-up fills them: zero, null or false, except for the wide-open rectangle.
 */
#include "shell/framework/program_env.h"

SInt16 app_resource_file = 0;
SInt16 settings_resource_file = 0;
SInt16 separation_resource_file = 0;
SInt16 program_folder_volume = 0;
SInt32 program_folder_dir_id = 0;
SInt16 program_folder_sf_disk = 0;
Rect main_screen_rect = {0, 0, 0, 0};
Rect other_screens_rect = {0, 0, 0, 0};
Boolean has_other_screens = false;
SInt16 main_screen_width = 0;
// 32000 on a side, so its width and height still fit a signed 16-bit number, whose limit is 32767.
Rect wide_open_rect = {-16000, -16000, 16000, 16000};
Boolean has_fpu = false;
Boolean palette_layout_loaded = false;
UInt8 palette_layout[kPaletteLayoutSize] = {};
SavedFolder saved_folders[6];
DialogPtr splash_dialog = nullptr;
CursHandle cross_cursor = nullptr;
Cursor* canvas_cursor = nullptr;
CCrsrHandle color_cursor = nullptr;
Cursor* painting_cursor_table[kPaintingCursorCount] = {};
Pattern marching_ants_patterns[8] = {};
Boolean show_annotations = false;
SInt16 document_menu_first_item = 0;
Boolean startup_complete = false;
