#include "picture/selection_tools.h"

#include "platform/base/pending.h"

Boolean selection_drag_active = false;
Boolean floater_drag_active = false;
Point selection_anchor = {};
Point selection_last_point = {};
Boolean selection_resizing = false;
Boolean selection_resize_first = false;
Rect selection_saved_frame = {};
Rect drag_start_bounds = {};
Rect drag_start_area = {};
Boolean floater_drag_moved = false;
Boolean floater_drag_duplicate = false;
UInt32 floater_last_click_time = 0;
Point floater_last_click_point = {};
SInt16 marquee_phase = 0;
SInt16 marquee_shown = 0;
Rect marquee_last_rect = {};
Fixed marquee_last_offset[2] = {};
UInt32 marquee_last_tick = 0;
Point drop_target_point = {};

Boolean selection_tool_mouse_down(const EventRecord*) {
  VX_PENDING("rectangle selection tool");
  return false;
}
void track_selection_drag(const EventRecord*) { VX_PENDING("rectangle selection drag"); }
void end_selection_drag() {
  VX_PENDING("rectangle selection drag");
  selection_drag_active = false;
}
void select_window_area() { VX_PENDING("select the window area"); }
Boolean selection_min_size_reached() {
  VX_PENDING("marquee size");
  return false;
}
Boolean floater_tool_mouse_down(const EventRecord*) {
  VX_PENDING("floater tool");
  return false;
}
void floater_drag_to_window(const EventRecord*) { VX_PENDING("floater drag"); }
void drop_floater_on_portfolio() {
  VX_PENDING("floater drag end");
  floater_drag_active = false;
}
void offset_floater(PictureRecord*, SInt16, SInt16) { VX_PENDING("offset floater"); }
void draw_marching_ants(Boolean) { VX_PENDING("marching ants"); }
void invalidate_floater_area() { VX_PENDING("invalidate floater area"); }
void draw_drop_target_frame(Point) { VX_PENDING("drop target frame"); }
