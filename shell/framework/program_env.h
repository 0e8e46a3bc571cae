// The program's environment as start-up finds it: its resource files and
// folder, the screens, the palette layout and saved folders read from the
// settings file, and the cursors and patterns loaded once. Start-up fills
// these; every subsystem reads them.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/qdtypes.h"

extern SInt16 app_resource_file;
extern SInt16 settings_resource_file;
extern SInt16 separation_resource_file;
extern SInt16 program_folder_volume;
extern SInt32 program_folder_dir_id;
extern SInt16 program_folder_sf_disk;
extern Rect main_screen_rect;
extern Rect other_screens_rect;
extern Boolean has_other_screens;
extern SInt16 main_screen_width;
extern Rect wide_open_rect;
extern Boolean has_fpu;
constexpr SInt32 kPaletteLayoutSize = 180;
extern Boolean palette_layout_loaded;
extern UInt8 palette_layout[kPaletteLayoutSize];
struct SavedFolder {
  SInt16 volume = 0;
  SInt32 dir_id = 0;
};
extern SavedFolder saved_folders[6];
extern DialogPtr splash_dialog;
extern CursHandle cross_cursor;
extern Cursor* canvas_cursor;
extern CCrsrHandle color_cursor;
constexpr int kPaintingCursorCount = 33;
extern Cursor* painting_cursor_table[kPaintingCursorCount];
extern Pattern marching_ants_patterns[8];
extern Boolean show_annotations;
extern SInt16 document_menu_first_item;
extern Boolean startup_complete;  // set-up ran to its end
