// The outline tools the document window dispatches to: freehand and polygon
// outlines, the reshape stroke and the outline adjuster (select, move,
// rotate, scale, skew), with their interaction flags and handles.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "picture/picture_globals.h"
#include "selection/model/outline.h"

// Interaction flags; each is set by the mouse-down that starts its mode and
// cleared by the routine that ends it.
extern Boolean freehand_outline_active;
extern Boolean polygon_lasso_active;
extern Boolean reshape_stroke_active;
extern UInt8 outline_marquee_state;
extern Boolean outline_skew_active;
extern Boolean outline_move_active;
extern Boolean outline_rotate_active;
extern Boolean outline_scale_active;
extern Boolean polygon_lasso_open;  // a polygon is being drawn

// Freehand outline tool.
void begin_freehand_outline(const EventRecord* event);
void add_freehand_outline_sample(const EventRecord* event);
void finish_freehand_outline(const EventRecord* event);
// Closes the capture into an outline by the combine mode: from the freehand
// mouse-up (true) or the close of a polygon (false).
void finish_freehand_outline(Boolean from_mouse_up);
// The outline tools' cursors (resource ids).
constexpr SInt16 kAddCursor = 212, kSubtractCursor = 216, kFreehandCursor = 215, kPolygonCursor = 225;
// The combine mode fixed at the first mouse-down: 0 new, 1 add (Command),
// 2 subtract (Command and Option), 3 band (Control, freehand only).
extern SInt16 outline_combine_mode;
SInt16 combine_mode_for(SInt16 modifiers, bool band_allowed);
void begin_reshape_stroke(const EventRecord* event);
void track_reshape_stroke(const EventRecord* event);
void finish_reshape_stroke(const EventRecord* event);
void toggle_reshape_mode();
extern SInt16 reshape_mode;  // 1 splice, 2 smooth
// Smooths one outline (for for_each_selected_outline; message 11 without
// memory), and the palette's command over the selected outlines.
OutlineRecord* smooth_outline(OutlineRecord* outline);
void smooth_selected_outlines();

// Polygon outline tool.
void add_polygon_lasso_point(const EventRecord* event);
void track_polygon_lasso(const EventRecord* event);
void end_polygon_lasso_click(const EventRecord* event);
void finish_polygon_lasso();
void erase_lasso_marker();
void draw_polygon_lasso();

// Outline adjuster.
void click_outline_tool(const EventRecord* event);
void track_outline_marquee(const EventRecord* event);
void finish_outline_marquee();
void track_outline_skew(const EventRecord* event);
void track_outline_move(const EventRecord* event);
void end_outline_move();
void track_outline_rotation(const EventRecord* event);
void track_outline_scale(const EventRecord* event);
void end_outline_transform();
// The handle-started transforms (window points of the current picture).
void begin_outline_rotation(Point local);
void begin_outline_scale(SInt16 handle, Point local);
void begin_outline_skew(SInt16 handle, Point local);
// Clears the selected mark when Shift extended the click and it is set, else sets it.
void toggle_outline_selection(OutlineRecord* outline);
// The cursor over selected-outline handle 0..7, plain or with Command.
SInt16 adjuster_handle_cursor(SInt16 handle, bool command);
// Frisket palette items 8 and 9.
void make_selected_outlines_normal();
void make_selected_outlines_inverted();
// The handle 0..7 of a selected outline under the window point.
Boolean hit_test_outline_handles(Point point, SInt16* handle);
void set_outline_tool_cursor();

// The current picture's outlines.
void ensure_frisket_modes_on();
void delete_selected_outlines();
void invalidate_selected_outlines();
void invalidate_unselected_outlines();
// Calls fn for every selected outline of the current picture, last first; an
// answered outline takes over the selected mark.
void for_each_selected_outline(OutlineRecord* (*fn)(OutlineRecord* outline));
// The arrow keys' step for the selected outlines (the document sets it).
extern FixedPoint nudge_vector;
// Moves the outline by nudge_vector; answers no replacement.
OutlineRecord* nudge_outline(OutlineRecord* outline);
