// Icon windows: palette cells torn off into small windows of their own,
// kept in the settings file between runs.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct IconWindowNode;

enum : SInt16 { kIconWindowBrush = 0, kIconWindowPaper = 1, kIconWindowLook = 2 };

// Start-up, before the preferences: no icon window and none marked.
void reset_icon_windows();
// End of start-up, after the palettes: the windows stored in the settings file.
void restore_icon_windows();
// Makes `node` (or none) the marked window of its kind.
void mark_icon_window(SInt16 kind, Boolean force, IconWindowNode* node);
// Tears the current item of `kind` off into a new icon window with this
// global content rectangle.
void create_icon_window(const Rect* rect, SInt16 kind);
// Marks the icon window showing that item, or none of its kind.
void mark_icon_window_by_names(SInt16 kind, ConstStringPtr library, ConstStringPtr item, ConstStringPtr variant);
