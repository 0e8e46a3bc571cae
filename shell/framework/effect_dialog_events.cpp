#include "shell/framework/effect_dialog_events.h"

#include "platform/osutils/osutils.h"
#include "platform/quickdraw/ports.h"
#include "platform/wm/windows.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/sliders.h"
#include "shell/framework/window_objects.h"

AnswerHook<WindowObject*> effect_paper_palette;
AnswerHook<Boolean, WindowObject*, EventRecord*, Point> effect_paper_palette_click;
AnswerHook<WindowPtr> effect_current_document_window;
HookList<> effect_document_rehilite;

namespace {

WindowObject* paper_palette(Boolean allowed) {
  return allowed ? effect_paper_palette.ask(nullptr) : nullptr;
}

Boolean route_mouse_down(EventRecord* event, DialogPtr dialog, Boolean paper_clicks_allowed) {
  WindowPtr window = nullptr;
  SInt16 part = FindWindow(event->where, &window);
  WindowObject* object = window && window != dialog ? window_object_of(window) : nullptr;
  switch (part) {
    case inContent: {
      WindowObject* paper = paper_palette(paper_clicks_allowed);
      if (paper && object == paper) {
        SetPort(window);
        Point local = event->where;
        GlobalToLocal(&local);
        mouse_down_object = paper;
        if (effect_paper_palette_click.ask(false, paper, event, local)) preview_invalidate();
      } else if (window == dialog) {
        preview_drag(event);
      } else {
        SysBeep(1);
      }
      return true;
    }
    case inDrag:
      if (window == dialog) {
        DragWindow(window, event->where, &drag_bounds);
        mark_windows_on_mono_screens();
        frame_default_button(dialog);
      } else {
        SysBeep(1);
      }
      return true;
    case inGoAway:
      if (window == dialog) return !TrackGoAway(window, event->where);
      return true;  // another window's close box does nothing here
    default:
      SysBeep(1);
      return true;
  }
}

void route_update(EventRecord* event, EffectUpdateCallback update) {
  auto window = reinterpret_cast<WindowPtr>(event->message);
  GrafPtr saved;
  GetPort(&saved);
  BeginUpdate(window);
  SetPort(window);
  if (WindowObject* o = window_object_of(window)) o->update(o, event);
  if (update && window == effect_current_document_window.ask(nullptr)) update(event);
  EndUpdate(window);
  SetPort(saved);
}

}  // namespace

Boolean route_effect_dialog_event(EventRecord* event, DialogPtr dialog, Boolean paper_clicks_allowed,
                                  EffectUpdateCallback update) {
  switch (event->what) {
    case nullEvent:
      preview_set_cursor(event);
      return true;
    case mouseDown:
      return route_mouse_down(event, dialog, paper_clicks_allowed);
    case mouseUp: {
      WindowObject* paper = paper_palette(paper_clicks_allowed);
      if (paper && mouse_down_object == paper) {
        paper->mouse_up(paper, event);
        preview_invalidate();
      }
      return true;
    }
    case updateEvt:
      route_update(event, update);
      return true;
    case activateEvt:
      effect_document_rehilite();
      return true;
    default:
      return true;
  }
}
