// The rectangle selection tool, the floater tool and the marching ants.
// Mouse-downs start an interaction mode; the document's idle method calls
// the drag step while the mode is on and its mouse-up the end step.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

extern Boolean selection_drag_active;
extern Boolean floater_drag_active;

// Interaction state shared by both tools (only the current document drags).
extern Point selection_anchor;      // picture
extern Point selection_last_point;  // window
extern Boolean selection_resizing;
extern Boolean selection_resize_first;
extern Rect selection_saved_frame;  // window
extern Rect drag_start_bounds;      // picture
extern Rect drag_start_area;        // window
extern Boolean floater_drag_moved;
extern Boolean floater_drag_duplicate;
extern UInt32 floater_last_click_time;
extern Point floater_last_click_point;

// Marching ants.
extern SInt16 marquee_phase;
extern SInt16 marquee_shown;  // 0 nothing, 1 ants, 2 drop-target frame
extern Rect marquee_last_rect;
extern Fixed marquee_last_offset[2];
extern UInt32 marquee_last_tick;
extern Point drop_target_point;

// ---- Rectangle selection tool ----
// Mouse-downs take the click with its point in window coordinates; the
// drag steps take the loop's events (global coordinates).
Boolean selection_tool_mouse_down(const EventRecord* event);
void track_selection_drag(const EventRecord* event);
void end_selection_drag();
void select_window_area();
Boolean selection_min_size_reached();

// ---- Floater tool ----
Boolean floater_tool_mouse_down(const EventRecord* event);
void floater_drag_to_window(const EventRecord* event);
void drop_floater_on_portfolio();
void offset_floater(PictureRecord* floater, SInt16 dh, SInt16 dv);

// ---- Marching ants ----
void draw_marching_ants(Boolean erase_only);
void invalidate_floater_area();
void draw_drop_target_frame(Point point);
