// The Event Manager: the event queue and the event calls. Mouse and key
// events are posted by whoever turns input into events (the kit's message
// forwarding); update and activate events come from the Window Manager
// through the sources it plugs in below; waiting calls run the pump (the
// kit's Windows message pump) so window procedures are re-entered as they
// would be on Windows.
#pragma once
#include <cstdint>

#include "platform/base/errors.h"
#include "platform/base/mactypes.h"

struct GrafPort;  // a WindowPtr is a GrafPort*

enum : SInt16 {
  nullEvent = 0,
  mouseDown = 1,
  mouseUp = 2,
  keyDown = 3,
  keyUp = 4,
  autoKey = 5,
  updateEvt = 6,
  diskEvt = 7,
  activateEvt = 8,
  osEvt = 15,
  kHighLevelEvent = 23,
};

enum : UInt16 {
  mDownMask = 0x0002,
  mUpMask = 0x0004,
  keyDownMask = 0x0008,
  keyUpMask = 0x0010,
  autoKeyMask = 0x0020,
  updateMask = 0x0040,
  diskMask = 0x0080,
  activMask = 0x0100,
  highLevelEventMask = 0x0400,
  osMask = 0x8000,
  everyEvent = 0xFFFF,
};

// Modifier bits.
enum : UInt16 {
  activeFlag = 0x0001,
  btnState = 0x0080,  // set when the button is UP
  cmdKey = 0x0100,
  shiftKey = 0x0200,
  alphaLock = 0x0400,
  optionKey = 0x0800,
  controlKey = 0x1000,
};

// OS event messages: top byte.
constexpr uint32_t mouseMovedMessage = 0xFA;
constexpr uint32_t suspendResumeMessage = 0x01;
constexpr uint32_t resumeFlag = 1;
constexpr uint32_t convertClipboardFlag = 2;

constexpr uint32_t charCodeMask = 0x000000FF;
constexpr uint32_t keyCodeMask = 0x0000FF00;

struct EventRecord {
  SInt16 what = nullEvent;
  intptr_t message = 0;  // native width: a WindowPtr for update and activate events
  UInt32 when = 0;       // ticks
  Point where;           // global
  UInt16 modifiers = 0;
};

// The queue: elements linked from the header, oldest first.
struct EvQEl {
  EvQEl* qLink = nullptr;
  SInt16 qType = 0;  // 4 (evType) while in the queue
  SInt16 evtQWhat = 0;
  intptr_t evtQMessage = 0;
  UInt32 evtQWhen = 0;
  Point evtQWhere;
  UInt16 evtQModifiers = 0;
};
struct QHdr {
  SInt16 qFlags = 0;
  EvQEl* qHead = nullptr;
  EvQEl* qTail = nullptr;
};
QHdr* GetEvQHdr();

// 128 bits, one per Macintosh key code: key k is bit (k & 7) of byte (k >> 3)
// of the map taken as bytes.
using KeyMap = UInt32[4];

OSErr PostEvent(SInt16 eventCode, intptr_t eventMsg);
// Posts a complete record (the kit: where, when and modifiers of the message it forwards).
OSErr vx_post_event_record(const EventRecord& ev);
void FlushEvents(UInt16 whichMask, UInt16 stopMask);
Boolean GetNextEvent(UInt16 eventMask, EventRecord* theEvent);
Boolean WaitNextEvent(UInt16 eventMask, EventRecord* theEvent, UInt32 sleep, void* mouseRgn /* RgnHandle */);
Boolean EventAvail(UInt16 eventMask, EventRecord* theEvent);
Boolean GetOSEvent(UInt16 mask, EventRecord* theEvent);
Boolean OSEventAvail(UInt16 mask, EventRecord* theEvent);
void SystemTask();

void GetMouse(Point* mouseLoc);  // local to the current port (global until QuickDraw converts)
Boolean Button();
Boolean StillDown();
Boolean WaitMouseUp();
void GetKeys(KeyMap theKeys);
UInt32 GetDblTime();
UInt32 GetCaretTime();
UInt32 vx_event_modifiers();  // the modifier bits as they are now (btnState included)

// ---- hooks the other managers plug in

// The Window Manager: the frontmost window whose update region is not empty
// (false: none). Called each time an update event could be reported, so a
// window is reported again for as long as its region stays non-empty.
using VxUpdateSource = bool (*)(GrafPort** window);
void vx_events_set_update_source(VxUpdateSource fn);
// The Window Manager: the next pending activate or deactivate (a deactivate
// comes before the activate that caused it), taken when `take` is set (else
// only looked at, for EventAvail). false: none.
using VxActivateSource = bool (*)(GrafPort** window, bool* activate, bool take);
void vx_events_set_activate_source(VxActivateSource fn);
// Region containment for WaitNextEvent's mouse region (QuickDraw's PtInRgn
// on a RgnHandle); true when the global point lies inside.
using VxRegionTest = bool (*)(void* rgn, Point global);
void vx_events_set_region_test(VxRegionTest fn);
// QuickDraw: global to local of the current port (GetMouse).
using VxGlobalToLocal = void (*)(Point* p);
void vx_events_set_global_to_local(VxGlobalToLocal fn);
// The pump run by every waiting call: takes input and dispatches messages,
// waiting up to `waitTicks` for something to happen (0: do not wait); true
// when it handed out something that came (a window message), which wakes
// WaitNextEvent before its sleep is over. The kit installs it; without one,
// host input is turned into events directly.
using VxEventPump = bool (*)(uint32_t waitTicks);
void vx_events_set_pump(VxEventPump fn);
// The mouse position and button state as the Event Manager tracks them
// (updated from input as it is pumped).
void vx_events_note_mouse(Point global, bool down);
void vx_events_note_key(uint8_t keyCode, bool down);
void vx_events_note_modifiers(UInt16 modifiers);
// The Event Manager's own pump, used when no other pump is installed: host
// input becomes events directly. Answers whether something came.
bool vx_events_default_pump(uint32_t waitTicks);
// The event mask PostEvent accepts (SysEvtMask; every event but key-up at start).
void SetEventMask(UInt16 mask);
UInt16 vx_event_mask();
// Clears the queue, the key map and the hooks (tests).
void vx_events_reset();
// Events in the queue (tests).
int vx_events_queued();
// Whether the queue holds events a drive script waits for the program to
// take. Keys pressed while the button is held are left out: a loop tracking
// the mouse may leave them queued until the button comes up, as it would a
// person's.
bool vx_events_backlog();
