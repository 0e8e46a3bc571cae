// The annotation session: labels are added by dragging a line from a colour
// of the picture, selected by clicking their box and removed with Delete.
#include "color/annotation_edit.h"
#include "color/color_set_commands.h"
#include "color/effect_dialog_loop.h"
#include "picture/canvas_scroll.h"
#include "picture/picture_clients.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/view_mapping.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/effect_dialog_events.h"
#include "shell/framework/program_hooks.h"

namespace {

constexpr SInt16 kDone = 1;
constexpr UInt8 kSpaceKeyCode = 49;
constexpr SInt16 kHandCursor = 205, kZoomInCursor = 208, kZoomOutCursor = 209;

bool space_down() {
  KeyMap keys;
  GetKeys(keys);
  // The key map holds one bit per key: code 49 is byte 49 >> 3 = 6, bit 49 & 7 = 1.
  return (reinterpret_cast<const UInt8*>(keys)[kSpaceKeyCode >> 3] >> (kSpaceKeyCode & 7)) & 1;
}

void set_cursor_id(SInt16 id) {
  if (CursHandle c = GetCursor(id); c && *c) SetCursor(*c);
}

// GetMouse answers in the current port's coordinates, so the port is switched first. It stays
// switched, and callers that need another port must set it again.
Point local_mouse_in(WindowPtr w) {
  SetPort(w);
  Point p;
  GetMouse(&p);
  return p;
}

bool in_canvas(PictureRecord* p, Point local) { return PtInRect(local, &p->content_rect); }

// Follows the mouse with an XOR line from the press; the release point.
Point rubber_band_line(WindowPtr w, Point from) {
  SetPort(w);
  PenNormal();
  PenMode(patXor);
  Point to = from;
  MoveTo(from.h, from.v);
  // In XOR mode drawing the same line twice restores the pixels beneath. Every line drawn here
  // must therefore be drawn once more before `to` changes or the function returns.
  LineTo(to.h, to.v);
  while (StillDown()) {
    const Point now = local_mouse_in(w);
    // An unmoved mouse is skipped; erasing and redrawing the same line would only make it flicker.
    if (now.h == to.h && now.v == to.v) continue;
    MoveTo(from.h, from.v);
    LineTo(to.h, to.v);
    to = now;
    MoveTo(from.h, from.v);
    LineTo(to.h, to.v);
  }
  MoveTo(from.h, from.v);
  LineTo(to.h, to.v);
  PenNormal();
  return to;
}

// A press on the document's canvas: zoom, scroll, select or draw a new label.
bool canvas_press(PictureRecord* p, const EventRecord& e, Point local) {
  // Space gestures are tested before the label boxes, so zooming and scrolling also work when the
  // press lands on a label. These paths return false because true is reserved for an added
  // annotation.
  if (space_down()) {
    if (e.modifiers & cmdKey) {
      const SInt16 z = p->zoom_level;
      if (e.modifiers & optionKey) {
        // The level stays within -8 to 8: at -8 a further zoom out is ignored, at 8 a further zoom
        // in.
        if (z > -8) view_scale_chosen(SInt16(z - 1), &e);
      } else if (z < 8) {
        view_scale_chosen(SInt16(z + 1), &e);
      }
      return false;
    }
    begin_scroll_drag(&e);
    while (StillDown()) {
      // The tracker gets a copy of the press event with a fresh global mouse position. GetMouse
      // and LocalToGlobal both rely on the picture window's port, which the caller has set.
      EventRecord now = e;
      GetMouse(&now.where);
      LocalToGlobal(&now.where);
      track_scroll_drag(&now);
    }
    end_scroll_drag();
    invalidate_window_rect(p, &p->window->portRect);
    return false;
  }
  PictureRecord* owner = nullptr;
  if (ColorAnnotation* hit = find_annotation_at(p, p, local, &owner)) {
    select_annotation(p, owner, hit);
    return false;
  }
  const Point release = rubber_band_line(p->window, local);
  const Point a = window_to_image_point(p, local), b = window_to_image_point(p, release);
  // The ends are compared in picture points, so a click, or a drag too short to reach another
  // point at high zoom, adds nothing.
  if (a.h == b.h && a.v == b.v) return false;
  // A must lie on the picture because its colour gives the label; B may end outside it.
  if (a.h < 0 || a.v < 0 || a.h >= p->width || a.v >= p->height) return false;
  return add_annotation(p, annotation_owner_at(p, a), a, b);
}

void set_idle_cursor(PictureRecord* p, const EventRecord& e) {
  if (p && current_picture_window) {
    const Point local = local_mouse_in(current_picture_window);
    WindowPtr w = nullptr;
    // The special cursors need the mouse over the visible canvas of the picture window, not merely
    // inside its rectangle, since another window may cover it there.
    if (FindWindow(e.where, &w) == inContent && w == current_picture_window && in_canvas(p, local) && space_down()) {
      const bool cmd = e.modifiers & cmdKey, opt = e.modifiers & optionKey;
      set_cursor_id(cmd && opt ? kZoomOutCursor : cmd ? kZoomInCursor : kHandCursor);
      return;
    }
  }
  InitCursor();
}

}  // namespace

// Runs the session's own event loop. Keys are taken first, then the dialog's events, then presses
// on the canvas, and the remainder goes to the shared router, which can also end the session. The
// selection is cleared on entry and on leaving, so no inverted box outlasts the session.
void annotate_colors() {
  PictureRecord* p = current_picture;
  if (!p || !current_picture_window) return;
  DialogPtr d = GetNewDialog(res::dialog::annotate_colors, nullptr, vx_in_front());
  if (!d) return;
  InitCursor();
  SetPort(d);
  show_effect_dialog(d);
  HiliteMenu(0);
  select_annotation(p, nullptr, nullptr);
  bool added = false;
  for (bool done = false; !done;) {
    EventRecord e;
    WaitNextEvent(everyEvent, &e, 10, nullptr);
    WindowPtr w = nullptr;
    const bool mouse = e.what == mouseDown || e.what == mouseUp;
    const SInt16 part = mouse ? FindWindow(e.where, &w) : 0;
    // Mouse events count as the dialog's only when they hit its window. The picture window's
    // update events are held back from IsDialogEvent so that they reach the router below.
    const bool of_dialog = e.what != nullEvent && (!mouse || w == d) &&
                           !(e.what == updateEvt && reinterpret_cast<WindowPtr>(e.message) == current_picture_window) &&
                           IsDialogEvent(&e);
    if (e.what == nullEvent) {
      set_idle_cursor(p, e);
      continue;
    }
    // The session's keys, whichever palette floats in front.
    if (e.what == keyDown || e.what == autoKey) {
      const char c = char(e.message & charCodeMask);
      // 8 is Backspace and 127 is forward Delete; below, 13 is Return and 3 is Enter, which end
      // the session. Other keys are swallowed.
      if ((c == 8 || c == 127) && selected_annotation) delete_selected_annotation(p);
      if (c == 13 || c == 3) break;
      continue;
    }
    // A press on the dialog's frame, such as its title bar, is left to the router instead of
    // DialogSelect.
    if (of_dialog && !(e.what == mouseDown && part != inContent)) {
      DialogPtr hit = nullptr;
      SInt16 item = 0;
      if (DialogSelect(&e, &hit, &item) && hit == d && item == kDone) done = true;
      continue;
    }
    if (e.what == mouseDown && part == inContent && w == current_picture_window) {
      // The point comes from the event, not from the mouse's present position, so a line starts
      // where the button went down even if the mouse has moved since.
      const Point local = [&] {
        SetPort(w);
        Point l = e.where;
        GlobalToLocal(&l);
        return l;
      }();
      if (in_canvas(p, local)) {
        if (canvas_press(p, e, local)) added = true;
        // The canvas code leaves the port on the picture window.
        SetPort(d);
        continue;
      }
    }
    if (!route_effect_dialog_event(&e, d, false, nullptr)) break;
  }
  DisposeDialog(d);
  if (current_picture_window) SetPort(current_picture_window);
  if (added) p->changed = true;
  select_annotation(p, nullptr, nullptr);
  menus_changed();
}
