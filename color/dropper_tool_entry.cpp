// The dropper tool: a click picks a colour (pending until the colour palette
// exists), in the current document or any other.
#include "color/dropper.h"
#include "color/dropper_tool_entry.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/tool_entry.h"
#include "shell/framework/tool_state.h"

namespace {

bool dropper_mouse_down(const EventRecord*, const EventRecord* at, PictureRecord* p) {
  dropper_press(at, p);
  return true;
}

void dropper_cursor(const EventRecord*, Point, PictureRecord*) { set_document_cursor(204); }

const InteractionMode kDropperModes[] = {
    {kModeDropper, [] { return bool(dropper_active); }, dropper_track, dropper_release},
};

const ToolEntry kDropperEntry = {kToolDropper, dropper_mouse_down, dropper_cursor, kDropperModes, 1, false,
                                 OtherDocumentClick::kDropper};

}  // namespace

void register_dropper_tool_entry() { register_tool_entry(&kDropperEntry); }
