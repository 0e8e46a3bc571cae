// The magnifier zooms at the click (Command: out); the grabber drags the
// view.
#include "shell/view_tool_entries.h"

#include "picture/canvas_scroll.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/tool_entry.h"
#include "shell/framework/tool_state.h"
#include "shell/menu_commands.h"

namespace {

bool magnifier_mouse_down(const EventRecord* event, const EventRecord*, PictureRecord*) {
  zoom_by_click(event, (event->modifiers & cmdKey) != 0);
  return false;
}

void magnifier_cursor(const EventRecord* event, Point, PictureRecord*) {
  set_document_cursor((event->modifiers & cmdKey) ? 209 : 208);
}

bool grabber_mouse_down(const EventRecord* event, const EventRecord*, PictureRecord*) {
  begin_scroll_drag(event);
  return true;
}

void grabber_cursor(const EventRecord*, Point, PictureRecord*) { set_document_cursor(205); }

const InteractionMode kGrabberModes[] = {
    {kModeScrollDrag, [] { return bool(scroll_drag_active); }, track_scroll_drag,
     [](const EventRecord*) { end_scroll_drag(); }},
};

const ToolEntry kMagnifierEntry = {kToolMagnifier, magnifier_mouse_down, magnifier_cursor, nullptr, 0, false,
                                   OtherDocumentClick::kMakeCurrent};
const ToolEntry kGrabberEntry = {kToolGrabber, grabber_mouse_down, grabber_cursor, kGrabberModes, 1, false,
                                 OtherDocumentClick::kMakeCurrent};

}  // namespace

void zoom_by_click(const EventRecord* event, bool out) {
  const SInt16 z = current_picture ? current_picture->zoom_level : 0;
  if (out) {
    if (z > -8) set_view_scale(SInt16(z - 1), event);
  } else if (z < 8) {
    set_view_scale(SInt16(z + 1), event);
  }
}

void register_view_tool_entries() {
  register_tool_entry(&kMagnifierEntry);
  register_tool_entry(&kGrabberEntry);
}
