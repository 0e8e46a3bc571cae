// The looks palette (dialog 93) and the current looks library: saved brush
// states shown as a row of icons; a click plays one.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"

struct WindowObject;

constexpr SInt16 kLooksListLdef = 1007;
constexpr OSType kLookStreamType = FOURCC("BLKS");
constexpr OSType kLookIconType = FOURCC("PICT");

extern WindowPtr looks_palette_window;
extern ListHandle looks_list;
extern SInt16 look_count;
extern SInt16 current_look_index;  // -1 when no cell is selected
extern Str255 current_look_name;
extern Str255 looks_library_name;  // empty when the settings file stands in after a failed open

// Makes the file the current looks library (read-write); the previous one
// is closed unless it is the settings file or the same file. On failure
// message 117 and the previous library stays. The current resource file is kept.
Boolean open_looks_library(ConstStringPtr name, SInt16 volume);

// Start-up, after the looks library is open.
void create_looks_palette();
// The list of the library's looks, in ascending order of their icons' ids;
// no cell selected, the first look's name current.
void build_looks_list();
void looks_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
void looks_palette_zoom(WindowObject* object, Boolean zoomed);
void looks_palette_show_name();
void select_look_cell();
void select_look_by_name(ConstStringPtr name);
void clear_look_selection();
// The id of the look's first stream chunk in the looks library; false when
// the library has no 'BLKS' of that name.
Boolean find_look_stream(ConstStringPtr name, SInt16* id);

// A 64 x 65 icon sampled from the sample stroke pad; none without the pad or memory.
PicHandle capture_look_icon();
// Stores the pad's icon as the look's 'PICT'. The new icon is written before
// the older one of that name is removed, so a failed capture keeps the old one.
void save_look_icon(ConstStringPtr name);

void BL_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell cell, SInt16 data_offset, SInt16 data_length,
                  ListHandle list);
void BL_DRAW_ITEM_PROC(WindowPtr window, SInt16 item);
void draw_look_cell(ConstStringPtr name, const Rect* cell_rect, Boolean selected);
