// The brush tool's entry in the tool table.
#pragma once

void register_brush_tool_entry();
