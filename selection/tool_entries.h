// The selection folder's tools in the tool table: the outline tools, the
// paint bucket and the text tool.
#pragma once

void register_outline_tool_entries();
void register_paint_bucket_tool_entry();
void register_text_tool_entry();

inline void register_selection_tool_entries() {
  register_outline_tool_entries();
  register_paint_bucket_tool_entry();
  register_text_tool_entry();
}
