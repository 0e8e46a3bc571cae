/*
 * Queues mouse, key and posted events in a fixed pool and hands them to the program through
 * polling and waiting calls. Each of those calls first runs the pump, which by default turns host
 * input into queued events and updates the tracked pointer, button, modifiers and key map.
 * next_event then chooses between an activate, a queued event and an update; activates and updates
 * are asked of plugged-in sources at that moment. The state is global to the file and unlocked, so
 * the calls belong on one thread.
 */
#include "platform/events/events.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/host/host.h"
#include "platform/osutils/clock.h"

namespace {

constexpr int kQueueSize = 64;
// An element with qType 0 is free; the others are linked from g_hdr.
std::array<EvQEl, kQueueSize> g_pool;
QHdr g_hdr;
int g_count = 0;

// A hook left null switches its part off: no updates, no activates, no mouse-moved events,
// GetMouse stays global, and the default pump runs.
VxUpdateSource g_update = nullptr;
VxActivateSource g_activate = nullptr;
VxRegionTest g_region = nullptr;
VxGlobalToLocal g_to_local = nullptr;
VxEventPump g_pump = nullptr;

Point g_mouse;
bool g_button = false;
UInt16 g_mods = 0;
uint8_t g_keys[16] = {};
UInt16 g_mask = everyEvent & ~keyUpMask;
// A place the pointer is not expected to be, so the first move out of a region is reported.
Point g_last_moved_report{-32768, -32768};

bool queue_backlog() { return vx_events_backlog(); }

// The Event Manager's own pump tells the host what it still holds, so a
// drive script waits for the program to use it up.
void ensure_probe() { host_set_backlog_probe(queue_backlog); }

// mouseDown (1) gives 0x0002. Codes outside 0 to 15, such as kHighLevelEvent (23), give 0 and so
// match no mask.
UInt16 mask_of(SInt16 what) { return what >= 0 && what < 16 ? UInt16(1u << what) : 0; }

EvQEl* alloc_el() {
  for (auto& e : g_pool)
    if (e.qType == 0) return &e;
  return nullptr;
}

// prev must be the element just before e, or null when e is the head. This clears e's link, so a
// caller that walks on must save it first.
void unlink(EvQEl* prev, EvQEl* e) {
  if (prev) prev->qLink = e->qLink;
  else g_hdr.qHead = e->qLink;
  if (g_hdr.qTail == e) g_hdr.qTail = prev;
  e->qLink = nullptr;
  e->qType = 0;
  g_count--;
}

void enqueue(const EventRecord& ev) {
  // Fails only when all 64 elements are queued, so there is a head to drop, and the second try
  // finds its slot.
  EvQEl* e = alloc_el();
  if (!e) {
    // A full queue drops its oldest event, as the Toolbox does.
    unlink(nullptr, g_hdr.qHead);
    e = alloc_el();
  }
  e->qType = 4;
  e->evtQWhat = ev.what;
  e->evtQMessage = ev.message;
  e->evtQWhen = ev.when;
  e->evtQWhere = ev.where;
  e->evtQModifiers = ev.modifiers;
  e->qLink = nullptr;
  if (g_hdr.qTail) g_hdr.qTail->qLink = e;
  else g_hdr.qHead = e;
  g_hdr.qTail = e;
  g_count++;
}

void to_record(const EvQEl* e, EventRecord* ev) {
  ev->what = e->evtQWhat;
  ev->message = e->evtQMessage;
  ev->when = e->evtQWhen;
  ev->where = e->evtQWhere;
  ev->modifiers = e->evtQModifiers;
}

// btnState is set while the button is up: Command held gives 0x0180 with the button up and 0x0100
// with it down. The low byte of g_mods is ignored.
UInt16 current_modifiers() { return UInt16((g_mods & 0xFF00) | (g_button ? 0 : btnState)); }

void fill_null(EventRecord* ev) {
  ev->what = nullEvent;
  ev->message = 0;
  ev->when = TickCount();
  ev->where = g_mouse;
  ev->modifiers = current_modifiers();
}

// True tells WaitNextEvent to end its sleep early. After the default pump it instead looks at the
// queue again and waits out the remaining time.
bool pump(uint32_t wait) {
  if (g_pump) return g_pump(wait);
  vx_events_default_pump(wait);
  return false;  // input alone wakes nobody: it becomes events or a new pointer place
}

// The next event by priority: activate, queued input, update; `take` removes it.
bool next_event(UInt16 mask, EventRecord* ev, bool take) {
  if (g_activate && (mask & activMask)) {
    GrafPort* w = nullptr;
    bool on = false;
    if (g_activate(&w, &on, take)) {
      fill_null(ev);
      ev->what = activateEvt;
      ev->message = reinterpret_cast<intptr_t>(w);
      ev->modifiers = UInt16(current_modifiers() | (on ? activeFlag : 0));
      return true;
    }
  }
  EvQEl* prev = nullptr;
  for (EvQEl* e = g_hdr.qHead; e; prev = e, e = e->qLink) {
    // Events outside the mask are passed over but keep their place for a later call.
    if (!(mask & mask_of(e->evtQWhat))) continue;
    to_record(e, ev);
    if (take) unlink(prev, e);
    return true;
  }
  // Asked last, so a window whose update region is never emptied cannot hold back input.
  if (g_update && (mask & updateMask)) {
    GrafPort* w = nullptr;
    if (g_update(&w)) {
      fill_null(ev);
      ev->what = updateEvt;
      ev->message = reinterpret_cast<intptr_t>(w);
      return true;
    }
  }
  return false;
}

}  // namespace

QHdr* GetEvQHdr() { return &g_hdr; }

OSErr vx_post_event_record(const EventRecord& ev) {
  if (!(g_mask & mask_of(ev.what))) return 1;  // evtNotEnb
  enqueue(ev);
  return noErr;
}

OSErr PostEvent(SInt16 eventCode, intptr_t eventMsg) {
  EventRecord ev;
  ev.what = eventCode;
  ev.message = eventMsg;
  ev.when = TickCount();
  ev.where = g_mouse;
  ev.modifiers = current_modifiers();
  // These kinds are made on demand by next_event and fill_null, so they are refused here.
  if (eventCode == updateEvt || eventCode == activateEvt || eventCode == nullEvent) return 1;
  return vx_post_event_record(ev);
}

void SetEventMask(UInt16 mask) { g_mask = mask; }
UInt16 vx_event_mask() { return g_mask; }

// The stop test comes first, so an event in both masks stays. With key, click, key queued,
// FlushEvents(keyDownMask, mDownMask) removes only the first key.
void FlushEvents(UInt16 whichMask, UInt16 stopMask) {
  EvQEl* prev = nullptr;
  EvQEl* e = g_hdr.qHead;
  while (e) {
    UInt16 m = mask_of(e->evtQWhat);
    if (m & stopMask) break;
    EvQEl* next = e->qLink;
    if (m & whichMask) unlink(prev, e);
    else prev = e;
    e = next;
  }
}

Boolean GetNextEvent(UInt16 mask, EventRecord* ev) {
  pump(0);
  if (next_event(mask, ev, true)) return true;
  fill_null(ev);
  return false;
}

Boolean EventAvail(UInt16 mask, EventRecord* ev) {
  pump(0);
  if (next_event(mask, ev, false)) return true;
  fill_null(ev);
  return false;
}

// Looks at the queue alone, so activates and updates from the sources are not seen here.
Boolean GetOSEvent(UInt16 mask, EventRecord* ev) {
  pump(0);
  EvQEl* prev = nullptr;
  for (EvQEl* e = g_hdr.qHead; e; prev = e, e = e->qLink)
    if (mask & mask_of(e->evtQWhat)) {
      to_record(e, ev);
      unlink(prev, e);
      return true;
    }
  fill_null(ev);
  return false;
}

Boolean OSEventAvail(UInt16 mask, EventRecord* ev) {
  pump(0);
  for (EvQEl* e = g_hdr.qHead; e; e = e->qLink)
    if (mask & mask_of(e->evtQWhat)) {
      to_record(e, ev);
      return true;
    }
  fill_null(ev);
  return false;
}

void SystemTask() { pump(0); }

// Tries at least once even with sleep 0. With sleep 10 and 4 ticks gone, the pump may wait 6 more.
// The unsigned subtraction stays right when the tick count wraps around.
Boolean WaitNextEvent(UInt16 mask, EventRecord* ev, UInt32 sleep, void* mouseRgn) {
  uint32_t start = TickCount();
  for (;;) {
    pump(0);
    if (next_event(mask, ev, true)) return true;
    // Leaving the mouse region wakes the caller once per new pointer position.
    if ((mask & osMask) && mouseRgn && g_region && !g_region(mouseRgn, g_mouse) && !(g_mouse == g_last_moved_report)) {
      g_last_moved_report = g_mouse;
      fill_null(ev);
      ev->what = osEvt;
      ev->message = intptr_t(mouseMovedMessage << 24);
      return true;
    }
    uint32_t elapsed = TickCount() - start;
    if (elapsed >= sleep) break;
    // Sleeps until input comes or the time is up (the pump really waits); a
    // window message handled meanwhile ends the sleep early with a null event.
    if (pump(sleep - elapsed)) {
      if (next_event(mask, ev, true)) return true;
      break;
    }
  }
  fill_null(ev);
  return false;
}

void GetMouse(Point* p) {
  pump(0);
  *p = g_mouse;
  if (g_to_local) g_to_local(p);
}

Boolean Button() {
  pump(0);
  return g_button;
}

// A queued mouse event means the press being tracked is over, even if the button is already down
// again.
Boolean StillDown() {
  pump(0);
  for (EvQEl* e = g_hdr.qHead; e; e = e->qLink)
    if (e->evtQWhat == mouseDown || e->evtQWhat == mouseUp) return false;
  return g_button;
}

// Like StillDown, but removes the mouse-up that ended the press, so the program does not meet it
// later.
Boolean WaitMouseUp() {
  pump(0);
  EvQEl* prev = nullptr;
  for (EvQEl* e = g_hdr.qHead; e; prev = e, e = e->qLink) {
    if (e->evtQWhat == mouseUp) {
      unlink(prev, e);
      return false;
    }
    if (e->evtQWhat == mouseDown) return false;
  }
  return g_button;
}

void GetKeys(KeyMap keys) {
  pump(0);
  std::memcpy(keys, g_keys, 16);
}

UInt32 GetDblTime() { return 30; }
UInt32 GetCaretTime() { return 32; }
UInt32 vx_event_modifiers() { return current_modifiers(); }

void vx_events_set_update_source(VxUpdateSource fn) { g_update = fn; }
void vx_events_set_activate_source(VxActivateSource fn) { g_activate = fn; }
void vx_events_set_region_test(VxRegionTest fn) { g_region = fn; }
void vx_events_set_global_to_local(VxGlobalToLocal fn) { g_to_local = fn; }
void vx_events_set_pump(VxEventPump fn) { g_pump = fn; }

void vx_events_note_mouse(Point global, bool down) {
  g_mouse = global;
  g_button = down;
}
void vx_events_note_key(uint8_t key, bool down) {
  // The map has 16 bytes, so it holds keys 0 to 127. Key 36 is bit 4 of byte 4.
  if (key >= 128) return;
  if (down) g_keys[key >> 3] |= uint8_t(1u << (key & 7));
  else g_keys[key >> 3] &= uint8_t(~(1u << (key & 7)));
}
void vx_events_note_modifiers(UInt16 m) { g_mods = m; }

bool vx_events_default_pump(uint32_t wait) {
  ensure_probe();
  HostInput in;
  bool any = false;
  // Waits only for the first input, then takes whatever else is ready without waiting.
  while (host_next_input(&in, any ? 0 : wait)) {
    any = true;
    EventRecord ev;
    ev.when = TickCount();
    ev.where = Point{int16_t(in.y), int16_t(in.x)};
    g_mods = in.modifiers;
    switch (in.kind) {
      case HostInputKind::MouseMove:
      case HostInputKind::PenSample:
        g_mouse = ev.where;
        continue;
      case HostInputKind::MouseDown:
      case HostInputKind::MouseUp:
        g_mouse = ev.where;
        // Set before current_modifiers is read below, so a mouse-down carries btnState clear and a
        // mouse-up carries it set.
        g_button = in.kind == HostInputKind::MouseDown;
        ev.what = g_button ? mouseDown : mouseUp;
        break;
      case HostInputKind::KeyDown:
      case HostInputKind::KeyUp:
        vx_events_note_key(in.key_code, in.kind == HostInputKind::KeyDown);
        ev.what = in.kind == HostInputKind::KeyUp ? keyUp : in.auto_repeat ? autoKey : keyDown;
        // The character is the low byte and the key code the next: Return, character 13 with key
        // 36, gives 0x240D.
        ev.message = intptr_t(in.char_code | (uint32_t(in.key_code) << 8));
        break;
      default:
        continue;
    }
    ev.modifiers = current_modifiers();
    vx_post_event_record(ev);
  }
  return any;
}

// Drops the hooks as well, so the managers must plug theirs in again afterwards.
void vx_events_reset() {
  for (auto& e : g_pool) e = EvQEl{}, e.qType = 0;
  g_hdr = QHdr{};
  g_count = 0;
  g_update = nullptr;
  g_activate = nullptr;
  g_region = nullptr;
  g_to_local = nullptr;
  g_pump = nullptr;
  g_mouse = Point{};
  g_button = false;
  g_mods = 0;
  std::memset(g_keys, 0, sizeof g_keys);
  g_mask = everyEvent & ~keyUpMask;
  g_last_moved_report = Point{-32768, -32768};
}

int vx_events_queued() { return g_count; }

bool vx_events_backlog() {
  for (const EvQEl* e = g_hdr.qHead; e; e = e->qLink) {
    bool key = e->evtQWhat == keyDown || e->evtQWhat == autoKey || e->evtQWhat == keyUp;
    // A key counts only while the button is up; any other queued event counts at once.
    if (!key || !g_button) return true;
  }
  return false;
}
