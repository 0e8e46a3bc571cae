// The event loop the Rotate, Scale and Distort dialogs share: the dialog's
// own events, clicks on the picture's window for the preview's handles, and
// everything else through the effect dialogs' router.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"

enum : SInt16 { kTransformOK = 1, kTransformCancel = 2 };

struct TransformDialogHooks {
  // Draws the preview again over what an update has just redrawn.
  void (*redraw)(EventRecord* event);
  // A mouse-down in the content of the current picture's window.
  void (*picture_click)(const EventRecord* event);
};

// Runs until an item is hit: Return and Enter answer OK, Escape and the
// close box Cancel, DialogSelect's item otherwise.
SInt16 next_transform_dialog_item(DialogPtr dialog, const TransformDialogHooks& hooks);
// The dialog shown, its default button framed, the arrow cursor and every menu off.
void show_transform_dialog(DialogPtr dialog);
// Closes the dialog; the menus come back.
void close_transform_dialog(DialogPtr dialog);
