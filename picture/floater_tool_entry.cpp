// The floater tool's entry: its click picks or floats, its drag moves the
// floater; Command alone is the dropper's.
#include "picture/selection_tools.h"
#include "picture/tool_entries.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/tool_entry.h"
#include "shell/framework/tool_state.h"

namespace {

bool floater_mouse_down(const EventRecord*, const EventRecord* at, PictureRecord*) {
  return floater_tool_mouse_down(at);
}

void floater_cursor(const EventRecord*, Point, PictureRecord*) { set_document_cursor(224); }

const InteractionMode kFloaterModes[] = {
    {kModeFloaterDrag, [] { return bool(floater_drag_active); }, floater_drag_to_window,
     [](const EventRecord*) { drop_floater_on_portfolio(); }},
};

// A Command click in a document that is not the current one only brings it
// forward with this tool.
const ToolEntry kFloaterEntry = {kToolFloater, floater_mouse_down, floater_cursor, kFloaterModes, 1, true,
                                 OtherDocumentClick::kMakeCurrent};

}  // namespace

void register_floater_tool_entry() { register_tool_entry(&kFloaterEntry); }
