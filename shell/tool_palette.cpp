#include "shell/tool_palette.h"

#include "platform/base/pending.h"

SInt16 highlighted_tool = -1;
SInt16 last_tool_click = -1;
Rect tool_button_rects[kToolCount] = {
    {2, 2, 22, 22},     {2, 24, 22, 44},    {2, 46, 22, 66},    {2, 68, 22, 88},
    {2, 90, 22, 110},   {2, 112, 22, 132},  {2, 134, 22, 154},  {2, 161, 22, 181},
    {2, 183, 22, 203},  {2, 205, 22, 225},  {2, 227, 22, 247},
};
const SInt16 tool_icon_offsets[kToolCount] = {2, 2, 3, 2, 3, 2, 2, 2, 2, 5, 2};
const Cursor* tool_icon_cursors[kToolCount] = {};
WindowPtr tool_palette_window = nullptr;
WindowObject* tool_palette_object = nullptr;

void create_tool_palette() {
  VX_PENDING("tool palette window");
  current_tool = kToolBrush;
}

void select_tool(SInt16 tool) {
  VX_PENDING("tool palette: ending the previous tool");
  if (tool >= 0 && tool < kToolCount) current_tool = tool;
}

void click_tool_palette(WindowObject*, EventRecord*) { VX_PENDING("tool palette click"); }
void draw_tool_palette() { VX_PENDING("tool palette drawing"); }
void zoom_tool_palette(WindowObject*, Boolean) { VX_PENDING("tool palette zoom"); }
void draw_tool_icon(WindowPtr, const void*, const Rect&, SInt16) { VX_PENDING("tool icon"); }
