// The tool palette: one row of eleven tool buttons; owns the current tool.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"
#include "shell/framework/tool_state.h"

struct WindowObject;

extern SInt16 highlighted_tool;   // button drawn inverted, -1 none
extern SInt16 last_tool_click;    // tool of the last click on a button, -1 none
extern Rect tool_button_rects[kToolCount];
extern const SInt16 tool_icon_offsets[kToolCount];
extern const Cursor* tool_icon_cursors[kToolCount];
extern WindowPtr tool_palette_window;
extern WindowObject* tool_palette_object;

// Start-up: builds the palette window and its object (once).
void create_tool_palette();
// Makes the tool current, ending what the previous tool left pending.
void select_tool(SInt16 tool);
// The palette's click, update and zoom methods.
void click_tool_palette(WindowObject* object, EventRecord* event);
void draw_tool_palette();
void zoom_tool_palette(WindowObject* object, Boolean large);
// Copies one 16 x 16 icon into its button.
void draw_tool_icon(WindowPtr port, const void* image, const Rect& button, SInt16 inset);
