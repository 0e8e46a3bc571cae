// The dropper's entry in the tool table; the tools whose Command click picks
// a colour borrow it.
#pragma once

void register_dropper_tool_entry();
