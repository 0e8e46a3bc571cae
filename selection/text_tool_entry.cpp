// The text tool's entry: a click places the pen; the keys typed come
// through the document's key handling.
#include "selection/text_tool.h"
#include "selection/tool_entries.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/tool_entry.h"
#include "shell/framework/tool_state.h"

namespace {

bool text_mouse_down(const EventRecord*, const EventRecord* at, PictureRecord*) {
  place_text_origin(at);
  return true;
}

void text_cursor(const EventRecord*, Point, PictureRecord*) { set_document_cursor(98); }

const ToolEntry kTextEntry = {kToolText, text_mouse_down, text_cursor, nullptr, 0, false,
                              OtherDocumentClick::kMakeCurrent};

}  // namespace

void register_text_tool_entry() { register_tool_entry(&kTextEntry); }
