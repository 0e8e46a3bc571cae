/*
 * Waits for events, hands them to window objects, menus or the key handler, and uses the empty
 * passes for idle work. A pass sleeps for event_sleep_ticks, which is cleared after the wait and
 * set again by idle, so a pass that does other work is normally followed by one that does not
 * sleep. In idle, an object with wants_idle takes the whole turn; otherwise cursor, swap file
 * errors, tile writing and caret follow. loop_start_ticks and loop_sleep_ticks let a sleep that
 * ended early be resumed.
 */
#include "shell/event_loop.h"

#include "picture/clipboard.h"
#include "picture/picture_globals.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "platform/kit/apple_events.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "platform/menus/menus.h"
#include "platform/osutils/clock.h"
#include "resources/resource_ids.h"
#include "selection/text_caret.h"
#include "shell/document_windows.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/framework/messages.h"
#include "shell/framework/preferences.h"
#include "shell/framework/window_objects.h"

SInt32 event_sleep_ticks = 0;
UInt32 loop_start_ticks = 0;
SInt32 loop_sleep_ticks = 0;
Boolean user_event_seen = false;
UInt32 last_user_event_ticks = 0;
Boolean background_work_allowed = false;
Boolean app_active = true;
Boolean quit_done = false;
UInt32 last_mouse_down_when = 0;
UInt32 last_mouse_up_when = 0;
Point cursor_point = {0, 0};
WindowPtr cursor_window = nullptr;
RgnHandle wait_mouse_region = nullptr;
RgnHandle mouse_region_work = nullptr;

namespace {

// Ticks are about a sixtieth of a second: 30 is half a second, and the 150 below two and a half.
constexpr SInt32 kDefaultSleep = 30;
constexpr UInt32 kBackgroundAfterTicks = 150;
constexpr UInt8 kF4Char = 0x10;
constexpr UInt8 kF4Key = 0x76;

EventRecord g_event;

bool is_user_event(const EventRecord& e) {
  if (e.what == nullEvent) return false;
  // 0xFA in the top byte marks a mouse-moved event, which does not count as user activity.
  if (e.what == osEvt && (UInt32(e.message) >> 24) == 0xFA) return false;
  return true;
}

void handle_key(EventRecord* e) {
  UInt8 ch = UInt8(e->message & charCodeMask);
  UInt8 key = UInt8((e->message & keyCodeMask) >> 8);
  // The scrap is checked before a command that might use it; F4 counts because handle_document_key
  // sends it to the menus.
  if ((e->modifiers & cmdKey) || (ch == kF4Char && key == kF4Key)) check_scrap_changed();
  if (e->modifiers & cmdKey) {
    update_undo_item();
    dispatch_menu_command(MenuKey(ch), e->modifiers);
  } else {
    handle_document_key(e);
  }
}

void run_update(EventRecord* e) {
  auto window = reinterpret_cast<WindowPtr>(e->message);
  WindowObject* o = window_object_of(window);
  // The pair runs even for a window without an object, since it clears the update region;
  // otherwise the same update event would keep coming.
  BeginUpdate(window);
  SetPort(window);
  if (o) o->update(o, e);
  EndUpdate(window);
}

void handle_activate(EventRecord* e) {
  auto window = reinterpret_cast<WindowPtr>(e->message);
  if (WindowObject* o = window_object_of(window)) o->activate(o, e);
  rehilite_current_document_window();
  update_menu_items();
}

// The idle path. Answers true when the pass should go straight back to
// waiting for the rest of an early-ended sleep.
bool idle(EventRecord* e) {
  event_sleep_ticks = kDefaultSleep;
  for (ListHead* n = window_object_list ? window_object_list->next : nullptr; n && n != window_object_list;
       n = n->next) {
    auto* o = reinterpret_cast<WindowObject*>(n);
    if (!o->wants_idle) continue;
    SInt32 s = o->idle(o, e);
    // An object can only shorten the sleep; document_idle answers 0.
    if (s < event_sleep_ticks) event_sleep_ticks = s;
    return false;
  }
  UInt32 now = TickCount();
  // Started at 1000 with a sleep of 30, at 1012 there are 18 ticks left. The unsigned sum and
  // signed result stay right when the tick count wraps.
  SInt32 rest = SInt32(loop_start_ticks + UInt32(loop_sleep_ticks) - now);
  if (rest > 0) {
    event_sleep_ticks = rest;
    return true;
  }
  event_sleep_ticks = kDefaultSleep;
  if (!quit_done && app_active) {
    SInt32 s = idle_adjust_cursor(e);
    if (s < event_sleep_ticks) event_sleep_ticks = s;
  }
  if (swap_io_error) {
    show_message(res::message::swap_file_not_created);
    swap_io_error = false;
  }
  // Stays allowed until a user event clears it in event_loop_pass.
  if (!app_active || TickCount() - last_user_event_ticks > kBackgroundAfterTicks) background_work_allowed = true;
  if (background_work_allowed && !(preference_flags & kPrefNoIdleTileWriting)) {
    // One tile a pass, so input is not held up; in front, the next pass follows at once while
    // there is more to write.
    if (flush_one_dirty_tile() && app_active) event_sleep_ticks = 0;
  }
  if (!quit_done && event_sleep_ticks > 0 && current_picture) blink_text_caret(current_picture);
  return false;
}

}  // namespace

void event_loop_pass() {
  bool resumeWait = false;
  do {
    if (!resumeWait) {
      g_event.what = nullEvent;
      // Skipped on a resumed wait, which keeps its region.
      if (!quit_done && event_sleep_ticks > 0) compute_mouse_region(cursor_point);
    }
    loop_start_ticks = TickCount();
    loop_sleep_ticks = event_sleep_ticks;
    WaitNextEvent(everyEvent, &g_event, UInt32(event_sleep_ticks > 0 ? event_sleep_ticks : 0), wait_mouse_region);
    event_sleep_ticks = 0;
    resumeWait = false;

    bool previous = user_event_seen;
    user_event_seen = is_user_event(g_event);
    // The pass after a user event counts too, so the quiet time starts from there.
    if (previous || user_event_seen) {
      background_work_allowed = false;
      last_user_event_ticks = TickCount();
    }
    switch (g_event.what) {
      case nullEvent:
        resumeWait = idle(&g_event);
        break;
      case mouseDown:
        route_mouse_down(&g_event, true);
        last_mouse_down_when = g_event.when;
        break;
      case mouseUp:
        // Goes to the object in mouse_down_object, wherever the pointer is now.
        if (mouse_down_object) mouse_down_object->mouse_up(mouse_down_object, &g_event);
        last_mouse_up_when = g_event.when;
        break;
      case keyDown:
      case autoKey:
        handle_key(&g_event);
        break;
      case updateEvt: {
        auto window = reinterpret_cast<WindowPtr>(g_event.message);
        // The pending update keeps returning in place of null events, so the interaction has to
        // get its idle call from here.
        if (is_document_object(window) && interaction_in_progress(window))
          resumeWait = idle(&g_event);  // the window stays in need of an update
        else
          run_update(&g_event);
        break;
      }
      case activateEvt:
        handle_activate(&g_event);
        break;
      case kHighLevelEvent:
        AEProcessAppleEvent(&g_event);
        break;
      default:
        break;
    }
  } while (resumeWait);
}

void run_event_loop() {
  for (;;) event_loop_pass();
}

// Draws at once with a made-up update event, without the check for a running interaction.
void update_window_now(WindowPtr window) {
  BeginUpdate(window);
  SetPort(window);
  EventRecord e{};
  e.what = updateEvt;
  e.message = reinterpret_cast<intptr_t>(window);
  if (WindowObject* o = window_object_of(window)) o->update(o, &e);
  EndUpdate(window);
}

void rehilite_current_document_window() {
  WindowPtr front = FrontWindow();
  if (current_picture_window && !vx_peek(current_picture_window)->hilited && front && vx_peek(front)->windowKind > 0) {
    HiliteWindow(current_picture_window, true);
    draw_document_window_frame(current_picture_window);
  }
}
