#include "picture/transform_dialog_loop.h"

#include "picture/picture_globals.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/effect_dialog_events.h"
#include "shell/framework/program_hooks.h"

namespace {

bool belongs_to_dialog(EventRecord* e, DialogPtr d) {
  if (e->what == osEvt) return false;
  if (e->what == mouseDown || e->what == mouseUp) {
    WindowPtr w = nullptr;
    FindWindow(e->where, &w);
    if (w != reinterpret_cast<WindowPtr>(d)) return false;
  }
  return IsDialogEvent(e);
}

}  // namespace

SInt16 next_transform_dialog_item(DialogPtr d, const TransformDialogHooks& hooks) {
  for (;;) {
    EventRecord e{};
    GetNextEvent(everyEvent, &e);
    if (e.what != nullEvent && belongs_to_dialog(&e, d)) {
      if (e.what == keyDown || e.what == autoKey) {
        const char c = char(e.message & charCodeMask);
        if (c == 13 || c == 3) return kTransformOK;
        if (c == 27) return kTransformCancel;
      }
      DialogPtr hit_dialog = nullptr;
      SInt16 item = 0;
      if (DialogSelect(&e, &hit_dialog, &item) && hit_dialog == d) return item;
      continue;
    }
    if (e.what == mouseDown && current_picture_window) {
      WindowPtr w = nullptr;
      if (FindWindow(e.where, &w) == inContent && w == current_picture_window) {
        hooks.picture_click(&e);
        continue;
      }
    }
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
  if (current_picture_window) SetPort(reinterpret_cast<GrafPtr>(current_picture_window));
  menus_changed();
  DrawMenuBar();
}
