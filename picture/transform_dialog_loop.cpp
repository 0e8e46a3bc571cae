/*
 * Runs the modal loop shared by the transform dialogs and shows and closes their windows. Each
 * event goes to the dialog, to the picture_click hook or to the effect dialogs' router, until an
 * item number can be returned. show_transform_dialog turns the menus off, so
 * close_transform_dialog must follow to restore them.
 */
#include "picture/transform_dialog_loop.h"

#include "picture/picture_globals.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/effect_dialog_events.h"
#include "shell/framework/program_hooks.h"


SInt16 next_transform_dialog_item(DialogPtr d, const TransformDialogHooks& hooks) {
  const WindowPtr dw = reinterpret_cast<WindowPtr>(d);
  for (;;) {
    EventRecord e{};
    // Waits for input between events, so the loop does not spin while nothing happens.
    WaitNextEvent(everyEvent, &e, 30, nullptr);
    SInt16 item = 0;
    switch (e.what) {
      case keyDown:
      case autoKey: {
        // These keys are caught before the edit field sees them. editField counts from 0 and items
        // from 1, hence the + 1 when typing is reported as a hit.
        const char c = char(e.message & charCodeMask);
        if (c == 13 || c == 3) return kTransformOK;
        if (c == 27) return kTransformCancel;
        // Typing goes to the dialog's field even while palettes float above it.
        if (handle_dialog_event(&e, dw, &item)) return SInt16(vx_dialog_peek(dw)->editField + 1);
        continue;
      }
      case mouseDown: {
        WindowPtr w = nullptr;
        const SInt16 part = FindWindow(e.where, &w);
        if (w == dw && part == inContent) {
          if (handle_dialog_event(&e, dw, &item)) return item;
          continue;
        }
        // The null test matters: w is null when the point is in no window, and would otherwise
        // equal an absent picture window.
        if (w == current_picture_window && current_picture_window && part == inContent) {
          hooks.picture_click(&e);
          continue;
        }
        break;
      }
      case mouseUp: {
        WindowPtr w = nullptr;
        FindWindow(e.where, &w);
        if (w == dw) continue;
        break;
      }
      case updateEvt:
      case activateEvt:
        // Update and activate events carry their window in message; those of other windows go on
        // to the router.
        if (reinterpret_cast<WindowPtr>(e.message) == dw) {
          handle_dialog_event(&e, dw, &item);
          if (e.what == updateEvt) frame_default_button(d);
          continue;
        }
        break;
      case nullEvent:
        handle_dialog_event(&e, dw, &item);  // the field's caret blinks
        break;
      default: break;
    }
    // A false answer from the router ends the dialog as Cancel.
    if (!route_effect_dialog_event(&e, d, false, hooks.redraw)) return kTransformCancel;
  }
}

void show_transform_dialog(DialogPtr d) {
  SetCursor(&qd.arrow);
  ShowWindow(reinterpret_cast<WindowPtr>(d));
  SelectWindow(reinterpret_cast<WindowPtr>(d));
  SetPort(reinterpret_cast<GrafPtr>(d));
  frame_default_button(d);
  menus_disabled();
}

void close_transform_dialog(DialogPtr d) {
  DisposeDialog(d);
  // Set after the disposal, so that the current port is not left on the destroyed dialog.
  if (current_picture_window) SetPort(reinterpret_cast<GrafPtr>(current_picture_window));
  menus_changed();
  DrawMenuBar();
}
