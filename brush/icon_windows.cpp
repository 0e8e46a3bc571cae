#include "brush/icon_windows.h"

#include "platform/base/pending.h"

// No icon window exists until they are built: the list stays empty, which
// is what the palettes and library openers expect of a fresh start.
void reset_icon_windows() { VX_PENDING("icon window list"); }

void restore_icon_windows() {
  // The stored 'BIWR' records stay in the settings file untouched.
  VX_PENDING("icon windows restored from the settings file");
}

void mark_icon_window(SInt16, Boolean, IconWindowNode*) { VX_PENDING("marking an icon window"); }

void create_icon_window(const Rect*, SInt16) { VX_PENDING("tearing a palette cell off into an icon window"); }

void mark_icon_window_by_names(SInt16 kind, ConstStringPtr, ConstStringPtr, ConstStringPtr) {
  // Without icon windows none carries the item: the kind has no marked window.
  mark_icon_window(kind, false, nullptr);
}
