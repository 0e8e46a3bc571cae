#include "platform/menus/menus.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/win/window.h"
#include "shell/event_loop.h"
#include "shell/frame_window.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/framework/window_objects.h"

void route_mouse_down(EventRecord* event, Boolean fromLoop) {
  WindowPtr window = nullptr;
  SInt16 part = FindWindow(event->where, &window);
  // The program's menu bar lies in the frame above the desktop, where the
  // Window Manager finds only the desk.
  Rect bar = vx_menu_bar_rect();
  if (part == inDesk && PtInRect(event->where, &bar)) part = inMenuBar;
  WindowObject* o = window ? window_object_of(window) : nullptr;
  mouse_down_object = nullptr;
  switch (part) {
    case inMenuBar:
      InitCursor();
      prepare_menus_for_pull_down();
      dispatch_menu_command(MenuSelect(event->where), event->modifiers);
      break;
    case inContent:
      if (o) {
        SetPort(window);
        Point local = event->where;
        GlobalToLocal(&local);
        mouse_down_object = o;
        o->click(o, event, local);
        if (fromLoop && has_class_bit(o, kClassPalette)) focus_frame_window();
      }
      break;
    case inDrag:
      if (o) o->drag(o, event);
      break;
    case inGrow:
      if (o) o->grow(o, event);
      break;
    case inGoAway:
      InitCursor();
      if (TrackGoAway(window, event->where) && o) o->close(o);
      break;
    case inZoomIn:
    case inZoomOut:
      InitCursor();
      if (TrackBox(window, event->where, part) && o) o->zoom(o, part == inZoomOut);
      break;
    default:
      break;
  }
}

void drain_mouse_events() {
  EventRecord e;
  while (GetNextEvent(mDownMask | mUpMask, &e)) {
    if (e.what == mouseDown) {
      route_mouse_down(&e, false);
      last_mouse_down_when = e.when;
    } else if (e.what == mouseUp) {
      if (mouse_down_object) mouse_down_object->mouse_up(mouse_down_object, &e);
      last_mouse_up_when = e.when;
    }
  }
}

Boolean is_double_click(const EventRecord* event) { return UInt32(event->when) < last_mouse_up_when + GetDblTime(); }
