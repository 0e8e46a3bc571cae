// The picture's tools in the tool table: the rectangle selection and the
// floater.
#pragma once

void register_selection_tool_entry();
void register_floater_tool_entry();

inline void register_picture_tool_entries() {
  register_selection_tool_entry();
  register_floater_tool_entry();
}
