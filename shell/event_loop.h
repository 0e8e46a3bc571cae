// The main event loop: waits for events, routes each to its window object,
// gives idle time to the first object that asks, and does the background
// work when none asks.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"

extern SInt32 event_sleep_ticks;
extern UInt32 loop_start_ticks;
extern SInt32 loop_sleep_ticks;
extern Boolean user_event_seen;
extern UInt32 last_user_event_ticks;
extern Boolean background_work_allowed;
extern Boolean app_active;
extern Boolean quit_done;
extern UInt32 last_mouse_down_when;
extern UInt32 last_mouse_up_when;
extern Point cursor_point;
extern WindowPtr cursor_window;
extern RgnHandle wait_mouse_region;
extern RgnHandle mouse_region_work;

// Never returns: the program leaves it through the quit path.
[[noreturn]] void run_event_loop();
// One pass of the loop (wait, route, idle); tests drive the loop by passes.
void event_loop_pass();
void route_mouse_down(EventRecord* event, Boolean fromLoop);
void drain_mouse_events();
Boolean is_double_click(const EventRecord* event);
SInt32 idle_adjust_cursor(EventRecord* event);
void compute_mouse_region(Point global);
void update_window_now(WindowPtr window);
// The current document's window is hilited again (and its frame redrawn)
// when an application window is in front and it lost the hilite.
void rehilite_current_document_window();
struct PictureRecord;
Boolean document_has_selection(PictureRecord* picture);
