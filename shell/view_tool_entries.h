// The view tools in the tool table: the magnifier and the grabber. The
// space bar lends their actions to every tool.
#pragma once
#include "platform/events/events.h"

void register_view_tool_entries();
// One zoom level in, or out, about the click, within -8..8.
void zoom_by_click(const EventRecord* event, bool out);
