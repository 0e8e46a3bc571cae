// Icon windows: palette cells torn off into small windows of their own,
// kept in the settings file between runs.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"
#include "shell/framework/lists.h"

struct WindowObject;

enum : SInt16 { kIconWindowBrush = 0, kIconWindowPaper = 1, kIconWindowLook = 2 };

// One open icon window; names zero-terminated as in its record.
struct IconWindowNode {
  ListHead links;  // in icon_window_list
  WindowPtr window;
  WindowObject* object;
  UInt16 flags;
  SInt16 kind;
  SInt16 record_id;  // of its 'BIWR' and 'BIWP'
  Rect window_rect;
  char library_name[256];
  char item_name[256];
  char variant_name[256];
  Fixed paper_scale;
};

extern ListHead* icon_window_list;
// The marked window of each kind (none when no window shows the current item).
extern IconWindowNode* current_icon_windows[3];
// Baseline offset of names in icon windows and palette cells; -1 until measured.
extern SInt16 list_line_height;

// Start-up, before the preferences: no icon window and none marked.
void reset_icon_windows();
// End of start-up, after the palettes: the windows stored in the settings file.
void restore_icon_windows();
// Makes `node` (or none) the marked window of its kind.
void mark_icon_window(SInt16 kind, Boolean force, IconWindowNode* node);
// Tears the current item of `kind` off into a new icon window with this
// global content rectangle.
void create_icon_window(const Rect* rect, SInt16 kind);
IconWindowNode* find_icon_window(SInt16 kind, ConstStringPtr library, ConstStringPtr item, ConstStringPtr variant);
// Marks the icon window showing that item, or none of its kind.
void mark_icon_window_by_names(SInt16 kind, ConstStringPtr library, ConstStringPtr item, ConstStringPtr variant);

// The window methods.
void icon_window_update(WindowObject* self, EventRecord* event);
void icon_window_click(WindowObject* self, EventRecord* event, Point local);
void icon_window_zoom(WindowObject* self, Boolean zoom_out);
Boolean icon_window_close(WindowObject* self);
void icon_window_drag(WindowObject* self, EventRecord* event);

// A name drawn centred in `r` in font 3 at 9 points, shortened with the
// ellipsis when it does not fit (icon windows and the looks palette).
void draw_list_name(ConstStringPtr name, const Rect* r);
// The name as drawn in a rectangle `width` wide, in the current font: whole
// while narrower than width - 3, else cut until narrower than width - 7 and
// ended with the ellipsis character.
void fit_list_name(StringPtr text, SInt16 width);
