// The rectangle selection tool's entry: its click and drag are the
// selection tools', Command alone is the dropper's.
#include "picture/selection_state.h"
#include "picture/selection_tools.h"
#include "picture/tool_entries.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/tool_entry.h"
#include "shell/framework/tool_state.h"

namespace {

bool selection_mouse_down(const EventRecord*, const EventRecord* at, PictureRecord*) {
  return selection_tool_mouse_down(at);
}

// The arrow over the selection (the cross with Shift over a rectangular
// one), the cross elsewhere.
void selection_cursor(const EventRecord* event, Point local, PictureRecord* p) {
  Boolean rectangular = false, floater = false;
  if (p && point_in_selection(p, local, &rectangular, &floater))
    return set_document_cursor(rectangular && (event->modifiers & shiftKey) ? 2 : 0);
  set_document_cursor(2);
}

const InteractionMode kSelectionModes[] = {
    {kModeSelectionDrag, [] { return bool(selection_drag_active); }, track_selection_drag,
     [](const EventRecord*) { end_selection_drag(); }},
};

const ToolEntry kSelectionEntry = {kToolRectangleSelection, selection_mouse_down, selection_cursor, kSelectionModes, 1,
                                   true, OtherDocumentClick::kDropperOnCommand};

}  // namespace

void register_selection_tool_entry() { register_tool_entry(&kSelectionEntry); }
